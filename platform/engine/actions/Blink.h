#pragma once
/// @file Blink.h
/// Blinks the target by switching its visibility.

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Blinks the target `times` times over duration seconds: each blink is hidden for the first
/// half of its slice and shown for the second. When the action stops (finished or not) the
/// target gets back the visibility it had at the start.
class Blink : public ActionInterval {
public:
    /// An autoreleased blink, times blinks in duration seconds (with 0 blinks the target does not change).
    static Blink* create(float duration, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Blink* clone() const override;
    /// Blinks are symmetric: a copy.
    Blink* reverse() const override;

protected:
    Blink(float duration, unsigned times) : ActionInterval(duration), times_(times) {}

private:
    unsigned times_;
    bool originalVisible_ = true;
};

}  // namespace engine

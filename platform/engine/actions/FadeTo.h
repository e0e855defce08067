#pragma once
/// @file FadeTo.h
/// Changes the target's opacity to a value over a duration.

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Changes the target's opacity from its value at the start to `opacity` (0..255) over
/// duration seconds, linearly, rounded to the nearest step and kept within 0..255 (an
/// overshooting easing stops at the ends).
class FadeTo : public ActionInterval {
public:
    /// An autoreleased fade to opacity over duration seconds.
    static FadeTo* create(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

    uint8_t getToOpacity() const { return to_; }

protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), to_(opacity) {}

private:
    uint8_t from_ = 255;
    uint8_t to_;
};

}  // namespace engine

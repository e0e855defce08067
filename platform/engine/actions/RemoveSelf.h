#pragma once
/// @file RemoveSelf.h
/// Removes the target from its parent.

#include "engine/actions/ActionInstant.h"

namespace engine {

/// Removes the target from its parent (no-op without a parent). With cleanup (the default) the
/// target's actions and timers stop, this action's sequence included: the steps after it in a
/// sequence do not run. The action manager keeps the target alive until its update ends.
class RemoveSelf : public ActionInstant {
public:
    /// An autoreleased remove action; cleanup stops the target's actions and timers.
    static RemoveSelf* create(bool cleanup = true);

    void update(float t) override;
    RemoveSelf* clone() const override;

protected:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}

private:
    bool cleanup_;
};

}  // namespace engine

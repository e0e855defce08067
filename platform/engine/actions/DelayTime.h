#pragma once
/// @file DelayTime.h
/// Waits.

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Does nothing for duration seconds (0 is allowed: it finishes on its first step). For a
/// delay that differs at every run, subclass it and set the duration in onPrepareRun.
class DelayTime : public ActionInterval {
public:
    /// An autoreleased wait of duration seconds.
    static DelayTime* create(float duration);

    void update(float t) override {}
    DelayTime* clone() const override;
    /// A wait of the same duration.
    DelayTime* reverse() const override;

protected:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

}  // namespace engine

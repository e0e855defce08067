#pragma once
/// @file ProgressTo.h
/// Runs a progress bar from its current percentage to another.

#include "engine/actions/ProgressFromTo.h"

namespace engine {

/// Sets the target's percentage from its value at the start to `percent` over duration
/// seconds. The target must implement ProgressTarget (otherwise logged and ignored).
class ProgressTo : public ProgressFromTo {
public:
    /// An autoreleased progress run to percent.
    static ProgressTo* create(float duration, float percent);

    void startWithTarget(Node* target) override;
    ProgressTo* clone() const override;
    /// No reverse: the start is only known once it runs.
    ProgressFromTo* reverse() const override { return nullptr; }

protected:
    ProgressTo(float duration, float percent) : ProgressFromTo(duration, 0.f, percent) {}
};

}  // namespace engine

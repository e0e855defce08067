#pragma once
/// @file ProgressFromTo.h
/// Runs a progress bar between two percentages.

#include "engine/actions/ActionInterval.h"

namespace engine {

class ProgressTarget;

/// Sets the target's percentage from `from` to `to` over duration seconds, linearly. The
/// target must implement ProgressTarget; on any other node the action logs when it starts and does
/// nothing (it still lasts its duration).
class ProgressFromTo : public ActionInterval {
public:
    /// An autoreleased progress run from `from` to `to` percent.
    static ProgressFromTo* create(float duration, float from, float to);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ProgressFromTo* clone() const override;
    /// A run from `to` back to `from`.
    ProgressFromTo* reverse() const override;

protected:
    ProgressFromTo(float duration, float from, float to) : ActionInterval(duration), from_(from), to_(to) {}

    /// The target as a progress bar, or null (logged) when it is not one.
    static ProgressTarget* progressTargetOf(Node* target, const char* action);

    ProgressTarget* progress_ = nullptr;
    float from_, to_;
};

}  // namespace engine

#pragma once
/// @file ActionInterval.h
/// The base of actions that last a duration: moves, fades, delays, sequences, easings.

#include "engine/actions/Action.h"

namespace engine {

/// Lasts `getDuration()` seconds. Each `step(dt)` adds dt to the elapsed time (the first step of
/// a run counts its dt too, so a 1 s step finishes a 1 s action at once) and applies
/// `update(t)` with t = elapsed / duration, clamped to 0..1. A duration of 0 finishes on the
/// first step with update(1).
///
/// `startWithTarget` restarts the action from the beginning, so one retained object can be run
/// again after it finished or was stopped. Subclasses read the target's starting state in
/// their startWithTarget (after calling this one) and set the target's state in update(t).
///
/// A subclass that wants a different duration for each run (a random delay) sets it in
/// `onPrepareRun`, which is called once per run before the first step.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    /// True once a step has reached the end of the duration.
    bool isDone() const override;
    void step(float dt) override;

    /// Seconds stepped in this run.
    float getElapsed() const { return static_cast<float>(elapsed_); }

    /// Fixes the duration of the coming run now: calls onPrepareRun, and the next
    /// startWithTarget keeps the duration instead of preparing again. Composite actions call it
    /// on their children when they start, so their timeline uses this run's durations.
    void prepareRun();

    /// An independent copy, not running (autoreleased).
    ActionInterval* clone() const override = 0;
    /// The reversing action, autoreleased (null when there is none).
    ActionInterval* reverse() const override { return nullptr; }

protected:
    ActionInterval() = default;
    explicit ActionInterval(float duration);

    /// Called once at the start of every run, before the first step. A subclass may set a new
    /// duration here; composite actions prepare their children and add up their durations.
    virtual void onPrepareRun() {}

    /// Changes whenever the action starts or stops. A composite compares it before and after
    /// calling into a child: if it changed, a call-back stopped or restarted this action and
    /// the composite must return without touching its state.
    unsigned runId() const { return runId_; }

private:
    double elapsed_ = 0.0;  // double: a long run of 1/60 s steps must still add up to the end
    unsigned runId_ = 0;
    bool firstTick_ = true;
    bool prepared_ = false;
};

}  // namespace engine

#pragma once
/// @file Sequence.h
/// Runs actions one after another.

#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"

namespace engine {

/// Runs its steps (finite actions, retained) one after another: `Sequence::create({a, b, c})`.
/// It lasts the sum of their durations. Each step starts when the one before it has finished,
/// so it reads the target's state as the previous step left it (a MoveBy after a MoveTo moves
/// from the MoveTo's end point).
///
/// Rules the game relies on:
/// - every step passed gets update(1) and stops, whatever the size of the step dt: one large
///   step ends exactly at the last step's end state, and an instant step runs exactly once;
/// - a step may stop or restart this sequence (a call-back that stops its own node's actions,
///   or a RemoveSelf): the sequence returns at once and the later steps do not run;
/// - under an easing that moves progress backwards, a finished step is not run again: the
///   current step extrapolates instead; past the end (an overshoot) the last step with a
///   duration extrapolates, and the steps that end with the sequence finish only at its end.
class Sequence : public ActionInterval {
public:
    /// An autoreleased sequence of actions (null entries are logged and skipped). An empty
    /// sequence finishes on its first step.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    /// The reversed steps in the opposite order; null if a step has no reverse.
    Sequence* reverse() const override;

    size_t getActionCount() const { return steps_.size(); }
    FiniteTimeAction* getActionAt(size_t i) const { return i < steps_.size() ? steps_[i].action.get() : nullptr; }

protected:
    Sequence() = default;
    void onPrepareRun() override;

private:
    struct Step {
        Ref<FiniteTimeAction> action;
        ActionInterval* interval;  // the same action when it is an interval one (for prepareRun)
        float begin;               // seconds into the sequence, for this run
        float end;
    };
    void add(FiniteTimeAction* action);
    void layOut();

    std::vector<Step> steps_;
    size_t current_ = 0;   // the first step not finished in this run
    bool started_ = false; // whether steps_[current_] has been started
};

}  // namespace engine

#pragma once
/// @file Repeat.h
/// Runs an action a given number of times.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"

namespace engine {

/// Runs its action (finite, retained) exactly `times` times in a row, restarting it from the
/// target's state after each run; it lasts times × the action's duration. Every run is
/// finished with update(1) and stopped, even when one step passes several runs, so an instant
/// action repeated 3 times acts 3 times. 0 times does nothing.
class Repeat : public ActionInterval {
public:
    /// An autoreleased repeat of action, times times (null action: logged, does nothing).
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override;
    /// The reversed action repeated as often; null if it has no reverse.
    Repeat* reverse() const override;

    unsigned getTimes() const { return times_; }
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

protected:
    Repeat(FiniteTimeAction* action, unsigned times);
    void onPrepareRun() override;

private:
    Ref<FiniteTimeAction> inner_;
    ActionInterval* innerInterval_ = nullptr;  // inner_ when it is an interval action
    unsigned times_;
    unsigned done_ = 0;     // runs finished in this run of the repeat
    bool started_ = false;  // the inner action is started for run done_
};

}  // namespace engine

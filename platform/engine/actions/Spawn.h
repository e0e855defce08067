#pragma once
/// @file Spawn.h
/// Runs actions side by side.

#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"

namespace engine {

/// Runs its actions (finite, retained) at the same time on the same target:
/// `Spawn::create({move, fade})`. It lasts as long as the longest one; the shorter ones finish
/// early (get update(1) and stop) and the spawn waits for the rest. Instant actions run on the
/// first step. As with Sequence, an action that stops or restarts the spawn from a call-back
/// ends the step at once.
class Spawn : public ActionInterval {
public:
    /// An autoreleased spawn of actions (null entries are logged and skipped).
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    /// Each action reversed, the shorter ones delayed so that they end together at the end;
    /// null if one has no reverse.
    Spawn* reverse() const override;

    size_t getActionCount() const { return parts_.size(); }

protected:
    Spawn() = default;
    void onPrepareRun() override;

private:
    struct Part {
        Ref<FiniteTimeAction> action;
        ActionInterval* interval;  // the same action when it is an interval one
        bool running;              // started in this run and not finished
    };
    void add(FiniteTimeAction* action);
    void measure();

    std::vector<Part> parts_;
};

}  // namespace engine

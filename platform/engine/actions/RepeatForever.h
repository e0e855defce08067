#pragma once
/// @file RepeatForever.h
/// Runs an action over and over until it is stopped.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"

namespace engine {

/// Runs its interval action (retained) again and again; it never finishes by itself. Each
/// run starts from the target's state as the previous run left it, and the time a step goes
/// past the end of a run counts towards the next one. An action of duration 0 runs once per
/// step. Not a finite action: it cannot go inside a Sequence or a Spawn.
class RepeatForever : public Action {
public:
    /// An autoreleased endless repeat of action (null: logged, does nothing).
    static RepeatForever* create(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    RepeatForever* clone() const override;
    /// The reversed action repeated forever; null if it has no reverse.
    RepeatForever* reverse() const;

    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    explicit RepeatForever(ActionInterval* action) : inner_(action) {}

private:
    Ref<ActionInterval> inner_;
    unsigned runId_ = 0;  // changes at every start and stop (see ActionInterval::runId)
};

}  // namespace engine

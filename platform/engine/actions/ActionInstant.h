#pragma once
/// @file ActionInstant.h
/// The base of actions that act at once: show, hide, place, remove, call-backs.

#include "engine/actions/Action.h"

namespace engine {

/// Takes no time: its first step applies `update(1)` once and the action is done. Inside a
/// sequence it runs exactly once when the sequence reaches it, however large the step that
/// passes it. Restartable like every action: startWithTarget makes it pending again.
///
/// Subclass it for a custom instant action: override update(t) (t is always 1) and clone().
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

    /// An independent copy, not running (autoreleased).
    ActionInstant* clone() const override = 0;
    /// The undoing action, autoreleased (null when there is none).
    ActionInstant* reverse() const override { return nullptr; }

protected:
    ActionInstant() = default;

private:
    bool done_ = false;
};

}  // namespace engine

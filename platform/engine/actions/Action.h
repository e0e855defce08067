#pragma once
/// @file Action.h
/// The base of every action: something that changes a node over time, driven by the
/// ActionManager. Interval actions (ActionInterval) last a duration; instant ones act at once.
///
/// Lifecycle, run by the manager: `startWithTarget(node)` → `step(dt)` every frame until
/// `isDone()` → `stop()`. An action object may be run again after it stopped or finished
/// (`startWithTarget` restarts it from the beginning), but it runs on one target at a time;
/// `clone()` makes an independent copy for running on several nodes at once.

#include "engine/base/Object.h"

namespace engine {

class Node;

class Action : public Object {
public:
    static constexpr int kInvalidTag = -1;

    /// Called by the manager when the action starts on target (target is not retained here:
    /// the manager holds the target while it has actions).
    virtual void startWithTarget(Node* target);
    /// Called by the manager when the action is removed, finished or not.
    virtual void stop();
    /// True once the action has nothing left to do.
    virtual bool isDone() const { return true; }
    /// Advances by dt seconds.
    virtual void step(float dt) {}
    /// Applies the state at progress t in 0..1.
    virtual void update(float t) {}
    /// An independent copy, not running.
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
};

/// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    /// The action that undoes this one, where one exists (null otherwise).
    virtual FiniteTimeAction* reverse() const { return nullptr; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float duration_ = 0.f;
};

}  // namespace engine

#pragma once
/// @file ActionManager.h
/// Runs every action of every node. Each target has a list of actions in the order they were
/// added and a paused flag. Adding, removing, pausing and resuming from inside an action's own
/// step or a call-back action is safe: removed actions stop at once and are dropped after the
/// step; actions added during a step first step on the next update. The manager retains each
/// target while it has actions and retains the actions themselves. Game thread only.

#include <memory>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts action on target (startWithTarget runs now). Running one action object twice at
    /// once is refused with a log line; stop it first, or clone it.
    void addAction(Action* action, Node* target, bool paused);
    /// Stops and removes every action of target.
    void removeAllActionsFromTarget(Node* target);
    /// Stops and removes action (wherever it runs).
    void removeAction(Action* action);
    /// Stops and removes the first action of target with tag.
    void removeActionByTag(int tag, Node* target);
    /// The first running action of target with tag, or null.
    Action* getActionByTag(int tag, Node* target) const;
    /// How many actions target is running (paused ones included).
    size_t numberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    /// Stops and removes everything.
    void removeAllActions();

    /// Steps every action of every unpaused target by dt and removes the finished ones.
    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

#pragma once
/// @file FyxActionRemove.h
/// An instant action that removes its target from the tree.

#include "engine/actions/ActionInstant.h"

/// Removes the node it runs on from its parent, with cleanup: the node's actions and timers
/// stop (the rest of this action's sequence included). No-op without a parent.
class FyxActionRemove : public engine::ActionInstant {
public:
    /// An autoreleased remove action.
    static FyxActionRemove* create();

    /// Acts once, when the action runs (t is 1).
    void update(float t) override;
    /// An independent copy, not running (autoreleased).
    FyxActionRemove* clone() const override;

protected:
    /// See create.
    FyxActionRemove() = default;
};

#pragma once
/// @file FyxActionHide.h
/// An instant action that hides a given node (not the node it runs on).

#include "engine/actions/ActionInstant.h"
#include "engine/base/WeakRef.h"

namespace engine {
class Node;
}

/// Makes node invisible when it runs. The node is held weakly: one destroyed meanwhile is
/// skipped.
class FyxActionHide : public engine::ActionInstant {
public:
    /// An autoreleased action hiding node (null: does nothing).
    static FyxActionHide* create(engine::Node* node);

    /// Acts once, when the action runs (t is 1).
    void update(float t) override;
    /// An independent copy, not running (autoreleased).
    FyxActionHide* clone() const override;
    /// The node it hides (null once that node was destroyed).
    engine::Node* getNode() const { return node_.get(); }

protected:
    /// See create.
    explicit FyxActionHide(engine::Node* node);

private:
    engine::WeakRef<engine::Node> node_;
};

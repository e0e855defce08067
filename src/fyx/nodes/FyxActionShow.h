#pragma once
/// @file FyxActionShow.h
/// An instant action that shows a given node (not the node it runs on).

#include "engine/actions/ActionInstant.h"
#include "engine/base/WeakRef.h"

namespace engine {
class Node;
}

/// Makes node visible when it runs. The node is held weakly: one destroyed meanwhile is
/// skipped.
class FyxActionShow : public engine::ActionInstant {
public:
    /// An autoreleased action showing node (null: does nothing).
    static FyxActionShow* create(engine::Node* node);

    /// Acts once, when the action runs (t is 1).
    void update(float t) override;
    /// An independent copy, not running (autoreleased).
    FyxActionShow* clone() const override;
    /// The node it shows (null once that node was destroyed).
    engine::Node* getNode() const { return node_.get(); }

protected:
    /// See create.
    explicit FyxActionShow(engine::Node* node);

private:
    engine::WeakRef<engine::Node> node_;
};

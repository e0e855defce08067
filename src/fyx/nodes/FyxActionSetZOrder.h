#pragma once
/// @file FyxActionSetZOrder.h
/// An instant action that changes its target's z-order.

#include "engine/actions/ActionInstant.h"

/// Sets the z-order of the node it runs on (reordering it among its siblings).
class FyxActionSetZOrder : public engine::ActionInstant {
public:
    /// An autoreleased action setting the z-order to z.
    static FyxActionSetZOrder* create(int z);

    /// Acts once, when the action runs (t is 1).
    void update(float t) override;
    /// An independent copy, not running (autoreleased).
    FyxActionSetZOrder* clone() const override;
    /// What the action was made with.
    int getZOrder() const { return z_; }

protected:
    /// See create.
    explicit FyxActionSetZOrder(int z) : z_(z) {}

private:
    int z_;
};

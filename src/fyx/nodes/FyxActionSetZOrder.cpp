/*
 * Applies a stored z-order to the target when the action runs, not when it is made; without a
 * target nothing happens.
 */
#include "fyx/nodes/FyxActionSetZOrder.h"

#include "engine/nodes/Node.h"

FyxActionSetZOrder* FyxActionSetZOrder::create(int z) {
    auto* a = new FyxActionSetZOrder(z);
    a->autorelease();
    return a;
}

void FyxActionSetZOrder::update(float) {
    if (getTarget()) getTarget()->setZOrder(z_);
}

FyxActionSetZOrder* FyxActionSetZOrder::clone() const { return create(z_); }

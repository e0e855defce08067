#include "fyx/nodes/FyxActionRemove.h"

#include "engine/nodes/Node.h"

FyxActionRemove* FyxActionRemove::create() {
    auto* a = new FyxActionRemove();
    a->autorelease();
    return a;
}

void FyxActionRemove::update(float) {
    // The action manager keeps the target alive until this step is over.
    if (getTarget()) getTarget()->removeFromParent(true);
}

FyxActionRemove* FyxActionRemove::clone() const { return create(); }

/*
 * Passes a stored flag and recursion choice to the framework part of whatever node the action runs
 * on.
 */
#include "fyx/nodes/FyxActionSetEnabled.h"

#include "engine/nodes/Node.h"
#include "fyx/touch/FyxBase.h"

FyxActionSetEnabled* FyxActionSetEnabled::create(bool enabled, bool recursive) {
    auto* a = new FyxActionSetEnabled(enabled, recursive);
    a->autorelease();
    return a;
}

void FyxActionSetEnabled::update(float) {
    if (FyxBase* b = FyxBase::convertToFyxBase(getTarget())) b->setEnabled(enabled_, recursive_);
}

FyxActionSetEnabled* FyxActionSetEnabled::clone() const { return create(enabled_, recursive_); }

// Inverts the stored flag; it does not bring back the state the target had before.
FyxActionSetEnabled* FyxActionSetEnabled::reverse() const { return create(!enabled_, recursive_); }

/*
 * Writes a stored value as the user tag of the node the action runs on, found through its
 * framework part at run time.
 */
#include "fyx/nodes/FyxActionSetUserTag.h"

#include "engine/nodes/Node.h"
#include "fyx/touch/FyxBase.h"

FyxActionSetUserTag* FyxActionSetUserTag::create(float tag) {
    auto* a = new FyxActionSetUserTag(tag);
    a->autorelease();
    return a;
}

void FyxActionSetUserTag::update(float) {
    if (FyxBase* b = FyxBase::convertToFyxBase(getTarget())) b->setUserTag(tag_);
}

FyxActionSetUserTag* FyxActionSetUserTag::clone() const { return create(tag_); }

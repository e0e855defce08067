/*
 * Hides a weakly held node when the action runs, so a waiting action neither keeps that node alive
 * nor touches it after destruction.
 */
#include "fyx/nodes/FyxActionHide.h"

#include "engine/nodes/Node.h"

FyxActionHide::FyxActionHide(engine::Node* node) : node_(node) {}

FyxActionHide* FyxActionHide::create(engine::Node* node) {
    auto* a = new FyxActionHide(node);
    a->autorelease();
    return a;
}

void FyxActionHide::update(float) {
    if (engine::Node* n = node_.get()) n->setVisible(false);
}

FyxActionHide* FyxActionHide::clone() const { return create(node_.get()); }

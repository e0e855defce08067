/*
 * Makes a weakly held node visible when the action runs; a clone made after that node was
 * destroyed holds null and does nothing.
 */
#include "fyx/nodes/FyxActionShow.h"

#include "engine/nodes/Node.h"

FyxActionShow::FyxActionShow(engine::Node* node) : node_(node) {}

FyxActionShow* FyxActionShow::create(engine::Node* node) {
    auto* a = new FyxActionShow(node);
    a->autorelease();
    return a;
}

void FyxActionShow::update(float) {
    if (engine::Node* n = node_.get()) n->setVisible(true);
}

FyxActionShow* FyxActionShow::clone() const { return create(node_.get()); }

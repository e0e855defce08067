/*
 * Inverts whatever visibility the target has at the moment of the update, so the result depends on
 * the earlier state and a second run undoes the first.
 */
#include "engine/actions/ToggleVisibility.h"

#include "engine/nodes/Node.h"

namespace engine {

ToggleVisibility* ToggleVisibility::create() {
    auto* a = new ToggleVisibility();
    a->autorelease();
    return a;
}

void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

ToggleVisibility* ToggleVisibility::clone() const { return create(); }

ActionInstant* ToggleVisibility::reverse() const { return ToggleVisibility::create(); }

}  // namespace engine

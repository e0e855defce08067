/*
 * Moves the target to one stored point in a single update, whatever progress value that update is
 * given.
 */
#include "engine/actions/Place.h"

#include "engine/nodes/Node.h"

namespace engine {

Place* Place::create(Vec2 position) {
    auto* a = new Place(position);
    a->autorelease();
    return a;
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

Place* Place::clone() const { return create(position_); }

}  // namespace engine

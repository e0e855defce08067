#include "engine/actions/MoveTo.h"

#include "engine/nodes/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, Vec2 position) {
    auto* a = new MoveTo(duration, position);
    a->autorelease();
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    if (!target_) return;
    // The end is set as given so that rounding in start + delta cannot leave it a hair off.
    target_->setPosition(t == 1.f ? end_ : start_ + delta_ * t);
}

MoveTo* MoveTo::clone() const { return create(getDuration(), end_); }

}  // namespace engine

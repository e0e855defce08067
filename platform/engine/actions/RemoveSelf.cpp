/*
 * Detaches the target from its parent in a single update, handing on the cleanup choice that
 * clones also keep.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/nodes/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf(cleanup);
    a->autorelease();
    return a;
}

void RemoveSelf::update(float) {
    if (target_) target_->removeFromParent(cleanup_);
}

RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

}  // namespace engine

/*
 * Implements the owner count and the death notice for weak references. The last release deletes
 * the object, and its destructor clears the shared control block, which lives on until the last
 * weak reference drops it.
 */
#include "engine/base/Object.h"

#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace engine {

Object::~Object() {
    if (WeakControl* w = weak_.load(std::memory_order_acquire)) {
        // Cleared before the object's own reference to the block is dropped, since releaseRef may
        // delete the block.
        w->object_.store(nullptr, std::memory_order_release);
        w->releaseRef();
    }
}

void Object::retain() {
    [[maybe_unused]] unsigned before = refCount_.fetch_add(1, std::memory_order_relaxed);
    assert(before > 0 && "retain of a dead object");
}

void Object::release() {
    unsigned before = refCount_.fetch_sub(1, std::memory_order_acq_rel);
    assert(before > 0 && "release of a dead object");
    if (before == 1) delete this;
}

Object* Object::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

WeakControl* Object::weakControl() const {
    WeakControl* w = weak_.load(std::memory_order_acquire);
    if (w) return w;
    auto* fresh = new WeakControl(const_cast<Object*>(this));
    // w is null here, the value the exchange expects. On failure the exchange loads the winner's
    // block into w.
    if (weak_.compare_exchange_strong(w, fresh, std::memory_order_acq_rel)) return fresh;
    delete fresh;  // another thread won the race; w holds its block
    return w;
}

}  // namespace engine

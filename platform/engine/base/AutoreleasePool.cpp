/*
 * Keeps raw pointers, each standing for one owed release, so an object added twice is released
 * twice. The game thread fills one list without a lock, other threads fill a locked one, and drain
 * merges the two before releasing.
 */
#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/GameThread.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"

namespace engine {

AutoreleasePool& AutoreleasePool::shared() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Object* obj) {
    if (!obj) return;
    if (!GameThread::isCurrent()) {
        log(LogLevel::Error, "engine", "autorelease called off the game thread; deferred to the next drain");
        std::lock_guard<std::mutex> lock(foreignMutex_);
        foreign_.push_back(obj);
        return;
    }
    objects_.push_back(obj);
}

void AutoreleasePool::drain() {
    {
        // The lock ends with this block, before any release runs, so destructors never execute
        // under it.
        std::lock_guard<std::mutex> lock(foreignMutex_);
        objects_.insert(objects_.end(), foreign_.begin(), foreign_.end());
        foreign_.clear();
    }
    // Releasing can destroy objects whose destructors autorelease more; loop until quiet.
    while (!objects_.empty()) {
        // A destructor may call add, which would grow the list being walked, so the batch is taken
        // out first.
        std::vector<Object*> batch;
        batch.swap(objects_);
        for (Object* o : batch) o->release();
    }
}

size_t AutoreleasePool::size() const {
    std::lock_guard<std::mutex> lock(foreignMutex_);
    return objects_.size() + foreign_.size();
}

bool AutoreleasePool::contains(const Object* obj) const {
    return std::find(objects_.begin(), objects_.end(), obj) != objects_.end();
}

}  // namespace engine

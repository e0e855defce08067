#pragma once
/// @file AutoreleasePool.h
/// The deferred-release pool, drained by the director at the end of every frame.

#include <mutex>
#include <vector>

namespace engine {

class Object;

/// Keeps one pending release per `autorelease()` call and performs them all in `drain()`.
/// Belongs to the game thread. An autorelease from another thread is a bug in the caller: it is
/// logged and the object parked under a lock, so the pool itself is never raced; the parked
/// releases happen at the next drain on the game thread.
class AutoreleasePool {
public:
    /// The pool of the game thread.
    static AutoreleasePool& shared();

    /// Adds one pending release of obj.
    void add(Object* obj);
    /// Releases everything added so far. Objects autoreleased while draining (by destructors)
    /// are released in the same drain.
    void drain();
    /// Pending releases (for tests and statistics).
    size_t size() const;
    /// True when obj has at least one pending release here.
    bool contains(const Object* obj) const;

private:
    std::vector<Object*> objects_;
    mutable std::mutex foreignMutex_;
    std::vector<Object*> foreign_;
};

}  // namespace engine

#pragma once
/// @file Object.h
/// The reference-counted base of every engine object (nodes, actions, textures, boxed values).
///
/// Ownership rules:
/// - A new object starts with a count of 1, owned by whoever called `new`.
/// - `retain()` adds an owner, `release()` drops one; the object deletes itself at 0.
/// - `autorelease()` hands the caller's reference to the release pool, which drops it when the
///   frame ends (see AutoreleasePool). Factories (`create…`) answer autoreleased objects, so an
///   object nobody retains or adds to the tree is gone after the frame.
/// - Game code holds owning references in `engine::Ref<T>` and non-owning ones as plain pointers
///   or `engine::WeakRef<T>` (which turns null when the object dies).
///
/// The count is atomic so that an object made on a worker thread with `new` can be handed to the
/// game thread; autorelease itself belongs to the game thread.

#include <atomic>

namespace engine {

class WeakControl;

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// Adds an owner.
    void retain();
    /// Drops an owner; deletes the object when the count reaches 0.
    void release();
    /// Hands one reference to the release pool, which releases it at the end of the frame.
    /// @return this, for chaining in factories.
    Object* autorelease();
    /// The current number of owners (the pool's pending releases included).
    unsigned referenceCount() const { return refCount_.load(std::memory_order_relaxed); }

    /// The shared block weak references use to learn that this object died. Made on first use.
    WeakControl* weakControl() const;

protected:
    Object() = default;

private:
    std::atomic<unsigned> refCount_{1};
    mutable std::atomic<WeakControl*> weak_{nullptr};
};

/// Shared between an object and its weak references; outlives the object while references remain.
class WeakControl {
public:
    explicit WeakControl(Object* o) : object_(o) {}
    /// The object, or null once it has been destroyed.
    Object* get() const { return object_.load(std::memory_order_acquire); }
    void addRef() { refs_.fetch_add(1, std::memory_order_relaxed); }
    void releaseRef() {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

private:
    friend class Object;
    std::atomic<Object*> object_;
    std::atomic<unsigned> refs_{1};  // the object's own reference
};

}  // namespace engine

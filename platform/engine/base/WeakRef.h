#pragma once
/// @file WeakRef.h
/// `WeakRef<T>`: a non-owning reference that turns null when its object is destroyed.

#include "engine/base/Object.h"

namespace engine {

/// Never keeps its object alive. `get()` answers null once the object has died. Use it for
/// back-pointers and handler targets, where a strong reference would make a cycle.
/// Checking and using happen on one thread (the game thread); it is not a lock.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* p) { assign(p); }
    WeakRef(const WeakRef& o) : ctl_(o.ctl_), raw_(o.raw_) { if (ctl_) ctl_->addRef(); }
    WeakRef& operator=(const WeakRef& o) {
        if (this != &o) { WeakRef tmp(o); swap(tmp); }
        return *this;
    }
    WeakRef& operator=(T* p) { WeakRef tmp(p); swap(tmp); return *this; }
    ~WeakRef() { if (ctl_) ctl_->releaseRef(); }

    /// The object, or null if there was none or it has been destroyed.
    T* get() const { return (ctl_ && ctl_->get()) ? raw_ : nullptr; }
    /// True when a non-null object was assigned and has since been destroyed.
    bool expired() const { return ctl_ && !ctl_->get(); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    void swap(WeakRef& o) { std::swap(ctl_, o.ctl_); std::swap(raw_, o.raw_); }

private:
    void assign(T* p) {
        raw_ = p;
        if (p) { ctl_ = static_cast<const Object*>(p)->weakControl(); ctl_->addRef(); }
    }
    WeakControl* ctl_ = nullptr;
    T* raw_ = nullptr;
};

}  // namespace engine

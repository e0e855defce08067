#pragma once
/// @file Ref.h
/// `Ref<T>`: an owning, intrusive smart pointer to an engine Object.

#include <cstddef>
#include <utility>

namespace engine {

/// Holds one reference (retain on take, release on drop). Copying adds an owner; moving does not.
/// `Ref<T>(ptr)` retains `ptr`; `Ref<T>::adopt(ptr)` takes over the reference `new` gave.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Retains p (which may be null).
    Ref(T* p) : p_(p) { if (p_) p_->retain(); }
    Ref(const Ref& o) : p_(o.p_) { if (p_) p_->retain(); }
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    Ref(const Ref<U>& o) : p_(o.get()) { if (p_) p_->retain(); }
    ~Ref() { if (p_) p_->release(); }

    Ref& operator=(const Ref& o) { reset(o.p_); return *this; }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) { T* old = std::exchange(p_, std::exchange(o.p_, nullptr)); if (old) old->release(); }
        return *this;
    }
    Ref& operator=(T* p) { reset(p); return *this; }

    /// Takes over a reference the caller already owns (a fresh `new`), without retaining.
    static Ref adopt(T* p) { Ref r; r.p_ = p; return r; }

    /// Points at p, retaining it before the old object is released (so p == get() is safe).
    void reset(T* p = nullptr) {
        if (p) p->retain();
        T* old = std::exchange(p_, p);
        if (old) old->release();
    }
    /// Gives up ownership without releasing; the caller now owns that reference.
    T* detach() { return std::exchange(p_, nullptr); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

/// Makes a T with `new` and wraps the fresh reference.
template <class T, class... A>
Ref<T> makeRef(A&&... args) { return Ref<T>::adopt(new T(std::forward<A>(args)...)); }

}  // namespace engine

#pragma once
/// @file Handler.h
/// `Handler<R(Args...)>`: a call-back bound to a target object and one of its member functions,
/// type-checked at the call site: `Handler<void(float)>(this, &Park::tick)`.
///
/// The target is held weakly: once it is destroyed the handler does nothing (and answers R{}),
/// so a scheduler entry, an action or an observer can never call into a dead object. A handler
/// can also wrap a plain function object, optionally guarded by an owner object in the same way.
///
/// Two handlers made from the same target and member function compare equal (`sameAs`), which is
/// how the scheduler and the notification centre find an existing registration.

#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/base/Object.h"
#include "engine/base/WeakRef.h"

namespace engine {

template <class Sig>
class Handler;

template <class R, class... Args>
class Handler<R(Args...)> {
public:
    /// An empty handler; calling it does nothing.
    Handler() = default;

    /// Binds target->method. T must derive from engine::Object; the method may belong to T or to
    /// one of its base classes (B).
    template <class T, class B>
    Handler(T* target, R (B::*method)(Args...)) {
        static_assert(std::is_base_of_v<Object, T>, "handler targets are engine objects");
        static_assert(std::is_base_of_v<B, T>, "the method belongs to another class");
        static_assert(sizeof(method) <= sizeof(method_), "member pointer too large");
        if (!target || !method) return;
        guard_ = static_cast<Object*>(target);
        objectAddress_ = static_cast<const Object*>(target);
        rawTarget_ = static_cast<B*>(target);
        std::memcpy(method_.data(), &method, sizeof(method));
        thunk_ = &invokeMember<B, R (B::*)(Args...)>;
    }

    /// Wraps a function object with no owner: it is always callable.
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<R, F&, Args...>>>
    Handler(F fn) : function_(std::move(fn)) {
        thunk_ = &invokeFunction;
    }

    /// Wraps a function object that only runs while owner is alive.
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<R, F&, Args...>>>
    Handler(Object* owner, F fn) : guard_(owner), function_(std::move(fn)) {
        rawTarget_ = owner;
        objectAddress_ = owner;
        thunk_ = &invokeFunction;
    }

    /// True when bound and, for a bound target, the target is still alive.
    explicit operator bool() const { return thunk_ && (!hasTarget() || guard_.get()); }

    /// Calls the handler; a dead target or an empty handler answers R{}.
    R operator()(Args... args) const {
        if (!*this) {
            if constexpr (std::is_void_v<R>) return;
            else return R{};
        }
        return thunk_(*this, std::forward<Args>(args)...);
    }

    /// The live target (null for a plain function object, an empty handler or a dead target).
    Object* target() const { return guard_.get(); }
    /// The target's engine::Object address as bound, even after it died (for matching
    /// registrations by target).
    const Object* targetAddress() const { return objectAddress_; }
    /// True when this handler was bound to a target or an owner (alive or not).
    bool hasTarget() const { return rawTarget_ != nullptr; }

    /// Same target and same member function. Function-object handlers only match themselves.
    bool sameAs(const Handler& o) const {
        if (function_ || o.function_) return this == &o;
        return rawTarget_ == o.rawTarget_ && method_ == o.method_ && thunk_ == o.thunk_;
    }

private:
    using Thunk = R (*)(const Handler&, Args...);

    template <class T, class M>
    static R invokeMember(const Handler& h, Args... args) {
        M m;
        std::memcpy(&m, h.method_.data(), sizeof(m));
        return (static_cast<T*>(const_cast<void*>(h.rawTarget_))->*m)(std::forward<Args>(args)...);
    }
    static R invokeFunction(const Handler& h, Args... args) { return h.function_(std::forward<Args>(args)...); }

    WeakRef<Object> guard_;
    const void* rawTarget_ = nullptr;       // the T* the member function is called on
    const Object* objectAddress_ = nullptr;  // the same object as an Object*
    std::array<unsigned char, 2 * sizeof(void*)> method_{};
    Thunk thunk_ = nullptr;
    std::function<R(Args...)> function_;
};

}  // namespace engine

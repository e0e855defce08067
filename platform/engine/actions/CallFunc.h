#pragma once
/// @file CallFunc.h
/// An instant action that calls back into the game.

#include "engine/actions/ActionInstant.h"
#include "engine/base/Handler.h"
#include "engine/base/Ref.h"

namespace engine {

/// Calls a handler once when it runs, in one of three forms:
/// - no argument: `CallFunc::create(this, &Park::onCurtainClosed)`;
/// - with the node the action runs on: `CallFunc::create(this, &Park::onCoinLanded)` where the
///   member takes a `Node*`;
/// - with the node and a data object the action retains until it is destroyed:
///   `CallFunc::create(this, &Game::onScoreTop, answer)` where the member takes
///   `(Node*, Object*)`.
///
/// Handler targets are weak: once the target object is destroyed the call does nothing. The
/// call-back may do anything to the node, including stopping all its actions (this one's
/// sequence too) and starting new ones, or removing it from the tree.
class CallFunc : public ActionInstant {
public:
    /// An autoreleased action calling fn().
    static CallFunc* create(const Handler<void()>& fn);
    /// An autoreleased action calling fn(target node).
    static CallFunc* create(const Handler<void(Node*)>& fn);
    /// An autoreleased action calling fn(target node, data); data is retained by the action.
    static CallFunc* create(const Handler<void(Node*, Object*)>& fn, Object* data);

    /// Binds target->method() (T derives from engine::Object).
    template <class T>
    static CallFunc* create(T* target, void (T::*method)()) {
        return create(Handler<void()>(target, method));
    }
    /// Binds target->method(node).
    template <class T>
    static CallFunc* create(T* target, void (T::*method)(Node*)) {
        return create(Handler<void(Node*)>(target, method));
    }
    /// Binds target->method(node, data), retaining data.
    template <class T>
    static CallFunc* create(T* target, void (T::*method)(Node*, Object*), Object* data) {
        return create(Handler<void(Node*, Object*)>(target, method), data);
    }

    void update(float t) override;
    CallFunc* clone() const override;
    /// A copy: a call-back played backwards is still the same call.
    CallFunc* reverse() const override;

    /// The data object of the third form (null otherwise).
    Object* getData() const { return data_.get(); }

protected:
    CallFunc() = default;

private:
    Handler<void()> plain_;
    Handler<void(Node*)> withNode_;
    Handler<void(Node*, Object*)> withData_;
    Ref<Object> data_;
};

}  // namespace engine

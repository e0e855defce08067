#include "engine/actions/CallFunc.h"

#include "engine/nodes/Node.h"

namespace engine {

CallFunc* CallFunc::create(const Handler<void()>& fn) {
    auto* a = new CallFunc();
    a->plain_ = fn;
    a->autorelease();
    return a;
}

CallFunc* CallFunc::create(const Handler<void(Node*)>& fn) {
    auto* a = new CallFunc();
    a->withNode_ = fn;
    a->autorelease();
    return a;
}

CallFunc* CallFunc::create(const Handler<void(Node*, Object*)>& fn, Object* data) {
    auto* a = new CallFunc();
    a->withData_ = fn;
    a->data_ = data;
    a->autorelease();
    return a;
}

void CallFunc::update(float) {
    // Held across the call: the call-back may stop this action, and with it drop the last
    // other reference to the data or to the node.
    Ref<Object> data = data_;
    Ref<Node> node = target_;
    if (plain_) plain_();
    else if (withNode_) withNode_(node.get());
    else if (withData_) withData_(node.get(), data.get());
}

CallFunc* CallFunc::clone() const {
    auto* a = new CallFunc();
    a->plain_ = plain_;
    a->withNode_ = withNode_;
    a->withData_ = withData_;
    a->data_ = data_;
    a->autorelease();
    return a;
}

CallFunc* CallFunc::reverse() const { return clone(); }

}  // namespace engine

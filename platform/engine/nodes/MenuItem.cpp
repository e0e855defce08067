#include "engine/nodes/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(const Callback& cb) {
    auto* m = new MenuItem();
    m->setCallback(cb);
    m->autorelease();
    return m;
}

void MenuItem::activate() {
    if (!enabled_) return;
    Ref<MenuItem> hold(this);  // the call-back may remove the item
    callback_(this);
}

}  // namespace engine

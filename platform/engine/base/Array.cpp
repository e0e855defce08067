/*
 * Edits and searches a list whose Ref elements hold the objects, matching by address and not by
 * content.
 */
#include "engine/base/Array.h"

namespace engine {

Array* Array::create() {
    auto* a = new Array();
    a->autorelease();
    return a;
}

void Array::insert(size_t i, Object* obj) {
    if (!obj) return;
    // An iterator past the end would be invalid: with 3 elements, index 10 becomes 3 and the
    // object is appended.
    if (i > items_.size()) i = items_.size();
    items_.insert(items_.begin() + static_cast<long>(i), Ref<Object>(obj));
}

bool Array::remove(Object* obj) {
    long i = indexOf(obj);
    if (i < 0) return false;
    items_.erase(items_.begin() + i);
    return true;
}

void Array::removeAt(size_t i) {
    if (i < items_.size()) items_.erase(items_.begin() + static_cast<long>(i));
}

long Array::indexOf(const Object* obj) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == obj) return static_cast<long>(i);
    return -1;
}

}  // namespace engine

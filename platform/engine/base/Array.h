#pragma once
/// @file Array.h
/// An ordered list of engine objects; it retains its elements.

#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Ref.h"

namespace engine {

class Array : public Object {
public:
    /// An autoreleased empty array.
    static Array* create();

    size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    /// The element at i, or null when i is out of range.
    Object* objectAt(size_t i) const { return i < items_.size() ? items_[i].get() : nullptr; }
    /// The element at i cast to T, or null when out of range or of another type.
    template <class T>
    T* objectAtAs(size_t i) const { return dynamic_cast<T*>(objectAt(i)); }
    /// Appends obj (retained). Null is ignored.
    void add(Object* obj) { if (obj) items_.emplace_back(obj); }
    /// Inserts obj at i (clamped to the end).
    void insert(size_t i, Object* obj);
    /// Removes the first occurrence of obj; answers whether one was found.
    bool remove(Object* obj);
    /// Removes the element at i, if any.
    void removeAt(size_t i);
    void clear() { items_.clear(); }
    /// Index of obj, or -1.
    long indexOf(const Object* obj) const;
    bool contains(const Object* obj) const { return indexOf(obj) >= 0; }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<Ref<Object>> items_;
};

}  // namespace engine

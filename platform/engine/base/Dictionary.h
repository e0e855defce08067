#pragma once
/// @file Dictionary.h
/// A dictionary from text keys to engine objects that keeps insertion order (property lists
/// depend on file order). It retains its values.

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Ref.h"

namespace engine {

class Array;
class String;

class Dictionary : public Object {
public:
    /// An autoreleased empty dictionary.
    static Dictionary* create();

    size_t count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    /// The value under key, or null.
    Object* objectForKey(const std::string& key) const;
    /// Typed lookups: null when missing or of another type.
    String* stringForKey(const std::string& key) const;
    Dictionary* dictionaryForKey(const std::string& key) const;
    Array* arrayForKey(const std::string& key) const;
    /// The text of a String value, or fallback when missing or not a String.
    std::string textForKey(const std::string& key, const std::string& fallback = "") const;
    /// Numeric and boolean reads of a String value, with a fallback when missing.
    int intForKey(const std::string& key, int fallback = 0) const;
    float floatForKey(const std::string& key, float fallback = 0.f) const;
    bool boolForKey(const std::string& key, bool fallback = false) const;

    /// Sets key to obj (retained). An existing key keeps its place in the order. Null removes.
    void setObject(const std::string& key, Object* obj);
    /// Removes key; answers whether it was there.
    bool removeObject(const std::string& key);
    void clear();

    /// The key at position i in insertion order.
    const std::string& keyAt(size_t i) const { return entries_[i].first; }
    Object* objectAt(size_t i) const { return entries_[i].second.get(); }
    /// Keys in insertion order.
    std::vector<std::string> keys() const;

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<std::pair<std::string, Ref<Object>>> entries_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace engine

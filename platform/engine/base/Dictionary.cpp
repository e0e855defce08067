/*
 * Keeps values in an ordered vector and finds them through a hash map from key to vector position.
 * Both must change together, as a stale position in index_ would answer another key's value. Typed
 * reads cast what objectForKey finds, and the text, number and boolean reads build on the String
 * one.
 */
#include "engine/base/Dictionary.h"

#include "engine/base/Array.h"
#include "engine/base/String.h"

namespace engine {

Dictionary* Dictionary::create() {
    auto* d = new Dictionary();
    d->autorelease();
    return d;
}

Object* Dictionary::objectForKey(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : entries_[it->second].second.get();
}

String* Dictionary::stringForKey(const std::string& key) const { return dynamic_cast<String*>(objectForKey(key)); }
Dictionary* Dictionary::dictionaryForKey(const std::string& key) const {
    return dynamic_cast<Dictionary*>(objectForKey(key));
}
Array* Dictionary::arrayForKey(const std::string& key) const { return dynamic_cast<Array*>(objectForKey(key)); }

std::string Dictionary::textForKey(const std::string& key, const std::string& fallback) const {
    String* s = stringForKey(key);
    return s ? s->value() : fallback;
}

// The fallback covers a missing key and a value that isn't a String, a boxed Integer included. A
// String such as "abc" is still parsed and gives 0, not the fallback.
int Dictionary::intForKey(const std::string& key, int fallback) const {
    String* s = stringForKey(key);
    return s ? s->intValue() : fallback;
}

float Dictionary::floatForKey(const std::string& key, float fallback) const {
    String* s = stringForKey(key);
    return s ? s->floatValue() : fallback;
}

bool Dictionary::boolForKey(const std::string& key, bool fallback) const {
    String* s = stringForKey(key);
    return s ? s->boolValue() : fallback;
}

void Dictionary::setObject(const std::string& key, Object* obj) {
    if (!obj) {
        removeObject(key);
        return;
    }
    auto it = index_.find(key);
    if (it != index_.end()) {
        entries_[it->second].second = obj;
        return;
    }
    // The size before the append is the new entry's position, so this must come before
    // emplace_back.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, Ref<Object>(obj));
}

bool Dictionary::removeObject(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    size_t pos = it->second;
    entries_.erase(entries_.begin() + static_cast<long>(pos));
    index_.erase(it);
    // The erase moved later entries down by one, so their positions must follow: with a, b, c at
    // 0, 1, 2, removing a leaves b at 0 and c at 1.
    for (auto& [k, i] : index_)
        if (i > pos) --i;
    return true;
}

void Dictionary::clear() {
    entries_.clear();
    index_.clear();
}

std::vector<std::string> Dictionary::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
}

}  // namespace engine

/*
 * Loads a font descriptor on the first request for its path and answers a raw pointer whose owner
 * is the map entry, storing null results too.
 */
#include "engine/labels/BMFontCache.h"

namespace engine {

BMFontCache& BMFontCache::shared() {
    static BMFontCache cache;
    return cache;
}

BMFontDescriptor* BMFontCache::descriptor(const std::string& path) {
    auto it = entries_.find(path);
    if (it == entries_.end()) it = entries_.emplace(path, BMFontDescriptor::loadFile(path)).first;
    return it->second.get();
}

void BMFontCache::remove(const std::string& path) { entries_.erase(path); }

void BMFontCache::clear() { entries_.clear(); }

}  // namespace engine

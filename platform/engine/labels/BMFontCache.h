#pragma once
/// @file BMFontCache.h
/// Parsed bitmap-font descriptors, kept by path so every label in a font shares one parse.
/// A path that cannot be loaded is remembered as such, so a broken font is read and logged once
/// rather than once per label, until `remove` or `clear`. Game thread only.

#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/labels/BMFontDescriptor.h"

namespace engine {

class BMFontCache {
public:
    /// The engine's cache.
    static BMFontCache& shared();

    /// The descriptor of the .fnt at path (as given; relative names through FileUtils), loaded
    /// on first use (BMFontDescriptor::loadFile), or null when it cannot be loaded. The cache
    /// keeps it; holders that outlive a clear() should retain it.
    BMFontDescriptor* descriptor(const std::string& path);
    /// Forgets path (loaded or failed), so the next use reads the file again.
    void remove(const std::string& path);
    /// Forgets every path.
    void clear();
    /// Paths remembered (failures included).
    size_t count() const { return entries_.size(); }

private:
    std::unordered_map<std::string, Ref<BMFontDescriptor>> entries_;  // null: failed to load
};

}  // namespace engine

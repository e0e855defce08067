/*
 * Opens SDL_ttf fonts on demand and hands back the same pointer for the same path and clamped size
 * until clear() closes them all. font() looks in the map first, starts the library only on a miss,
 * and keeps a failed open as a null entry beside the open fonts. Fonts have to be closed before
 * TTF_Quit, which is the order the destructor keeps.
 */
#include "engine/labels/FontCache.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

FontCache& FontCache::shared() {
    static FontCache cache;
    return cache;
}

FontCache::~FontCache() {
    clear();
    if (started_) TTF_Quit();
}

bool FontCache::start() {
    if (started_) return true;
    if (startFailed_) return false;
    if (TTF_Init() != 0) {
        log(LogLevel::Error, "engine", "FontCache: SDL_ttf cannot start: %s", TTF_GetError());
        startFailed_ = true;
        return false;
    }
    started_ = true;
    return true;
}

TTF_Font* FontCache::font(const std::string& fullPath, int pixelSize) {
    // Clamping comes before the key is built, so requests for 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    const auto key = std::make_pair(fullPath, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // An empty path or a failed start returns before the insert, so neither leaves an entry in the
    // map.
    if (fullPath.empty() || !start()) return nullptr;
    TTF_Font* f = TTF_OpenFont(fullPath.c_str(), pixelSize);
    if (!f) {
        log(LogLevel::Warning, "engine", "FontCache: cannot open font '%s' at %d px: %s", fullPath.c_str(), pixelSize,
            TTF_GetError());
    } else {
        // Kerning on, light hinting: the text is drawn at its pixel size, never scaled up.
        TTF_SetFontKerning(f, 1);
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    }
    fonts_.emplace(key, f);  // a failure is remembered so it is not retried and logged per label
    return f;
}

void FontCache::clear() {
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
}

size_t FontCache::count() const {
    return static_cast<size_t>(std::count_if(fonts_.begin(), fonts_.end(), [](const auto& e) { return e.second; }));
}

}  // namespace engine

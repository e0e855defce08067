#pragma once
/// @file FontCache.h
/// Open TrueType fonts, kept by (file, pixel size) so a thousand labels in one face and size
/// share one SDL_ttf font. SDL_ttf is started on first use (once per process) and stopped when
/// the cache goes at exit.
///
/// Callers keep the file and size, not the TTF_Font*: a font stays valid until `clear()` (or the
/// end of the process), so ask again for each use. A file that cannot be opened is logged once
/// per file and size and answers null from then on. Game thread only.

#include <map>
#include <string>
#include <utility>

#include <SDL_ttf.h>

namespace engine {

class FontCache {
public:
    /// Sizes are clamped into this range (pixels; one point is one pixel in this game).
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 512;

    /// The engine's cache.
    static FontCache& shared();
    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// The font in fullPath at pixelSize (clamped to kMinPixelSize..kMaxPixelSize), opened on
    /// first use; null (logged once) when SDL_ttf cannot start or the file cannot be opened.
    TTF_Font* font(const std::string& fullPath, int pixelSize);
    /// Closes every font; later calls open them again.
    void clear();
    /// Fonts open now.
    size_t count() const;

private:
    bool start();

    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // owned; null for files that failed
    bool started_ = false;
    bool startFailed_ = false;
};

}  // namespace engine

/*
 * Turns a text and its settings into a texture, and renders again when the values that shape the
 * picture differ from those last rendered. The setters store a value and call updateTexture(),
 * which gathers everything into a RenderKey and compares it with the previous one. On a difference
 * render() picks a usable font, has TextRasterizer draw the image and installs it as the node's
 * texture.
 */
#include "engine/labels/LabelTTF.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/Log.h"
#include "engine/labels/FontCache.h"
#include "engine/labels/FontRegistry.h"
#include "engine/labels/TextRasterizer.h"
#include "engine/textures/Texture2D.h"

namespace engine {

namespace {

int pixelSizeOf(float points) {
    // lround has no usable result for NaN or infinity, so both become 0 and are then clamped to
    // the smallest size. Otherwise 17.5 gives 18, and 0.2 rounds to 0 and ends as 1.
    const long px = std::isfinite(points) ? std::lround(points) : 0;
    return static_cast<int>(std::clamp<long>(px, FontCache::kMinPixelSize, FontCache::kMaxPixelSize));
}

/// Font files already reported as unusable, so a broken file logs once, not once per label.
std::set<std::string>& reportedFiles() {
    static std::set<std::string> files;
    return files;
}

}  // namespace

LabelTTF* LabelTTF::create() {
    auto* l = new LabelTTF();
    l->initWithString("", "", kDefaultFontSize);
    l->autorelease();
    return l;
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    auto* l = new LabelTTF();
    l->initWithString(text, fontName, fontSize);
    l->autorelease();
    return l;
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                           TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* l = new LabelTTF();
    l->initWithString(text, fontName, fontSize, dimensions, hAlign, vAlign);
    l->autorelease();
    return l;
}

LabelTTF::LabelTTF() = default;

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                              TextHAlignment hAlign, TextVAlignment vAlign) {
    // The setters each render; while initialising they only store, and one render follows.
    initialising_ = true;
    setString(text);
    setFontName(fontName);
    setFontSize(fontSize);
    setDimensions(dimensions);
    setHorizontalAlignment(hAlign);
    setVerticalAlignment(vAlign);
    initialising_ = false;
    // Forces a render even when a label is initialised again with the values it already shows.
    hasRendered_ = false;
    updateTexture();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    string_ = text;
    updateTexture();
}

void LabelTTF::setFontName(const std::string& fontName) {
    // The same name is skipped only if it resolved earlier; while the path is empty, setting the
    // name again repeats the lookup.
    if (fontName == fontName_ && !fontFile_.empty()) return;
    fontName_ = fontName;
    fontFile_ = FontRegistry::shared().resolve(fontName);
    updateTexture();
}

void LabelTTF::setFontSize(float size) {
    fontSize_ = size;
    updateTexture();
}

void LabelTTF::setDimensions(Size dimensions) {
    dimensions_ = dimensions;
    updateTexture();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment a) {
    hAlign_ = a;
    updateTexture();
}

void LabelTTF::setVerticalAlignment(TextVAlignment a) {
    vAlign_ = a;
    updateTexture();
}

void LabelTTF::updateTexture() {
    if (initialising_) return;
    // A label made before the fonts were reachable (search folders set later) tries again.
    if (fontFile_.empty()) fontFile_ = FontRegistry::shared().resolve(fontName_);
    // The key holds the rounded pixel size, so moving from 17.6 to 18.2 points stays at 18 and
    // does not render again.
    RenderKey key{displayedString(), fontFile_, pixelSizeOf(fontSize_), dimensions_, hAlign_, vAlign_};
    if (hasRendered_ && key == rendered_) return;
    render(key);
    // The key is recorded even when no font could be opened, so the same settings are not tried
    // again until one of them or the resolved file changes.
    rendered_ = std::move(key);
    hasRendered_ = true;
}

void LabelTTF::render(const RenderKey& key) {
    FontRegistry& registry = FontRegistry::shared();
    FontCache& cache = FontCache::shared();
    TTF_Font* font = cache.font(key.fontFile, key.pixelSize);
    if (!font) {
        const std::string fallbackFile = registry.defaultFontPath();
        // When the label's file already is the default one, a second request would only return the
        // same null from the cache.
        if (fallbackFile != key.fontFile) {
            font = cache.font(fallbackFile, key.pixelSize);
            if (font && reportedFiles().insert(key.fontFile).second)
                log(LogLevel::Warning, "engine", "LabelTTF: font '%s' (%s) unusable; drawing in the default font",
                    fontName_.c_str(), key.fontFile.c_str());
        }
    }
    if (!font) {
        // The leading newline keeps this key apart from the plain path inserted above, so each of
        // the two messages can be logged once for the same file.
        if (reportedFiles().insert("\n" + key.fontFile).second)
            log(LogLevel::Warning, "engine", "LabelTTF: no font can be opened for '%s'; the label draws nothing",
                fontName_.c_str());
        // Drops the earlier picture, so a label that rendered before does not go on showing its
        // old text.
        image_ = nullptr;
        setTexture(nullptr);
        setTextureRect(Rect());
        return;
    }
    // An empty fallback path makes the cache answer null, so the rasterizer may be handed a null
    // fallback. This second request leaves the first font valid, because only clear() closes
    // fonts.
    TTF_Font* fallback = cache.font(registry.fallbackFontPath(), key.pixelSize);
    TextRasterizer::Result r =
        TextRasterizer::render(key.text, font, fallback, key.dimensions, key.hAlign, key.vAlign);
    image_ = r.image;
    setTexture(r.image ? Texture2D::createWithImage(r.image.get()) : nullptr);
    setTextureRect(Rect(0.f, 0.f, r.size.width, r.size.height));
}

}  // namespace engine

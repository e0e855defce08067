/*
 * Turns sprite sheets, each a plist of named regions plus one picture, into SpriteFrames that are
 * found by name. Loading from a file checks the sheet, finds and loads its picture, then hands
 * both to addSpriteFramesWithDictionary, which checks each entry and stores the good ones. Two
 * maps hold the state: frames_ leads from a name to its frame, and sheets_ records which names and
 * frames each sheet gave. Names can be replaced or removed later, so a record counts only while
 * its name still leads to the same frame, and forgetRemovedSheets drops the others.
 */
#include "engine/textures/SpriteFrameCache.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace engine {

namespace {

/// Reads the geometry strings: numbers, braces and commas with spaces allowed between them.
class GeometryReader {
public:
    // The reader borrows the text without copying it, so the string must outlive the reader.
    explicit GeometryReader(const std::string& text) : p_(text.data()), end_(text.data() + text.size()) {}

    // A mismatch consumes nothing but spaces. The callers give up at the first failure, so no step
    // has to be undone.
    bool expect(char c) {
        skipSpaces();
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    // Writes out only on success. from_chars ignores the locale, so "1.5" reads the same whatever
    // decimal sign the device's language uses.
    bool number(float& out) {
        skipSpaces();
        if (p_ != end_ && *p_ == '+') {  // from_chars takes '-' only; "+-1" is not a number
            ++p_;
            if (p_ == end_ || *p_ == '-') return false;
        }
        float value = 0.f;
        auto [next, ec] = std::from_chars(p_, end_, value);
        if (ec != std::errc() || !std::isfinite(value)) return false;  // also refuses "inf", "nan"
        p_ = next;
        out = value;
        return true;
    }
    /// "{a,b}"
    bool pair(float& a, float& b) { return expect('{') && number(a) && expect(',') && number(b) && expect('}'); }
    bool atEnd() {
        skipSpaces();
        return p_ == end_;
    }

private:
    void skipSpaces() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
    }
    const char* p_;
    const char* end_;
};

/// The folder part of a path, with its trailing "/" ("" for a bare name).
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

/// The sheet picture's path when the caller named none.
std::string defaultTexturePath(const std::string& plistPath, Dictionary* metadata) {
    // The picture is looked for in the sheet's own folder. For "ui/hud.plist", the metadata name
    // "a.png" gives "ui/a.png", and no name at all gives "ui/hud.png".
    std::string named;
    if (metadata) {
        named = metadata->textForKey("realTextureFileName");
        if (named.empty()) named = metadata->textForKey("textureFileName");
    }
    if (!named.empty()) {
        // An absolute name makes no sense behind the sheet's folder, and an embedded NUL would end
        // the path early wherever it is used as a C string.
        if (!FileUtils::isAbsolutePath(named) && named.find('\0') == std::string::npos) return folderOf(plistPath) + named;
        log(LogLevel::Warning, "engine", "SpriteFrameCache: sheet '%s' names its picture '%s', which is not a relative name; using the sheet's own name",
            plistPath.c_str(), named.c_str());
    }
    static const std::string kSuffix = ".plist";
    // The length test has to come first: the subtraction is unsigned, so for a path shorter than
    // the suffix it would wrap round and compare would throw.
    if (plistPath.size() >= kSuffix.size() && plistPath.compare(plistPath.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
        return plistPath.substr(0, plistPath.size() - kSuffix.size()) + ".png";
    // Any other ending is kept, so "hud.xml" gives "hud.xml.png". The suffix test minds case, so
    // "hud.PLIST" ends up here too.
    return plistPath + ".png";
}

/// One frame's facts, read from either dictionary format.
struct FrameFields {
    // Kept as raw text so that a malformed value can be quoted in the log. spriteSize is filled
    // for format 3 only and stays empty for format 2, which skips its check.
    std::string rect, offset, sourceSize, spriteSize;
    bool rotated = false;
};

}  // namespace

// The methods take no lock around the two maps, so calls into the cache must not overlap between
// threads.
SpriteFrameCache* SpriteFrameCache::shared() {
    // Never destroyed, as the texture cache: frames hold textures.
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

// --- Geometry strings ----------------------------------------------------------------------------

std::optional<Vec2> SpriteFrameCache::parsePoint(const std::string& text) {
    GeometryReader r(text);
    float x = 0.f, y = 0.f;
    // Without the atEnd test, "{1,2}3" would pass as a point. Spaces are fine: " { 1 , 2 } " gives
    // (1, 2).
    if (!r.pair(x, y) || !r.atEnd()) return std::nullopt;
    return Vec2(x, y);
}

// Signs are not judged here: "{-4,8}" parses, and addSpriteFramesWithDictionary then refuses the
// size.
std::optional<Size> SpriteFrameCache::parseSize(const std::string& text) {
    std::optional<Vec2> p = parsePoint(text);
    if (!p) return std::nullopt;
    return Size(p->x, p->y);
}

std::optional<Rect> SpriteFrameCache::parseRect(const std::string& text) {
    GeometryReader r(text);
    float x = 0.f, y = 0.f, w = 0.f, h = 0.f;
    // The || chain runs left to right, each step starting where the last one stopped.
    // "{{2,4},{30,20}}" gives origin (2, 4) and size 30 × 20.
    if (!r.expect('{') || !r.pair(x, y) || !r.expect(',') || !r.pair(w, h) || !r.expect('}') || !r.atEnd())
        return std::nullopt;
    return Rect(x, y, w, h);
}

// --- Adding --------------------------------------------------------------------------------------

size_t SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, const std::string& texturePath) {
    // Zero here means nothing new, not a failure. A sheet that has lost only some of its names
    // still counts as loaded, so calling again does not bring those names back.
    if (isSheetLoaded(plistPath)) return 0;
    Dictionary* sheet = PlistReader::dictionaryFromFile(plistPath);  // never null; empty when unreadable
    if (sheet->empty()) {
        log(LogLevel::Error, "engine", "SpriteFrameCache: cannot read the sheet '%s'; no frames added", plistPath.c_str());
        return 0;
    }
    if (!sheet->dictionaryForKey("frames")) {
        log(LogLevel::Error, "engine", "SpriteFrameCache: the sheet '%s' has no \"frames\" dictionary; no frames added",
            plistPath.c_str());
        return 0;
    }
    // Refuse an unreadable format before its picture is loaded for nothing.
    Dictionary* metadata = sheet->dictionaryForKey("metadata");
    // A sheet without metadata gets format -1 and is refused. addSpriteFramesWithDictionary makes
    // the same test, so a newly supported format must be allowed in both places.
    if (const int format = metadata ? metadata->intForKey("format", -1) : -1; format != 2 && format != 3) {
        log(LogLevel::Error, "engine", "SpriteFrameCache: the sheet '%s' has format %d (2 and 3 are read); no frames added",
            plistPath.c_str(), format);
        return 0;
    }
    const std::string picture =
        texturePath.empty() ? defaultTexturePath(plistPath, metadata) : texturePath;
    Texture2D* texture = TextureCache::shared()->addImage(picture);
    if (!texture) {
        log(LogLevel::Error, "engine", "SpriteFrameCache: the picture '%s' of the sheet '%s' cannot be loaded; no frames added",
            picture.c_str(), plistPath.c_str());
        return 0;
    }
    // The path becomes the key in sheets_, so isSheetLoaded and removeSpriteFramesFromFile need
    // the same spelling later.
    return addSpriteFramesWithDictionary(sheet, texture, plistPath);
}

// A bad entry is logged and skipped without stopping the rest. The result counts names rather than
// frames: one frame with two aliases adds 3.
size_t SpriteFrameCache::addSpriteFramesWithDictionary(Dictionary* sheet, Texture2D* texture,
                                                       const std::string& sheetName) {
    const char* name = sheetName.c_str();
    Dictionary* frames = sheet ? sheet->dictionaryForKey("frames") : nullptr;
    if (!frames || !texture) {
        log(LogLevel::Error, "engine", "SpriteFrameCache: the sheet '%s' has no frames or no picture; no frames added", name);
        return 0;
    }
    Dictionary* metadata = sheet->dictionaryForKey("metadata");
    const int format = metadata ? metadata->intForKey("format", -1) : -1;
    if (format != 2 && format != 3) {
        log(LogLevel::Error, "engine", "SpriteFrameCache: the sheet '%s' has format %d (2 and 3 are read); no frames added",
            name, format);
        return 0;
    }
    const float textureW = static_cast<float>(texture->getPixelsWide());
    const float textureH = static_cast<float>(texture->getPixelsHigh());

    // The records hold weak references so that they do not count as users of a frame in
    // removeUnusedSpriteFrames.
    std::vector<std::pair<std::string, WeakRef<SpriteFrame>>> added;
    for (const auto& [frameName, value] : *frames) {
        const char* fname = frameName.c_str();
        auto* entry = dynamic_cast<Dictionary*>(value.get());
        if (!entry) {
            log(LogLevel::Warning, "engine", "SpriteFrameCache: sheet '%s': frame '%s' is not a dictionary; skipped", name, fname);
            continue;
        }
        FrameFields fields;
        // Both formats carry the same facts under different keys. Gathering them in FrameFields
        // lets one set of checks serve both.
        if (format == 2) {
            fields.rect = entry->textForKey("frame");
            fields.rotated = entry->boolForKey("rotated", false);
            fields.offset = entry->textForKey("offset");
            fields.sourceSize = entry->textForKey("sourceSize");
        } else {
            fields.rect = entry->textForKey("textureRect");
            fields.rotated = entry->boolForKey("textureRotated", false);
            fields.offset = entry->textForKey("spriteOffset");
            fields.sourceSize = entry->textForKey("spriteSourceSize");
            fields.spriteSize = entry->textForKey("spriteSize");
        }

        std::optional<Rect> rect = parseRect(fields.rect);
        if (!rect) {
            log(LogLevel::Warning, "engine", "SpriteFrameCache: sheet '%s': frame '%s' has a malformed region \"%s\"; skipped",
                name, fname, fields.rect.c_str());
            continue;
        }
        // An empty offset means centred and an empty source size means untrimmed. Only text that
        // is present but malformed costs the frame its place.
        std::optional<Vec2> offset = fields.offset.empty() ? std::optional<Vec2>(Vec2()) : parsePoint(fields.offset);
        std::optional<Size> original =
            fields.sourceSize.empty() ? std::optional<Size>(rect->size) : parseSize(fields.sourceSize);
        if (!offset || !original) {
            log(LogLevel::Warning, "engine", "SpriteFrameCache: sheet '%s': frame '%s' has a malformed %s \"%s\"; skipped", name,
                fname, offset ? "source size" : "offset", offset ? fields.sourceSize.c_str() : fields.offset.c_str());
            continue;
        }
        // This must precede the bounds test, which a negative size could slip through: x 10 with
        // width -5 would end at 5, inside the picture.
        if (rect->size.width <= 0.f || rect->size.height <= 0.f || original->width <= 0.f || original->height <= 0.f) {
            log(LogLevel::Warning, "engine", "SpriteFrameCache: sheet '%s': frame '%s' has an empty size; skipped", name, fname);
            continue;
        }
        // The pixels the region covers in the picture: turned, a w × h picture takes h × w.
        const float coverW = fields.rotated ? rect->size.height : rect->size.width;
        const float coverH = fields.rotated ? rect->size.width : rect->size.height;
        // In a 128 × 128 picture, "{{90,0},{30,60}}" fits upright, ending at x 120, but is refused
        // when rotated, as it then covers 60 across and ends at 150. Ending exactly on the edge is
        // allowed.
        if (rect->origin.x < 0.f || rect->origin.y < 0.f || rect->origin.x + coverW > textureW ||
            rect->origin.y + coverH > textureH) {
            log(LogLevel::Warning, "engine",
                "SpriteFrameCache: sheet '%s': frame '%s' reaches outside the %d x %d picture; skipped", name, fname,
                texture->getPixelsWide(), texture->getPixelsHigh());
            continue;
        }
        if (!fields.spriteSize.empty()) {
            std::optional<Size> size = parseSize(fields.spriteSize);
            if (!size || !(*size == rect->size))
                log(LogLevel::Warning, "engine",
                    "SpriteFrameCache: sheet '%s': frame '%s' has spriteSize \"%s\" unlike its region; the region is used",
                    name, fname, fields.spriteSize.c_str());
        }

        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, *rect, fields.rotated, *offset, *original);
        // A frame already stored under this name is replaced, even one from another sheet, whose
        // record for the name then goes stale.
        frames_[frameName] = frame;
        added.emplace_back(frameName, frame);
        if (format == 3) {
            if (Array* aliases = entry->arrayForKey("aliases")) {
                for (const auto& alias : *aliases) {
                    auto* text = dynamic_cast<String*>(alias.get());
                    if (!text || text->value().empty()) {
                        log(LogLevel::Warning, "engine", "SpriteFrameCache: sheet '%s': frame '%s' has an alias that is not a name; skipped",
                            name, fname);
                        continue;
                    }
                    // An alias leads to the same frame object, not a copy, and is recorded as well
                    // so that removing the sheet removes it too.
                    frames_[text->value()] = frame;
                    added.emplace_back(text->value(), frame);
                }
            }
        }
    }
    const size_t count = added.size();
    if (count == 0) {
        log(LogLevel::Warning, "engine", "SpriteFrameCache: the sheet '%s' gave no usable frames", name);
        return 0;
    }
    // The new frames may have replaced those of earlier sheets, or of this one when it is added
    // again, so stale records are dropped first. The insert then appends to whatever this sheet
    // still has.
    forgetRemovedSheets();
    auto& names = sheets_[sheetName];
    names.insert(names.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    return count;
}

// A frame added here belongs to no sheet, so removeSpriteFramesFromFile leaves it alone even if it
// took over a sheet's name.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frames_[name] = frame;
}

// --- Looking up ----------------------------------------------------------------------------------

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        log(LogLevel::Warning, "engine", "SpriteFrameCache: no frame named '%s'", name.c_str());
        return nullptr;
    }
    // The pointer is borrowed from the cache, so a caller that keeps it past a removal must retain
    // it.
    return it->second.get();
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plistPath) const {
    auto sheet = sheets_.find(plistPath);
    if (sheet == sheets_.end()) return false;
    // One surviving name is enough. The frames are compared as well as the names, since another
    // sheet may have taken the name over.
    for (const auto& [name, frame] : sheet->second) {
        auto it = frames_.find(name);
        if (it != frames_.end() && it->second.get() == frame.get()) return true;
    }
    return false;
}

// --- Removing ------------------------------------------------------------------------------------

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // Only this name goes; aliases of the same frame stay. If it was the last live name of its
    // sheet, the sheet can be loaded again.
    frames_.erase(name);
    forgetRemovedSheets();
}

void SpriteFrameCache::forgetRemovedSheets() {
    // A sheet stays "loaded" while one of its names still names the frame it gave; once all are
    // gone it may be read again.
    for (auto sheet = sheets_.begin(); sheet != sheets_.end();) {
        std::erase_if(sheet->second, [this](const auto& record) {
            auto it = frames_.find(record.first);
            return it == frames_.end() || it->second.get() != record.second.get();
        });
        // The loop header has no increment because erasing invalidates the iterator; erase itself
        // returns the next one.
        sheet = sheet->second.empty() ? sheets_.erase(sheet) : std::next(sheet);
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistPath) {
    auto sheet = sheets_.find(plistPath);
    if (sheet == sheets_.end()) return;
    for (const auto& [name, frame] : sheet->second) {
        auto it = frames_.find(name);
        // A name that now leads to another frame is left for its new owner.
        if (it != frames_.end() && it->second.get() == frame.get()) frames_.erase(it);
    }
    // Erased last, because the loop above walks this record.
    sheets_.erase(sheet);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    // Without this test, a null argument would match frames whose own texture was set to null.
    if (!texture) return;
    std::erase_if(frames_, [texture](const auto& entry) { return entry.second->getTexture() == texture; });
    forgetRemovedSheets();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A frame cached under several names (aliases) holds one reference per name.
    std::unordered_map<const SpriteFrame*, unsigned> cacheRefs;
    for (const auto& entry : frames_) ++cacheRefs[entry.second.get()];
    const size_t before = frames_.size();
    // A frame with two aliases has 3 cache references: a count of 3 means unused, 4 means someone
    // else holds it. The test is <= because each erased name lowers the count while the tally
    // stays at 3, so an equality test would leave the remaining names behind. A newly created
    // frame counts as used until its autoreleased reference is dropped.
    std::erase_if(frames_, [&cacheRefs](const auto& entry) {
        return entry.second->referenceCount() <= cacheRefs[entry.second.get()];
    });
    forgetRemovedSheets();
    log(LogLevel::Info, "engine", "SpriteFrameCache: removed %zu unused frame names, %zu kept", before - frames_.size(),
        frames_.size());
}

// Both maps are cleared together so that every sheet can be loaded again. Frames retained
// elsewhere live on without a name here.
void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    sheets_.clear();
}

}  // namespace engine

/*
 * Turns atlas text into pages and named regions, and computes texture coordinates from them. The
 * file and text factories share a line-by-line parser, which holds a region back until a blank
 * line, the next region name or the end of the text shows that its fields are complete. The
 * single-region factory fills the same containers directly. Page sizes and textures may arrive
 * after parsing, so coordinates are worked out from the page size at the time of the call.
 */
#include "skeleton/Atlas.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace skeleton {
namespace {

constexpr const char* kTag = "skeleton";

// Strips '\r' so that CRLF endings vanish; the parser has already split on '\n'. A string of
// blanks comes back empty, which is how callers spot blank lines and missing numbers.
std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

/// Splits "a, b, c" into exactly `count` numbers rounded to whole pixels. False when the count
/// differs or a part is not a finite number.
bool parseInts(const std::string& value, size_t count, int* out) {
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
        size_t comma = value.find(',', start);
        bool last = i + 1 == count;
        // A comma must follow each part but the last. For count 2, "5" fails at i = 0 (no comma)
        // and "1, 2, 3" fails at i = 1 (one comma too many).
        if (last != (comma == std::string::npos)) return false;
        std::string part = trim(value.substr(start, last ? std::string::npos : comma - start));
        if (part.empty()) return false;
        errno = 0;
        char* end = nullptr;
        double d = std::strtod(part.c_str(), &end);
        // The end check rejects trailing text such as "12px". The 1e8 bound keeps the rounded
        // value within int, and also sums such as x + w in uvs, which reach at most 2e8.
        if (errno != 0 || end != part.c_str() + part.size() || !std::isfinite(d) || std::fabs(d) > 1e8) return false;
        // A failure on a later part leaves earlier values in out, so callers read it only on
        // success.
        out[i] = static_cast<int>(std::lround(d));
        start = comma + 1;
    }
    return true;
}

/// The region being read, with what it has been given so far.
struct PendingRegion {
    AtlasRegion region;
    int line = 0;
    bool hasXY = false;
    bool hasSize = false;
    bool hasOrig = false;
    bool bad = false;
};

}  // namespace

void AtlasRegion::uvs(float& u, float& v, float& u2, float& v2) const {
    u = v = u2 = v2 = 0.f;
    if (!page || page->width <= 0 || page->height <= 0) return;
    const float pw = float(page->width), ph = float(page->height);
    // A rotated rectangle is stored height wide and width tall.
    const int w = rotate ? height : width;
    const int h = rotate ? width : height;
    // On a 256 × 128 page, a rotated region at (2, 30) of size 80 × 16 covers 16 × 80 pixels: u =
    // 2/256, v = 30/128, u2 = 18/256, v2 = 110/128.
    u = float(x) / pw;
    v = float(y) / ph;
    u2 = float(x + w) / pw;
    v2 = float(y + h) / ph;
}

Atlas::~Atlas() = default;

engine::Ref<Atlas> Atlas::createFromFile(const std::string& path) {
    auto data = engine::FileUtils::shared().getFileData(path);
    if (!data) {
        engine::log(engine::LogLevel::Error, kTag, "atlas %s: cannot be read", path.c_str());
        return nullptr;
    }
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    return createFromText(*data, folder, path);
}

engine::Ref<Atlas> Atlas::createFromText(const std::string& text, const std::string& folder,
                                         const std::string& sourceName) {
    auto atlas = engine::Ref<Atlas>::adopt(new Atlas());
    atlas->sourceName_ = sourceName;
    if (!atlas->parse(text, folder)) return nullptr;
    return atlas;
}

engine::Ref<Atlas> Atlas::createSingleRegion(const std::string& regionName, const std::string& imageFile,
                                             int width, int height) {
    if (width <= 0 || height <= 0) {
        engine::log(engine::LogLevel::Error, kTag, "atlas for %s: size %d x %d is not positive", imageFile.c_str(),
                    width, height);
        return nullptr;
    }
    auto atlas = engine::Ref<Atlas>::adopt(new Atlas());
    atlas->sourceName_ = imageFile;
    auto page = std::make_unique<AtlasPage>();
    page->name = imageFile;
    page->path = imageFile;
    page->width = width;
    page->height = height;
    AtlasRegion r;
    r.name = regionName;
    // The raw pointer survives the move below: moving the unique_ptr hands over ownership but
    // leaves the page where it is.
    r.page = page.get();
    r.width = r.originalWidth = width;
    r.height = r.originalHeight = height;
    atlas->pages_.push_back(std::move(page));
    atlas->regionIndex_.emplace(regionName, 0);
    atlas->regions_.push_back(std::move(r));
    return atlas;
}

const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    auto it = regionIndex_.find(name);
    // Points into the regions_ vector, which holds because nothing is appended once a factory has
    // returned the atlas.
    return it == regionIndex_.end() ? nullptr : &regions_[it->second];
}

void Atlas::setPageTexture(size_t i, engine::Texture2D* texture) {
    if (i >= pages_.size()) return;
    AtlasPage& p = *pages_[i];
    p.texture = texture;
    // A size already known is kept: a 256 × 128 page given a 512 × 256 texture still divides by
    // 256 and 128.
    if (texture && (p.width <= 0 || p.height <= 0)) {
        p.width = texture->getPixelsWide();
        p.height = texture->getPixelsHigh();
    }
}

void Atlas::setPageSize(size_t i, int width, int height) {
    if (i >= pages_.size()) return;
    pages_[i]->width = width;
    pages_[i]->height = height;
}

bool Atlas::parse(const std::string& text, const std::string& folder) {
    const char* src = sourceName_.c_str();
    AtlasPage* page = nullptr;
    PendingRegion pending;
    bool haveRegion = false;
    bool afterBlank = true;  // the first non-empty line names a page

    // Stores or drops the pending region, if there is one. Clearing haveRegion first makes a
    // repeated call harmless.
    auto finishRegion = [&]() {
        if (!haveRegion) return;
        haveRegion = false;
        AtlasRegion& r = pending.region;
        if (pending.bad) return;  // already logged
        if (!pending.hasXY || !pending.hasSize) {
            engine::log(engine::LogLevel::Warning, kTag, "atlas %s:%d: region '%s' has no %s; skipped", src,
                        pending.line, r.name.c_str(), pending.hasXY ? "size" : "xy");
            return;
        }
        if (r.width < 0 || r.height < 0) {
            engine::log(engine::LogLevel::Warning, kTag, "atlas %s:%d: region '%s' has a negative size; skipped", src,
                        pending.line, r.name.c_str());
            return;
        }
        // Filled in here rather than at the size line because fields may come in any order, and
        // only now is it certain that no orig or offsets line followed.
        if (!pending.hasOrig) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
        // The index is the list size before the push, and the name is copied into the map before
        // the move empties r, so these two lines must keep their order.
        regionIndex_.emplace(r.name, regions_.size());  // the first of a name wins
        regions_.push_back(std::move(r));
    };

    size_t pos = 0;
    int lineNo = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line = trim(text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos));
        // After the last line pos becomes size + 1, which ends the loop. A text ending in '\n'
        // gets one more pass with an empty line.
        pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
        ++lineNo;

        if (line.empty()) {
            finishRegion();
            afterBlank = true;
            continue;
        }
        size_t colon = line.find(':');
        // Tested before the colon is looked at, so a page name may itself contain one.
        if (afterBlank) {
            afterBlank = false;
            auto p = std::make_unique<AtlasPage>();
            p->name = line;
            p->path = folder.empty() ? line : (folder.back() == '/' ? folder + line : folder + "/" + line);
            page = p.get();
            pages_.push_back(std::move(p));
            continue;
        }
        if (colon == std::string::npos) {
            finishRegion();
            haveRegion = true;
            pending = PendingRegion();
            pending.region.name = line;
            pending.region.page = page;
            pending.line = lineNo;
            continue;
        }

        std::string key = trim(line.substr(0, colon));
        std::string value = trim(line.substr(colon + 1));
        int n[4] = {0, 0, 0, 0};
        auto malformed = [&]() {
            engine::log(engine::LogLevel::Warning, kTag, "atlas %s:%d: malformed '%s' value '%s'%s", src, lineNo,
                        key.c_str(), value.c_str(), haveRegion ? "; region skipped" : "; ignored");
            // The region stays open so that its remaining lines are not taken for page fields;
            // finishRegion drops it later.
            if (haveRegion) pending.bad = true;
        };

        // Page fields count only up to the page's first region name; from there on a "size" line
        // belongs to the region. page is set by now, because the first non-empty line creates one.
        if (!haveRegion) {
            // A page field.
            if (key == "size") {
                if (parseInts(value, 2, n)) {
                    page->width = n[0];
                    page->height = n[1];
                } else {
                    malformed();
                }
            } else if (key == "format") {
                page->format = value;
            } else if (key == "filter") {
                size_t comma = value.find(',');
                page->minFilter = trim(value.substr(0, comma));
                page->magFilter = comma == std::string::npos ? page->minFilter : trim(value.substr(comma + 1));
            } else if (key == "repeat") {
                page->repeatX = value == "x" || value == "xy";
                page->repeatY = value == "y" || value == "xy";
            } else if (key == "pma") {
                page->premultipliedAlpha = value == "true";
            }
            continue;
        }

        AtlasRegion& r = pending.region;
        if (key == "rotate") {
            // Other angles, such as 180, count as malformed and cost the whole region.
            if (value == "true" || value == "90") r.rotate = true;
            else if (value == "false" || value == "0") r.rotate = false;
            else malformed();
        } else if (key == "xy") {
            if (parseInts(value, 2, n)) { r.x = n[0]; r.y = n[1]; pending.hasXY = true; }
            else malformed();
        } else if (key == "size") {
            if (parseInts(value, 2, n)) { r.width = n[0]; r.height = n[1]; pending.hasSize = true; }
            else malformed();
        } else if (key == "bounds") {
            if (parseInts(value, 4, n)) {
                r.x = n[0]; r.y = n[1]; r.width = n[2]; r.height = n[3];
                pending.hasXY = pending.hasSize = true;
            } else {
                malformed();
            }
        } else if (key == "orig") {
            if (parseInts(value, 2, n)) { r.originalWidth = n[0]; r.originalHeight = n[1]; pending.hasOrig = true; }
            else malformed();
        } else if (key == "offset") {
            if (parseInts(value, 2, n)) { r.offsetX = n[0]; r.offsetY = n[1]; }
            else malformed();
        } else if (key == "offsets") {
            if (parseInts(value, 4, n)) {
                r.offsetX = n[0]; r.offsetY = n[1]; r.originalWidth = n[2]; r.originalHeight = n[3];
                pending.hasOrig = true;
            } else {
                malformed();
            }
        } else if (key == "index") {
            if (parseInts(value, 1, n)) r.index = n[0];
            else malformed();
        }
    }
    // Needed when the text ends without a newline right after a region's fields.
    finishRegion();

    // Only a page is required: a text with a page but no usable region still succeeds, with an
    // empty region list.
    if (pages_.empty()) {
        engine::log(engine::LogLevel::Error, kTag, "atlas %s: no page found", src);
        return false;
    }
    return true;
}

}  // namespace skeleton

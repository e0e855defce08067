#pragma once
/// @file Atlas.h
/// A texture atlas in the libGDX text layout: page images, and named rectangles (regions) on them.
///
/// Parsing reads text only; it creates no texture and touches no global state, so an atlas can be
/// read on a worker thread (make it there, hold it in an engine::Ref, hand it to the game thread).
/// Each page keeps the name of its image and an empty texture slot that the game thread fills
/// later (`setPageTexture`).
///
/// The layout read (our own atlases stay inside it):
///
///     <blank line>              optional before the first page; separates pages
///     page.png                  a non-empty line after a blank line (or the first non-empty
///                               line of the text) names a page image, relative to the atlas'
///                               folder
///     size: 256, 128            page fields, "key: value": size (optional; 0 × 0 until known),
///     format: RGBA8888          format (kept as text), filter (minification, magnification),
///     filter: Linear, Linear    repeat (none, x, y or xy), pma (true or false)
///     repeat: none
///     head                      a line without ':' names a region on the current page
///       rotate: false           true or 90: stored on the page turned 90° counter-clockwise;
///                               false or 0: upright
///       xy: 2, 30               top-left corner of the stored rectangle, pixels from the page's
///                               top-left
///       size: 80, 16            stored size before the rotation (when rotated, the rectangle
///                               covers size.y × size.x pixels of the page)
///       orig: 84, 20            size of the picture before blank borders were stripped
///                               (default: size)
///       offset: 2, 2            where the stored pixels sit in that picture, from its
///                               bottom-left (default 0, 0)
///       index: -1               frame number, -1 for none
///
/// Also accepted: "bounds: x, y, w, h" (xy and size) and "offsets: x, y, ow, oh" (offset and orig)
/// from the newer layout. Other keys (split, pad, …) are ignored. Numbers may carry decimals
/// ("64.000000") and are rounded to whole pixels; lines may end in CRLF; blanks around lines and
/// values are ignored.
///
/// Bad data degrades: a region whose xy or size is missing or malformed, or a line whose numbers
/// do not parse, is logged (tag "skeleton", with the source name and line number) and the region is
/// skipped. A text with no page at all answers null.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/textures/Texture2D.h"

namespace skeleton {

/// One page image of an atlas.
struct AtlasPage {
    /// The image name as written in the atlas.
    std::string name;
    /// The image path to load: the atlas' folder joined with `name` (just `name` when the folder
    /// is empty).
    std::string path;
    /// Page size in pixels; 0 × 0 when the text has no size line and no texture was set yet.
    int width = 0;
    int height = 0;
    /// Pixel format name ("RGBA8888"), minification and magnification filter names ("Linear",
    /// "Nearest", …) and repeat flags, as the text gives them.
    std::string format = "RGBA8888";
    std::string minFilter = "Linear";
    std::string magFilter = "Linear";
    bool repeatX = false;
    bool repeatY = false;
    /// True when the page image holds premultiplied alpha ("pma: true"); unknown is false.
    bool premultipliedAlpha = false;
    /// The engine texture, set on the game thread; retained by the page, released with the atlas.
    engine::Ref<engine::Texture2D> texture;
};

/// One named rectangle on a page.
struct AtlasRegion {
    std::string name;
    /// The page it lies on (owned by the atlas; stable for the atlas' life).
    AtlasPage* page = nullptr;
    /// Top-left corner of the stored rectangle on the page, pixels from the page's top-left.
    int x = 0;
    int y = 0;
    /// Stored size in pixels before rotation.
    int width = 0;
    int height = 0;
    /// Size of the picture before blank borders were stripped, and where the stored pixels sit
    /// in it (from its bottom-left).
    int originalWidth = 0;
    int originalHeight = 0;
    int offsetX = 0;
    int offsetY = 0;
    /// Frame number, -1 for none.
    int index = -1;
    /// True when the rectangle is stored turned 90° counter-clockwise.
    bool rotate = false;

    /// Texture coordinates (0..1, v growing downwards) of the stored rectangle on its page:
    /// (u, v) its top-left, (u2, v2) its bottom-right. All zero while the page size is unknown.
    void uvs(float& u, float& v, float& u2, float& v2) const;
};

class Atlas : public engine::Object {
public:
    /// Reads an atlas file (a relative name goes through engine::FileUtils' search folders). Page
    /// images are relative to the file's folder. Null (logged) when the file cannot be read or
    /// holds no page. Any thread.
    static engine::Ref<Atlas> createFromFile(const std::string& path);
    /// Parses atlas text. `folder` is prefixed to page image names ("" keeps them as written);
    /// `sourceName` names the text in log lines. Null (logged) when no page is found. Any thread.
    static engine::Ref<Atlas> createFromText(const std::string& text, const std::string& folder,
                                             const std::string& sourceName = "<atlas text>");
    /// A one-page atlas whose page is `imageFile` (width × height pixels, RGBA8888, linear
    /// filtering) holding one upright region `regionName` that covers the whole page. Used to
    /// show an image file in a slot at run time. Null (logged) when a size is not positive.
    static engine::Ref<Atlas> createSingleRegion(const std::string& regionName, const std::string& imageFile,
                                                 int width, int height);

    ~Atlas() override;

    /// The name log lines use for this atlas (its file name, or the name given for a text).
    const std::string& sourceName() const { return sourceName_; }

    /// The number of pages.
    size_t pageCount() const { return pages_.size(); }
    /// Page i (i < pageCount()).
    AtlasPage& page(size_t i) { return *pages_[i]; }
    const AtlasPage& page(size_t i) const { return *pages_[i]; }

    /// The number of regions.
    size_t regionCount() const { return regions_.size(); }
    /// Region i in file order (i < regionCount()).
    const AtlasRegion& region(size_t i) const { return regions_[i]; }
    /// The first region named `name`, or null. The pointer lives as long as the atlas.
    const AtlasRegion* findRegion(const std::string& name) const;

    /// Gives page i its texture (retained; null clears). When the page size was unknown it is
    /// taken from the texture. Game thread (textures belong to it).
    void setPageTexture(size_t i, engine::Texture2D* texture);
    /// Sets page i's size in pixels, when it is learnt from elsewhere than a size line.
    void setPageSize(size_t i, int width, int height);

private:
    Atlas() = default;
    bool parse(const std::string& text, const std::string& folder);

    std::string sourceName_;
    std::vector<std::unique_ptr<AtlasPage>> pages_;
    std::vector<AtlasRegion> regions_;
    std::unordered_map<std::string, size_t> regionIndex_;
};

}  // namespace skeleton

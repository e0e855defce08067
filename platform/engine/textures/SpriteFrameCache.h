#pragma once
/// @file SpriteFrameCache.h
/// Sprite frames by name, read from sprite sheets: a property list describing the frames packed
/// into one picture.
///
/// ## The sheet format read here (our asset tool writes exactly this)
///
/// An XML property list whose root dictionary holds:
///
///     frames    dict   frame name → frame dictionary (below); names are used exactly as written
///     metadata  dict   format              integer  2 or 3 (which keys the frame dictionaries use)
///                      textureFileName     string   the sheet picture, relative to the folder of
///                                                   the plist ("park.png" next to "ui/park.plist"
///                                                   is "ui/park.png")
///                      realTextureFileName string   optional; when present it wins over
///                                                   textureFileName
///                      size                string   optional "{w,h}" of the picture (not needed)
///
/// Geometry strings are "{x,y}" for points and sizes and "{{x,y},{w,h}}" for rectangles, plain
/// decimal numbers (a leading sign and a fraction allowed), spaces allowed anywhere between the
/// parts. All values are pixels of the sheet picture.
///
/// Format 2 frame dictionary:
///
///     frame            "{{x,y},{w,h}}"  the region: top-left corner (x right, y down) and the
///                                       picture's UPRIGHT size
///     rotated          true/false       optional (false): the region is stored turned 90°
///                                       clockwise, covering h × w pixels at (x, y)
///     offset           "{x,y}"          optional ({0,0}): the trimmed region's centre relative to
///                                       the centre of the untrimmed picture, x right, y UP
///     sourceSize       "{w,h}"          optional (the frame's size): the untrimmed picture's size
///     sourceColorRect  "{{x,y},{w,h}}"  optional, informational: where the trimmed region sits in
///                                       the untrimmed picture (top-left origin); not needed as
///                                       offset and sourceSize already say it
///
/// Format 3 frame dictionary, the same facts under other names:
///
///     textureRect       "{{x,y},{w,h}}"  as "frame"
///     textureRotated    true/false       as "rotated"
///     spriteOffset      "{x,y}"          as "offset"
///     spriteSourceSize  "{w,h}"          as "sourceSize"
///     spriteSize        "{w,h}"          optional; when present it must equal the size in
///                                        textureRect (a mismatch is logged, textureRect wins)
///     aliases           array of strings optional: more names for the same frame
///
/// For example (format 3):
///
///     <key>fish.png</key>
///     <dict>
///       <key>textureRect</key><string>{{2,2},{40,30}}</string>
///       <key>textureRotated</key><true/>
///       <key>spriteOffset</key><string>{1,-2}</string>
///       <key>spriteSourceSize</key><string>{44,36}</string>
///       <key>aliases</key><array><string>fish_idle.png</string></array>
///     </dict>
///
/// Bad data degrades: a missing or malformed sheet, an unsupported format, or a picture that
/// cannot be loaded is logged with the sheet's path and adds nothing. A frame with a malformed
/// or missing region, a non-positive size, or a region outside the picture is logged with its
/// name and skipped; the other frames are kept. A later frame or alias with a name already
/// cached replaces it.
///
/// Ownership: the cache retains its frames and each frame its texture, so a sheet's picture
/// stays in the texture cache while its frames are cached; drop unused frames before unused
/// textures to free both. Game thread only.

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/WeakRef.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/textures/SpriteFrame.h"

namespace engine {

class Dictionary;
class Texture2D;

class SpriteFrameCache {
public:
    /// The game thread's cache (made on first use, never destroyed).
    static SpriteFrameCache* shared();

    SpriteFrameCache() = default;
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // --- Adding ----------------------------------------------------------------------------------

    /// Reads the sheet at plistPath (relative names through FileUtils) and caches its frames.
    /// texturePath names the picture; "" takes the sheet's own textureFileName relative to the
    /// plist's folder, or else the plist path with ".plist" replaced by ".png". A sheet already
    /// added (same plistPath) is not read again. Answers the number of frames added.
    size_t addSpriteFramesWithFile(const std::string& plistPath, const std::string& texturePath = "");
    /// Reads an already parsed sheet whose frames lie in texture. sheetName names it in log
    /// lines and for removeSpriteFramesFromFile. Answers the number of frames added.
    size_t addSpriteFramesWithDictionary(Dictionary* sheet, Texture2D* texture, const std::string& sheetName);
    /// Caches frame (retained) under name, replacing what was there. Null is ignored.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // --- Looking up ------------------------------------------------------------------------------

    /// The frame cached under name, or null (with a log line naming it).
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    /// True when a frame is cached under name (no log line on a miss).
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    /// True when the sheet at plistPath was added and some name it added still names its frame.
    bool isSheetLoaded(const std::string& plistPath) const;
    /// Number of names cached (aliases count).
    size_t count() const { return frames_.size(); }

    // --- Removing --------------------------------------------------------------------------------

    /// Forgets the frame under name (those holding it keep it alive).
    void removeSpriteFrameByName(const std::string& name);
    /// Removes every name the sheet at plistPath added (that still names one of its frames).
    void removeSpriteFramesFromFile(const std::string& plistPath);
    /// Removes every frame whose texture is texture.
    void removeSpriteFramesFromTexture(Texture2D* texture);
    /// Drops every frame nobody but the cache holds; logs how many names went.
    void removeUnusedSpriteFrames();
    /// Forgets every frame and every sheet.
    void removeSpriteFrames();

    // --- Geometry strings ------------------------------------------------------------------------

    /// "{x,y}" as a point; nullopt when malformed (no log: callers name the context).
    static std::optional<Vec2> parsePoint(const std::string& text);
    /// "{w,h}" as a size; nullopt when malformed.
    static std::optional<Size> parseSize(const std::string& text);
    /// "{{x,y},{w,h}}" as a rectangle (origin as written); nullopt when malformed.
    static std::optional<Rect> parseRect(const std::string& text);

private:
    /// Drops the records of names no longer naming their sheet's frame, and sheets left with none.
    void forgetRemovedSheets();

    std::unordered_map<std::string, Ref<SpriteFrame>> frames_;
    /// Sheets added, each with the names it added and the frame each name got (weakly, so the
    /// list keeps nothing alive; a name re-used since by another frame is left alone).
    std::unordered_map<std::string, std::vector<std::pair<std::string, WeakRef<SpriteFrame>>>> sheets_;

};

}  // namespace engine

#pragma once
/// @file BMFontDescriptor.h
/// A bitmap font read from a BMFont text descriptor (".fnt"): the line metrics, the page
/// pictures, one rectangle and its metrics per character, and kerning pairs.
///
/// The format is one record per line: a tag, then `key=value` pairs separated by spaces; a
/// value is a number, a comma list, or a "quoted string" (which may hold spaces). The lines read:
///
///     info face="Quicksand" size=32 ...              (ignored)
///     common lineHeight=38 base=30 scaleW=256 scaleH=128 pages=1
///     page id=0 file="score.png"
///     chars count=12                                 (ignored: the char lines are counted)
///     char id=48 x=0 y=0 width=20 height=27 xoffset=1 yoffset=4 xadvance=22 page=0 chnl=15
///     kernings count=1                               (ignored)
///     kerning first=65 second=86 amount=-3
///
/// Units are pixels of the page picture; y grows downwards from the line's top. A char's id is
/// its Unicode code point. Other tags and other keys are ignored, so files from newer tools read.
///
/// Strictness: the font draws text the game reads back, so a damaged file is refused as a whole
/// rather than drawn half-right. Refused (one log line naming the file and the line): no common
/// line or a lineHeight ≤ 0; no page 0; a page without a file; a number that is not a whole
/// integer of at most a million; a pair without "="; an unterminated quote; a char without id,
/// x, y, width, height or xadvance, with a negative size or position, an id past U+10FFFF, on an
/// undeclared page, or reaching outside scaleW × scaleH when those are given; a kerning without
/// first, second or amount. A char listed twice keeps its last entry.
///
/// A descriptor is immutable once parsed (apart from the set of characters already reported
/// missing), so many labels share one (see BMFontCache).

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/base/Object.h"
#include "engine/base/Ref.h"

namespace engine {

class BMFontDescriptor : public Object {
public:
    /// One character's rectangle in its page and its metrics, in pixels.
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;
        int xOffset = 0, yOffset = 0;  ///< from the pen position and the line's top to the rectangle
        int xAdvance = 0;              ///< the pen moves this far after the character
        int page = 0;
    };

    /// Parses descriptor text. nameForLog names it in log lines. Null (logged) when malformed.
    static Ref<BMFontDescriptor> parse(std::string_view text, const std::string& nameForLog);
    /// Reads and parses a .fnt file (a relative path through FileUtils) and finds its page
    /// picture (see pageImagePath). Null (logged) when missing or malformed.
    static Ref<BMFontDescriptor> loadFile(const std::string& path);

    /// Pixels from one line's top to the next.
    int lineHeight() const { return lineHeight_; }
    /// Pixels from the line's top to the baseline.
    int base() const { return base_; }
    /// The page picture width the file declares (0 when not given).
    int scaleW() const { return scaleW_; }
    /// The page picture height the file declares (0 when not given).
    int scaleH() const { return scaleH_; }
    /// Pages declared.
    size_t pageCount() const { return pages_.size(); }
    /// The file of page id as the descriptor names it, or "".
    std::string pageFile(int id) const;
    /// For a descriptor loaded from a file: page 0's picture, the page's file relative to the
    /// .fnt's folder when it exists, else the .fnt path with ".fnt" turned into ".png" when that
    /// exists (what the game's preloader assumes), else "" (logged by loadFile).
    const std::string& pageImagePath() const { return pageImagePath_; }

    /// The glyph of character c, or null when the font lacks it.
    const Glyph* glyph(char32_t c) const;
    /// The pen adjustment between first and second (0 without a pair).
    int kerning(char32_t first, char32_t second) const;
    /// Characters defined.
    size_t glyphCount() const { return glyphs_.size(); }

    /// Records that a label met character c, which it cannot draw from this font; answers true
    /// the first time for c (so each missing character is logged once per font).
    bool noteMissing(char32_t c) const;

private:
    BMFontDescriptor() = default;

    int lineHeight_ = 0;
    int base_ = 0;
    int scaleW_ = 0, scaleH_ = 0;
    std::map<int, std::string> pages_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, int> kernings_;  // (first << 32) | second
    std::string pageImagePath_;
    mutable std::set<char32_t> missing_;
};

}  // namespace engine

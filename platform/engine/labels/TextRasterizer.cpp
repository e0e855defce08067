/*
 * Turns a string into a white coverage picture in two passes, first measuring and then drawing.
 * The text is split into paragraphs, each becomes one line or is wrapped into several, and each
 * line is a list of single-font runs with their pixel widths. Those widths fix the canvas size and
 * the alignment offsets, after which SDL_ttf renders each run and blend copies its alpha into the
 * canvas. Everything is in whole pixels, and the line metrics come from the primary font alone.
 */
#include "engine/labels/TextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/labels/Utf8.h"

namespace engine {

namespace {

using Text = std::u32string;

/// The font each character is drawn from.
struct Fonts {
    TTF_Font* primary;
    TTF_Font* fallback;

    // primary must not be null; fallback may be.
    TTF_Font* forChar(char32_t c) const {
        if (TTF_GlyphIsProvided32(primary, static_cast<Uint32>(c))) return primary;
        if (fallback && TTF_GlyphIsProvided32(fallback, static_cast<Uint32>(c))) return fallback;
        return primary;
    }
};

// A stretch of characters sharing one font. lineOf measures width once, and render later advances
// x by it, so measuring and drawing agree.
struct Run {
    TTF_Font* font = nullptr;
    std::string utf8;
    int width = 0;
};

// The width is the sum of the run widths; a line without runs is blank but still takes up a line's
// height.
struct Line {
    std::vector<Run> runs;
    int width = 0;
};

/// The characters laid out, split into paragraphs at "\n"; other controls are dropped.
std::vector<Text> paragraphsOf(std::string_view text) {
    // Starting with one paragraph means there is always at least one line, even if every character
    // is dropped, so lines.size() - 1 in render cannot wrap around. "a\n" gives two paragraphs,
    // the second empty.
    std::vector<Text> paragraphs(1);
    for (size_t pos = 0; pos < text.size();) {
        const char32_t c = Utf8::next(text, pos);
        if (c == U'\n')
            paragraphs.emplace_back();
        else if (c >= 0x20 && c != 0x7F)
            paragraphs.back() += c;
    }
    return paragraphs;
}

int runWidth(TTF_Font* font, const std::string& utf8) {
    int w = 0, h = 0;
    // A failed measurement counts as width 0, so the rest of the line is still laid out.
    if (utf8.empty() || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

Line lineOf(const Fonts& fonts, const char32_t* begin, const char32_t* end) {
    Line line;
    for (const char32_t* p = begin; p != end; ++p) {
        TTF_Font* f = fonts.forChar(*p);
        // A new run starts only where the font changes, so text that alternates between fonts
        // gives several short runs.
        if (line.runs.empty() || line.runs.back().font != f) line.runs.push_back(Run{f, {}, 0});
        line.runs.back().utf8 += Utf8::encode(*p);
    }
    for (Run& r : line.runs) {
        r.width = runWidth(r.font, r.utf8);
        line.width += r.width;
    }
    return line;
}

// Measures by building the real runs, so wrapping sees the same font choices and kerning as the
// final line. Each call measures again from begin.
int widthOf(const Fonts& fonts, const Text& t, size_t begin, size_t end) {
    return lineOf(fonts, t.data() + begin, t.data() + end).width;
}

/// Greedy word wrap of one paragraph to maxWidth pixels.
void wrap(const Fonts& fonts, const Text& p, int maxWidth, std::vector<Line>& out) {
    const size_t n = p.size();
    size_t start = 0;
    bool first = true;
    // first lets an empty paragraph through once, which keeps blank lines in the output.
    while (first || start < n) {
        first = false;
        // Take whole words while the line, without the spaces after its last word, fits.
        size_t fitEnd = start;
        // Each step takes the spaces before a word together with the word. At 10 pixels a
        // character and maxWidth 60, "ab cde fg" measures 20, then 60, then 90: the line is "ab
        // cde" and the next starts at "fg".
        for (size_t i = start; i < n;) {
            size_t j = i;
            while (j < n && p[j] == U' ') ++j;
            while (j < n && p[j] != U' ') ++j;
            if (widthOf(fonts, p, start, j) > maxWidth) break;
            fitEnd = i = j;
        }
        // Taking at least one character keeps the outer loop moving even when a single glyph is
        // wider than the box.
        if (fitEnd == start && start < n) {
            // The first word alone is too wide: break it between characters (at least one).
            fitEnd = start + 1;
            while (fitEnd < n && p[fitEnd] != U' ' && widthOf(fonts, p, start, fitEnd + 1) <= maxWidth) ++fitEnd;
        }
        // A paragraph of spaces alone shrinks to an empty line here.
        size_t lineEnd = fitEnd;
        while (lineEnd > start && p[lineEnd - 1] == U' ') --lineEnd;
        out.push_back(lineOf(fonts, p.data() + start, p.data() + lineEnd));
        // The spaces at a break belong to neither line.
        start = fitEnd;
        while (start < n && p[start] == U' ') ++start;
    }
}

// Zero means "no limit on this axis" to render. Negative sizes give 0, and so do positive ones
// below half a pixel; 10.5 gives 11.
int toPixels(float points) { return points > 0.f ? static_cast<int>(std::lround(points)) : 0; }

/// The coverage of one rendered run, max-combined into the premultiplied white canvas.
void blend(SDL_Surface* s, std::vector<uint8_t>& canvas, int canvasW, int canvasH, int x0, int y0) {
    SDL_Surface* owned = nullptr;
    // The loop below reads pixels as Uint32, so other formats are converted first. If that fails,
    // the run is left out of the picture.
    if (s->format->BytesPerPixel != 4) {
        owned = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!owned) return;
        s = owned;
    }
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    const Uint32 amask = s->format->Amask;
    const Uint8 ashift = s->format->Ashift;
    for (int sy = 0; sy < s->h; ++sy) {
        const int y = y0 + sy;
        // Clipping is needed because y0 and x0 can be negative when the text is larger than its
        // box.
        if (y < 0 || y >= canvasH) continue;
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + sy * s->pitch);
        for (int sx = 0; sx < s->w; ++sx) {
            const int x = x0 + sx;
            if (x < 0 || x >= canvasW) continue;
            // A surface without an alpha mask counts as fully covered.
            const auto a = static_cast<uint8_t>(amask ? (row[sx] & amask) >> ashift : 255);
            uint8_t* px = &canvas[(static_cast<size_t>(y) * canvasW + x) * 4];
            // Keeping the larger value stops overlapping runs from erasing each other: 90 over 200
            // leaves 200. Writing all four channels alike keeps the pixel premultiplied white.
            if (a > px[3]) px[0] = px[1] = px[2] = px[3] = a;
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (owned) SDL_FreeSurface(owned);
}

}  // namespace

TextRasterizer::Result TextRasterizer::render(std::string_view text, TTF_Font* font, TTF_Font* fallback,
                                              Size dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    Result result;
    if (!font) return result;
    // A fallback equal to the primary is dropped, which avoids asking the same font twice.
    const Fonts fonts{font, fallback == font ? nullptr : fallback};
    const int fontHeight = TTF_FontHeight(font);
    const int lineSkip = std::max(1, TTF_FontLineSkip(font));
    const int ascent = TTF_FontAscent(font);
    const int boxW = toPixels(dimensions.width), boxH = toPixels(dimensions.height);

    if (text.empty()) {
        result.size = Size(static_cast<float>(boxW), static_cast<float>(boxH > 0 ? boxH : fontHeight));
        return result;
    }

    std::vector<Line> lines;
    for (const Text& p : paragraphsOf(text)) {
        if (boxW > 0)
            wrap(fonts, p, boxW, lines);
        else
            lines.push_back(lineOf(fonts, p.data(), p.data() + p.size()));
    }
    int textW = 0;
    for (const Line& l : lines) textW = std::max(textW, l.width);
    // With font height 20 and line skip 24, three lines take 20 + 48 = 68 pixels.
    const int textH = fontHeight + lineSkip * static_cast<int>(lines.size() - 1);

    int w = boxW > 0 ? boxW : textW;
    int h = boxH > 0 ? boxH : textH;
    if (w > Image::kMaxDimension || h > Image::kMaxDimension) {
        log(LogLevel::Warning, "engine", "TextRasterizer: text of %d × %d pixels cut to %d × %d", w, h,
            std::min(w, Image::kMaxDimension), std::min(h, Image::kMaxDimension));
        w = std::min(w, Image::kMaxDimension);
        h = std::min(h, Image::kMaxDimension);
    }
    result.size = Size(static_cast<float>(w), static_cast<float>(h));
    // Text such as "\n" with no box width has width 0: it gets no picture but keeps its height in
    // result.size.
    if (w <= 0 || h <= 0) return result;

    std::vector<uint8_t> canvas(static_cast<size_t>(w) * h * 4, 0);
    int top = 0;
    // The offset goes negative when the text is taller than the box: 68 pixels of text in a box of
    // 40 starts at -14, cutting both ends equally. Bottom alignment would start at -28 and cut
    // only the top.
    if (vAlign == TextVAlignment::Center) top = (h - textH) / 2;
    if (vAlign == TextVAlignment::Bottom) top = h - textH;
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const int lineTop = top + static_cast<int>(i) * lineSkip;
        // Lines wholly above or below the canvas are skipped before the cost of rendering them.
        if (lineTop >= h || lineTop + fontHeight <= 0) continue;
        int x = 0;
        if (hAlign == TextHAlignment::Center) x = (w - line.width) / 2;
        if (hAlign == TextHAlignment::Right) x = w - line.width;
        for (const Run& run : line.runs) {
            // A run that fails to render leaves a gap, since x still advances by its width. A
            // fallback font with ascent 18 beside a primary of 16 is drawn 2 pixels higher, which
            // lines up the baselines.
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), white)) {
                // Runs from another font share the line's baseline.
                blend(s, canvas, w, h, x, lineTop + ascent - TTF_FontAscent(run.font));
                SDL_FreeSurface(s);
            }
            x += run.width;
        }
    }
    auto image = makeRef<Image>();
    // The size is already set, so a failed image still reports the box.
    if (!image->initWithRawData(canvas.data(), w, h, true)) return result;
    result.image = image;
    return result;
}

}  // namespace engine

/*
 * Turns a character into a cropped RGBA picture by building coverage masks and compositing them.
 * The constructor opens two handles on one font and fixes the gradient's span from all the
 * requested characters. paint() then asks renderMask() for a plain and, if wanted, an outlined
 * mask, sets both on one canvas, derives the shadow from their union and layers the three with
 * over(). Colours are premultiplied while they are mixed and go back to straight alpha at the end.
 * Callers check ok() first, since the measuring and drawing methods use the fonts without testing
 * them.
 */
#include "GlyphPainter.h"

#include <algorithm>
#include <cmath>

namespace bmfont {

namespace {

/// Premultiplied colour for compositing.
struct Premul {
    double r = 0, g = 0, b = 0, a = 0;
};

/// src over dst, both premultiplied.
Premul over(const Premul& src, const Premul& dst) {
    // What src leaves uncovered lets dst through: with src.a = 0.25, three quarters of dst stays.
    const double k = 1.0 - src.a;
    return {src.r + dst.r * k, src.g + dst.g * k, src.b + dst.b * k, src.a + dst.a * k};
}

Premul tinted(const Rgba& c, double coverage) {
    const double a = c.a * coverage;
    return {c.r * a, c.g * a, c.b * a, a};
}

/// Separable Gaussian blur of a w × h single-channel image, in place. Edges read as empty.
void gaussianBlur(std::vector<double>& img, int w, int h, double sigma) {
    // A sigma of zero means no blur, and would divide by zero in the kernel.
    if (sigma <= 0) return;
    // Three deviations each way hold nearly all of the curve; sigma 2 gives radius 6 and 13
    // weights. paint() leaves at least the same reach as margin round the glyph.
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<double> kernel(2 * radius + 1);
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += kernel[i + radius] = std::exp(-(i * i) / (2 * sigma * sigma));
    // Weights that sum to 1 keep the inside of a solid area at its old coverage.
    for (double& k : kernel) k /= sum;
    // The first pass needs its own buffer: a pixel overwritten in place would be read again,
    // already blurred, by its neighbours.
    std::vector<double> tmp(img.size(), 0.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double acc = 0;
            for (int i = -radius; i <= radius; ++i) {
                const int xx = x + i;
                if (xx >= 0 && xx < w) acc += img[y * w + xx] * kernel[i + radius];
            }
            tmp[y * w + x] = acc;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double acc = 0;
            for (int i = -radius; i <= radius; ++i) {
                const int yy = y + i;
                if (yy >= 0 && yy < h) acc += tmp[yy * w + x] * kernel[i + radius];
            }
            img[y * w + x] = acc;
        }
}

// The clamp keeps values outside 0..1 from wrapping in the byte; 0.5 gives 127.5, which rounds to
// 128.
uint8_t toByte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

}  // namespace

// Keeps a reference to options, so that object must outlive the painter.
GlyphPainter::GlyphPainter(const Options& options) : options_(options) {
    plain_ = TTF_OpenFont(options.fontFile.c_str(), options.size);
    // The outline width is a setting of the font handle, so plain and outlined glyphs each get
    // their own.
    outlined_ = TTF_OpenFont(options.fontFile.c_str(), options.size);
    if (!plain_ || !outlined_) {
        error_ = "cannot open " + options.fontFile + ": " + TTF_GetError();
        return;
    }
    TTF_SetFontOutline(outlined_, options.outline);
    // The gradient runs from the top of the tallest character asked for down to the baseline, so
    // every glyph of a string shades alike whatever its own height.
    int tallest = 0;
    for (char32_t c : options.chars) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(plain_, c, &minx, &maxx, &miny, &maxy, &advance) == 0) tallest = std::max(tallest, maxy);
    }
    gradientBottom_ = TTF_FontAscent(plain_);
    // At least one pixel of height keeps fillAt() from dividing by zero when no character rises
    // above the baseline. With an ascent of 40 and a tallest of 30, the gradient runs from 10 to
    // 40.
    gradientTop_ = gradientBottom_ - std::max(tallest, 1);
}

GlyphPainter::~GlyphPainter() {
    if (plain_) TTF_CloseFont(plain_);
    if (outlined_) TTF_CloseFont(outlined_);
}

int GlyphPainter::lineHeight() const { return TTF_FontHeight(plain_) + 2 * options_.outline; }

int GlyphPainter::base() const { return TTF_FontAscent(plain_) + options_.outline; }

std::string GlyphPainter::familyName() const {
    const char* family = TTF_FontFaceFamilyName(plain_);
    const char* style = TTF_FontFaceStyleName(plain_);
    std::string name = family ? family : "";
    if (style && *style && std::string(style) != "Regular") name += std::string(name.empty() ? "" : " ") + style;
    return name;
}

bool GlyphPainter::hasGlyph(char32_t c) const { return TTF_GlyphIsProvided32(plain_, c) != 0; }

bool GlyphPainter::renderMask(TTF_Font* font, char32_t c, std::vector<double>& alpha, int& w, int& h) {
    // Drawn in opaque white, the glyph's alpha is its coverage alone.
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        error_ = std::string("cannot render U+") + std::to_string(static_cast<unsigned>(c)) + ": " + TTF_GetError();
        return false;
    }
    // RGBA32 fixes the byte order in memory as R, G, B, A on every platform, so byte 3 below is
    // alpha.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface) {
        error_ = std::string("cannot convert a glyph surface: ") + SDL_GetError();
        return false;
    }
    w = surface->w;
    h = surface->h;
    alpha.assign(static_cast<size_t>(w) * h, 0.0);
    SDL_LockSurface(surface);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < w; ++x) alpha[y * w + x] = row[x * 4 + 3] / 255.0;
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return true;
}

Rgba GlyphPainter::fillAt(double lineY) const {
    const std::vector<GradientStop>& stops = options_.fill;
    // Places outside the gradient take an end colour: with a span from 10 to 40, line y 25 gives t
    // = 0.5, while a descender at 46 gives 1.2 and so the last stop.
    const double t = (lineY - gradientTop_) / (gradientBottom_ - gradientTop_);
    if (t <= stops.front().at) return stops.front().color;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            const GradientStop& a = stops[i - 1];
            const GradientStop& b = stops[i];
            const double k = b.at > a.at ? (t - a.at) / (b.at - a.at) : 1.0;
            return {a.color.r + (b.color.r - a.color.r) * k, a.color.g + (b.color.g - a.color.g) * k,
                    a.color.b + (b.color.b - a.color.b) * k, a.color.a + (b.color.a - a.color.a) * k};
        }
    }
    return stops.back().color;
}

bool GlyphPainter::paint(char32_t c, GlyphPicture& out) {
    out = GlyphPicture{};
    out.id = c;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(plain_, c, &minx, &maxx, &miny, &maxy, &advance) != 0) {
        error_ = std::string("no metrics for U+") + std::to_string(static_cast<unsigned>(c));
        return false;
    }
    out.advance = advance + options_.spacing;

    std::vector<double> fill, ring;
    int fw = 0, fh = 0, rw = 0, rh = 0;
    if (!renderMask(plain_, c, fill, fw, fh)) return false;
    const int o = options_.outline;
    if (o > 0 && !renderMask(outlined_, c, ring, rw, rh)) return false;

    // The canvas holds the outlined glyph with room round it for the shadow. SDL_ttf draws an
    // outlined glyph o pixels further right and down than the plain one (its surface grows by
    // 2·o), so the plain glyph goes in at (o, o) of the outlined one.
    const int sdx = static_cast<int>(std::lround(options_.shadowDx));
    const int sdy = static_cast<int>(std::lround(options_.shadowDy));
    // Room for the blur's radius plus the larger shift: blur 2 with shift (3, -5) gives 6 + 5 + 1
    // = 12.
    const int m = options_.shadow ? static_cast<int>(std::ceil(3 * options_.shadowBlur)) + std::max(std::abs(sdx), std::abs(sdy)) + 1 : 1;
    const int W = std::max(fw + 2 * o, rw) + 2 * m;
    const int H = std::max(fh + 2 * o, rh) + 2 * m;
    std::vector<double> fillA(static_cast<size_t>(W) * H, 0.0), ringA(fillA.size(), 0.0);
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) fillA[(y + m + o) * W + x + m + o] = fill[y * fw + x];
    for (int y = 0; y < rh; ++y)
        for (int x = 0; x < rw; ++x) ringA[(y + m) * W + x + m] = ring[y * rw + x];

    std::vector<double> shadowA;
    if (options_.shadow) {
        shadowA.assign(fillA.size(), 0.0);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // Each shadow pixel looks back by the shift to the glyph and takes the stronger of
                // fill and outline there.
                const int sx = x - sdx, sy = y - sdy;
                if (sx < 0 || sy < 0 || sx >= W || sy >= H) continue;
                shadowA[y * W + x] = std::max(fillA[sy * W + sx], ringA[sy * W + sx]);
            }
        gaussianBlur(shadowA, W, H, options_.shadowBlur);
    }

    std::vector<uint8_t> canvas(static_cast<size_t>(W) * H * 4, 0);
    int x0 = W, y0 = H, x1 = -1, y1 = -1;
    for (int y = 0; y < H; ++y) {
        const Rgba fillColor = fillAt(y - m - o + 0.5);  // y of the pixel's centre on the plain font's line
        for (int x = 0; x < W; ++x) {
            const size_t i = static_cast<size_t>(y) * W + x;
            Premul px;
            if (options_.shadow) px = tinted(options_.shadowColor, shadowA[i] * options_.shadowOpacity);
            if (o > 0) px = over(tinted(options_.outlineColor, ringA[i]), px);
            px = over(tinted(fillColor, fillA[i]), px);
            const uint8_t a = toByte(px.a);
            if (a == 0) continue;  // fully clear pixels stay (0, 0, 0, 0)
            uint8_t* p = &canvas[i * 4];
            // The picture holds straight alpha, so the premultiplied channels are divided by it;
            // the test above has ruled out a zero.
            p[0] = toByte(px.r / px.a);
            p[1] = toByte(px.g / px.a);
            p[2] = toByte(px.b / px.a);
            p[3] = a;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return true;  // nothing visible (a space): an empty picture that only advances

    out.width = x1 - x0 + 1;
    out.height = y1 - y0 + 1;
    // Canvas column m is x = 0 of the outlined glyph, so a shadow reaching left can make the
    // offset negative: m = 12 and x0 = 9 give -3.
    out.offsetX = x0 - m;
    out.offsetY = y0 - m;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        std::copy_n(&canvas[((y + y0) * static_cast<size_t>(W) + x0) * 4], out.width * 4, &out.rgba[y * out.width * 4]);
    return true;
}

}  // namespace bmfont

#include "fyx/shader/FyxGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/textures/Image.h"

using engine::Color4B;
using engine::Image;

namespace {

bool hasPixels(const Image* image, const char* function) {
    if (image && !image->isEmpty()) return true;
    engine::log(engine::LogLevel::Warning, "FyxUtils", "%s: %s", function, "no image");
    return false;
}

const uint8_t* pixelAt(const Image& image, int x, int y) {
    return image.getData() + (static_cast<size_t>(x) + static_cast<size_t>(y) * image.getWidth()) * 4;
}

uint8_t* pixelAt(Image& image, int x, int y) {
    return image.getData() + (static_cast<size_t>(x) + static_cast<size_t>(y) * image.getWidth()) * 4;
}

Color4B colorAt(const Image& image, int x, int y) {
    const uint8_t* p = pixelAt(image, x, y);
    return Color4B{p[0], p[1], p[2], p[3]};
}

void store(Image& image, int x, int y, Color4B c) {
    uint8_t* p = pixelAt(image, x, y);
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

/// A coordinate given as a float, cut to a whole pixel and clamped into 0..size − 1 (NaN is 0).
int cutInto(float v, int size) {
    if (!(v >= 0.f)) return 0;
    if (v >= static_cast<float>(size - 1)) return size - 1;
    return static_cast<int>(v);
}

}  // namespace

// --- One pixel -----------------------------------------------------------------------------------

bool FyxGraphics::getPointColor(const Image* image, int x, int y, Color4B& color) {
    if (!hasPixels(image, "FyxGraphics::getPointColor")) {
        color = Color4B{0, 0, 0, 0};
        return false;
    }
    // Touch coordinates reach here unchecked; the nearest pixel of the picture answers.
    x = std::clamp(x, 0, image->getWidth() - 1);
    y = std::clamp(y, 0, image->getHeight() - 1);
    color = colorAt(*image, x, y);
    return true;
}

bool FyxGraphics::setPointColor(Image* image, int x, int y, Color4B color) {
    if (!hasPixels(image, "FyxGraphics::setPointColor")) return false;
    if (x < 0 || y < 0 || x >= image->getWidth() || y >= image->getHeight()) return false;
    store(*image, x, y, color);
    return true;
}

bool FyxGraphics::getImagePointColor(const Image* image, int x, int y, Color4B& color) {
    return getPointColor(image, x, y, color);
}

bool FyxGraphics::setImagePointColor(Image* image, int x, int y, Color4B color) {
    return setPointColor(image, x, y, color);
}

uint32_t FyxGraphics::getImagePointColor(const Image* image, int x, int y) {
    Color4B c;
    if (!getPointColor(image, x, y, c)) return 0;
    const uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
    uint32_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

bool FyxGraphics::colorMatches(Color4B color, const ColorList& list, int tolerance) {
    for (const Color4B& e : list) {
        const int d = std::abs(color.r - e.r) + std::abs(color.g - e.g) + std::abs(color.b - e.b) +
                      std::abs(color.a - e.a);
        if (d <= tolerance) return true;
    }
    return false;
}

// --- Flood fill ----------------------------------------------------------------------------------

void FyxGraphics::fillColor(Image* image, engine::Vec2 point, Color4B fill, const ColorList& borders,
                            int tolerance) {
    if (!hasPixels(image, "FyxGraphics::fillColor")) return;
    const int height = image->getHeight();
    std::vector<Seed> stack;
    stack.push_back(Seed{cutInto(point.x, image->getWidth()), cutInto(point.y, height)});
    // Ends: seeds are pushed only beside pixels that are still fillable, a pixel once filled
    // never becomes fillable again, and the seed on top of the stack after a push always fills
    // the run it was pushed for.
    while (!stack.empty()) {
        const Seed seed = stack.back();
        stack.pop_back();
        const int left = fillLine(image, seed.x, seed.y, fill, borders, tolerance, true);
        const int right = fillLine(image, seed.x, seed.y, fill, borders, tolerance, false);
        const int xLeft = seed.x - left;
        const int xRight = seed.x + right - 1;
        if (xLeft > xRight) continue;  // the seed was a border pixel with a border on its left
        if (seed.y > 0) searchNewSeed(image, stack, xLeft, xRight, seed.y - 1, fill, borders, tolerance);
        if (seed.y < height - 1) searchNewSeed(image, stack, xLeft, xRight, seed.y + 1, fill, borders, tolerance);
    }
}

void FyxGraphics::fillColor(Image* image, engine::Vec2 point, Color4B fill, Color4B border, int tolerance) {
    fillColor(image, point, fill, ColorList{border}, tolerance);
}

int FyxGraphics::fillLine(Image* image, int x, int y, Color4B fill, const ColorList& borders, int tolerance,
                          bool leftwards) {
    if (!hasPixels(image, "FyxGraphics::fillLine")) return 0;
    const int width = image->getWidth();
    if (x < 0 || y < 0 || x >= width || y >= image->getHeight()) return 0;
    const int step = leftwards ? -1 : 1;
    int filled = 0;
    for (int cx = leftwards ? x - 1 : x; cx >= 0 && cx < width; cx += step) {
        if (colorMatches(colorAt(*image, cx, y), borders, tolerance)) break;
        store(*image, cx, y, fill);
        ++filled;
    }
    return filled;
}

void FyxGraphics::searchNewSeed(Image* image, std::vector<Seed>& stack, int xLeft, int xRight, int y, Color4B fill,
                                const ColorList& borders, int tolerance) {
    if (!hasPixels(image, "FyxGraphics::searchNewSeed")) return;
    if (y < 0 || y >= image->getHeight()) return;
    xLeft = std::max(xLeft, 0);
    xRight = std::min(xRight, image->getWidth() - 1);
    auto fillable = [&](int x) {
        const Color4B c = colorAt(*image, x, y);
        return !(c == fill) && !colorMatches(c, borders, tolerance);
    };
    int x = xLeft;
    while (x <= xRight) {
        const int runStart = x;
        while (x <= xRight && fillable(x)) ++x;
        // A run that ends inside the span is seeded at the pixel after it (filling leftwards
        // from there covers the run); one that reaches xRight at its last pixel, so the fill
        // also runs on to the right beyond the span.
        if (x > runStart) stack.push_back(Seed{std::min(x, xRight), y});
        while (x <= xRight && !fillable(x)) ++x;
    }
}

// --- Alpha ---------------------------------------------------------------------------------------

void FyxGraphics::blendAlpha(Image* image) {
    if (!hasPixels(image, "FyxGraphics::blendAlpha")) return;
    uint8_t* p = image->getData();
    for (size_t i = 0, n = image->getDataLength(); i < n; i += 4) {
        const unsigned a = p[i + 3];
        for (size_t c = 0; c < 3; ++c) p[i + c] = static_cast<uint8_t>(p[i + c] * a / 255u);
    }
}

void FyxGraphics::unblendAlpha(Image* image) {
    if (!hasPixels(image, "FyxGraphics::unblendAlpha")) return;
    uint8_t* p = image->getData();
    for (size_t i = 0, n = image->getDataLength(); i < n; i += 4) {
        const unsigned a = p[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            // Nothing to divide by under alpha 0: a transparent pixel has no colour. A channel
            // above its alpha (not premultiplied data) saturates instead of wrapping.
            p[i + c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, p[i + c] * 255u / a));
        }
    }
}

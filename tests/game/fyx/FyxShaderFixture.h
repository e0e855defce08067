#pragma once
/// @file FyxShaderFixture.h
/// The fixture of the mask-shader sprite suites: a Stage drawing headless into a 64 × 48 frame
/// whose design canvas is the same size (one point is one pixel), solid-colour textures with
/// crisp sampling, and reference versions of the blend formulas computed here in doubles, so
/// the expected pixels do not come from the code under test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"
#include "support/Stage.h"

namespace fyxshadertest {

/// A colour in 0..1.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

inline Rgba toRgba(engine::Color4B c) { return {c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0}; }

inline engine::Color4B toBytes(Rgba c) {
    auto byte = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

struct Hsl {
    double h = 0, s = 0, l = 0;
};

/// RGB to HSL: lightness (max + min) / 2; grey has hue and saturation 0; hue by the six-sector
/// rule from the maximum channel (red, then green, then blue), wrapped into 0..1.
inline Hsl toHsl(Rgba c) {
    const double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    Hsl out;
    out.l = (mx + mn) / 2;
    if (mx == mn) return out;
    const double d = mx - mn;
    out.s = out.l < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    double h;
    if (mx == c.r) h = (c.g - c.b) / d;
    else if (mx == c.g) h = 2 + (c.b - c.r) / d;
    else h = 4 + (c.r - c.g) / d;
    h /= 6;
    out.h = h < 0 ? h + 1 : h;
    return out;
}

inline double hueChannel(double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

/// HSL back to RGB by the two-factor rule (alpha left at 1).
inline Rgba fromHsl(Hsl x) {
    if (x.s == 0) return {x.l, x.l, x.l, 1};
    const double q = x.l < 0.5 ? x.l * (1 + x.s) : x.l + x.s - x.l * x.s;
    const double p = 2 * x.l - q;
    return {hueChannel(p, q, x.h + 1.0 / 3), hueChannel(p, q, x.h), hueChannel(p, q, x.h - 1.0 / 3), 1};
}

inline Rgba times(Rgba a, Rgba b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

/// True when every channel (alpha too unless ignoreAlpha) is within tolerance.
inline ::testing::AssertionResult near(engine::Color4B got, engine::Color4B want, int tolerance = 2,
                                       bool ignoreAlpha = false) {
    auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || (!ignoreAlpha && off(got.a, want.a))) {
        return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                             << ", " << int(got.a) << "), want (" << int(want.r) << ", "
                                             << int(want.g) << ", " << int(want.b) << ", " << int(want.a) << ")";
    }
    return ::testing::AssertionSuccess();
}

/// A w × h image filled by f(x, y) (rows from the top), stored as given.
inline engine::Ref<engine::Image> makeImage(int w, int h, const std::function<engine::Color4B(int, int)>& f,
                                            bool premultiplied = true) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const engine::Color4B c = f(x, y);
            uint8_t* p = &px[static_cast<size_t>((x + y * w) * 4)];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    auto image = engine::makeRef<engine::Image>();
    EXPECT_TRUE(image->initWithRawData(px.data(), w, h, premultiplied));
    return image;
}

/// An autoreleased texture of image with nearest sampling, so every texel reads exactly.
inline engine::Texture2D* textureOf(engine::Image* image) {
    engine::Texture2D* t = engine::Texture2D::createWithImage(image);
    t->setAliasTexParameters();
    return t;
}

inline engine::Texture2D* solid(engine::Color4B c, int w = 4, int h = 4) {
    return textureOf(makeImage(w, h, [c](int, int) { return c; }).get());
}

class FyxShaderTest : public ::testing::Test {
protected:
    FyxShaderTest() : stage(engine::Size(64, 48)) {
        view()->setDesignResolutionSize(64, 48);
        view()->setFrameSize(64, 48);
    }

    void SetUp() override {
        ASSERT_TRUE(stage.enableRendering()) << "no headless GL context";
        scene = engine::Scene::create();
        stage.run(scene);
    }

    static engine::View* view() { return engine::Director::getInstance()->getView(); }
    engine::Renderer* renderer() { return stage.renderer(); }

    /// Puts s (anchored bottom-left) at cell i of a grid of 8-point cells, 7 to a row.
    template <class S>
    S* place(S* s, int i) {
        s->setAnchorPoint(engine::Vec2(0, 0));
        s->setPosition(cell(i));
        scene->addChild(s);
        return s;
    }
    static engine::Vec2 cell(int i) { return engine::Vec2(float(1 + 8 * (i % 7)), float(1 + 8 * (i / 7))); }

    /// The screen now.
    engine::Ref<engine::Image> shot() {
        engine::Ref<engine::Image> image = stage.screenshotPixels();
        EXPECT_TRUE(image);
        return image;
    }
    /// The pixel at (x, y) from the bottom-left, as design points count.
    static engine::Color4B at(const engine::Image& image, engine::Vec2 p) {
        return image.getPixel(int(p.x), image.getHeight() - 1 - int(p.y));
    }
    /// The middle of cell i's 4 × 4 sprite.
    static engine::Color4B atCell(const engine::Image& image, int i) { return at(image, cell(i) + engine::Vec2(2, 2)); }

    test::Stage stage;
    engine::Scene* scene = nullptr;
};

}  // namespace fyxshadertest

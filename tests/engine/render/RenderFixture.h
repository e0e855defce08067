#pragma once
// Shared set-up for the pixel tests: a Stage drawing headless into a tiny frame whose design
// canvas is the same size, so one design point is one pixel and expected pixels are easy to
// read. Textures are made from images built here; pixels are read back from the screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GLSurface.h"
#include "engine/render/Renderer.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"
#include "support/Pixels.h"
#include "support/Stage.h"

namespace test {


/// The pixel at (x, y) counted from the bottom-left, as GL and design points count.
inline engine::Color4B pixelAt(const engine::Image& image, int x, int y) {
    return image.getPixel(x, image.getHeight() - 1 - y);
}

/// An image filled by f(x, y) (y from the top), premultiplied or not.
template <class F>
engine::Ref<engine::Image> makeImage(int w, int h, F f, bool premultiplied = true) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const engine::Color4B c = f(x, y);
            uint8_t* p = &px[static_cast<size_t>((x + y * w) * 4)];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    auto image = engine::makeRef<engine::Image>();
    image->initWithRawData(px.data(), w, h, premultiplied);
    return image;
}

inline engine::Texture2D* textureOf(engine::Image* image) {
    engine::Texture2D* t = engine::Texture2D::createWithImage(image);
    t->setAliasTexParameters();  // crisp texels, so edges are exact
    return t;
}

inline engine::Texture2D* solidTexture(engine::Color4B c, int w = 4, int h = 4) {
    return textureOf(makeImage(w, h, [c](int, int) { return c; }).get());
}

/// size × size in four quadrants: top-left red, top-right green, bottom-left blue, bottom-right white.
inline engine::Texture2D* quadrantTexture(int size = 8) {
    const int half = size / 2;
    return textureOf(makeImage(size, size, [half](int x, int y) {
                         if (y < half) return x < half ? kRed : kGreen;
                         return x < half ? kBlue : kWhite;
                     }).get());
}

/// Catches log lines while alive.
class LogCapture {
public:
    LogCapture() {
        previous_ = engine::setLogSink([this](engine::LogLevel, const std::string& tag, const std::string& m) {
            lines.push_back(tag + ": " + m);
        });
    }
    ~LogCapture() { engine::setLogSink(previous_); }
    bool contains(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    engine::LogSink previous_;
};

/// A running scene on a frame of `frame` pixels whose design canvas is `design` points
/// (the same by default: one point per pixel), with rendering on.
class RenderFixture : public ::testing::Test {
protected:
    explicit RenderFixture(engine::Size frame = engine::Size(64, 48), engine::Size design = engine::Size(0, 0))
        : stage(frame) {
        if (design.width <= 0) design = frame;
        view()->setDesignResolutionSize(design.width, design.height);
        view()->setFrameSize(frame.width, frame.height);
    }

    void SetUp() override {
        ASSERT_TRUE(stage.enableRendering()) << "no headless GL context";
        scene = engine::Scene::create();
        stage.run(scene);
    }

    static engine::View* view() { return engine::Director::getInstance()->getView(); }
    engine::Renderer* renderer() { return stage.renderer(); }

    /// A sprite of texture added to the scene with anchor and position.
    engine::Sprite* addSprite(engine::Texture2D* texture, engine::Vec2 anchor, engine::Vec2 position, int z = 0) {
        engine::Sprite* s = engine::Sprite::createWithTexture(texture);
        s->setAnchorPoint(anchor);
        s->setPosition(position);
        scene->addChild(s, z);
        return s;
    }

    /// The screen now.
    engine::Ref<engine::Image> shot() {
        engine::Ref<engine::Image> image = stage.screenshotPixels();
        EXPECT_TRUE(image);
        return image;
    }

    /// The screen as last drawn, without drawing again.
    engine::Ref<engine::Image> screenAsDrawn() {
        engine::Renderer* r = renderer();
        const engine::Size f = view()->getFrameSize();
        return engine::Ref<engine::Image>(
            r->readPixels(r->getSurface()->framebuffer(), 0, 0, int(f.width), int(f.height)));
    }

    Stage stage;
    engine::Scene* scene = nullptr;
};

}  // namespace test

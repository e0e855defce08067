// Labels on screen: text drawn through the renderer in the node's colour and opacity, read
// back pixel by pixel from the headless GL screen.

#include "../render/RenderFixture.h"
#include "LabelFixture.h"
#include "engine/labels/LabelBMFont.h"
#include "engine/labels/LabelTTF.h"
#include "engine/labels/TextFieldTTF.h"

namespace labeltest {
namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Vec2;

/// Pixels of the screen whose colour is the tint's hue: counted as strong ones, and any pixel
/// of another hue reported (edges are the tint scaled by coverage over black).
struct Hue {
    int strong = 0;
    int foreign = 0;
};

Hue hueOf(const engine::Image& img, Color3B tint) {
    Hue h;
    for (int y = 0; y < img.getHeight(); ++y)
        for (int x = 0; x < img.getWidth(); ++x) {
            const Color4B p = img.getPixel(x, y);
            const int m = std::max({p.r, p.g, p.b});
            if (m == 0) continue;
            // The pixel must be tint × k for one k: compare each channel against the scaled tint.
            const int tm = std::max({tint.r, tint.g, tint.b});
            const float k = float(m) / float(tm);
            const bool same = std::abs(p.r - tint.r * k) <= 3 && std::abs(p.g - tint.g * k) <= 3 &&
                              std::abs(p.b - tint.b * k) <= 3;
            if (!same) ++h.foreign;
            else if (k > 0.9f) ++h.strong;
        }
    return h;
}

class LabelDrawTest : public test::RenderFixture {
protected:
    LabelDrawTest() : RenderFixture(engine::Size(96, 64)) {}
    void SetUp() override {
        savedPaths_ = engine::FileUtils::shared().getSearchPaths();
        engine::FileUtils::shared().setSearchPaths({assetsFolder(), fixturesFolder()});
        engine::BMFontCache::shared().clear();
        RenderFixture::SetUp();
    }
    void TearDown() override {
        engine::BMFontCache::shared().clear();
        engine::FileUtils::shared().setSearchPaths(savedPaths_);
    }
    std::vector<std::string> savedPaths_;
};

TEST_F(LabelDrawTest, TTFLabelDrawsItsTextInItsColour) {
    engine::LabelTTF* l = engine::LabelTTF::create("W8", "Arial", 30);
    l->setColor(Color3B{255, 0, 0});
    l->setPosition(Vec2(48, 32));
    scene->addChild(l);
    Hue red = hueOf(*shot(), Color3B{255, 0, 0});
    EXPECT_GT(red.strong, 40);
    EXPECT_EQ(red.foreign, 0);

    // A colour change shows without a new picture; opacity 0 hides the text.
    l->setColor(Color3B{0, 0, 255});
    EXPECT_GT(hueOf(*shot(), Color3B{0, 0, 255}).strong, 40);
    l->setOpacity(0);
    EXPECT_EQ(hueOf(*shot(), Color3B{0, 0, 255}).strong, 0);
}

TEST_F(LabelDrawTest, BitmapLabelDrawsItsGlyphsInItsColour) {
    engine::LabelBMFont* l = engine::LabelBMFont::create("80", "digits.fnt");
    ASSERT_NE(l->getTexture(), nullptr);
    l->setColor(Color3B{255, 0, 0});
    l->setPosition(Vec2(48, 32));
    scene->addChild(l);
    engine::Ref<engine::Image> img = shot();
    Hue red = hueOf(*img, Color3B{255, 0, 0});
    EXPECT_GT(red.strong, 40);
    EXPECT_EQ(red.foreign, 0);
    // The ink stays inside the label's box (centred: 28 × 30 around (48, 32)).
    for (int y = 0; y < img->getHeight(); ++y)
        for (int x = 0; x < img->getWidth(); ++x)
            if (test::pixelAt(*img, x, y).r > 0) {
                ASSERT_GE(x, 48 - 14);
                ASSERT_LT(x, 48 + 14);
                ASSERT_GE(y, 32 - 15);
                ASSERT_LT(y, 32 + 15);
            }
    l->setOpacity(0);
    EXPECT_EQ(hueOf(*shot(), Color3B{255, 0, 0}).strong, 0);
}

TEST_F(LabelDrawTest, TextFieldDrawsItsPlaceholderInThePlaceholderColour) {
    engine::TextFieldTTF* f = engine::TextFieldTTF::create("abc", "Arial", 30);
    f->setColor(Color3B{255, 0, 0});
    f->setPlaceholderColor(Color3B{0, 255, 0});
    f->setPosition(Vec2(48, 32));
    scene->addChild(f);
    Hue green = hueOf(*shot(), Color3B{0, 255, 0});
    EXPECT_GT(green.strong, 20);
    EXPECT_EQ(green.foreign, 0);
    EXPECT_EQ(f->getColor(), (Color3B{255, 0, 0}));

    ASSERT_TRUE(f->attachWithIME());
    stage.type("abc");
    Hue red = hueOf(*shot(), Color3B{255, 0, 0});
    EXPECT_GT(red.strong, 20);
    EXPECT_EQ(red.foreign, 0);
}

}  // namespace
}  // namespace labeltest

// TTF labels: exact text round trips, sizes that follow text and font size, the layout box and
// its alignments read from the label's own pixels, wrapping, glyph fallback, re-rendering only
// on change, and fonts that are missing or broken.

#include "engine/labels/LabelTTF.h"

#include <cmath>
#include <string>

#include "LabelFixture.h"
#include "engine/labels/FontCache.h"
#include "engine/labels/FontRegistry.h"
#include "engine/labels/Utf8.h"

namespace labeltest {
namespace {

using engine::LabelTTF;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;

class LabelTTFTest : public LabelFixture {
protected:
    /// The font height of the default face at size (what an empty label is tall).
    static int fontHeight(int size) {
        TTF_Font* f = engine::FontCache::shared().font(engine::FontRegistry::shared().defaultFontPath(), size);
        return f ? TTF_FontHeight(f) : -1;
    }
};

TEST_F(LabelTTFTest, StringRoundTripsByteForByte) {
    const std::string cases[] = {
        "",
        "0",
        "120",
        "03:59",
        "Ünïcödé ✓ 名前 😀",
        "two\nlines\n",
        "  padded  ",
        std::string("nul\0inside", 10),
        "\xff\xfe broken \xc3",  // malformed UTF-8 is kept, not repaired
        std::string(3000, '9'),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(testing::Message() << "text of " << text.size() << " bytes");
        LabelTTF* made = LabelTTF::create(text, "Arial", 20);
        EXPECT_EQ(made->getString(), text);
        LabelTTF* set = LabelTTF::create("before", "Thonburi", 35);
        set->setString(text);
        EXPECT_EQ(set->getString(), text);
        EXPECT_EQ(set->getString().size(), text.size());
    }
}

TEST_F(LabelTTFTest, ContentSizeFollowsTextAndFontSize) {
    auto size = [](const std::string& text, float fontSize) {
        return LabelTTF::create(text, "Arial", fontSize)->getContentSize();
    };
    EXPECT_GT(size("1", 20).width, 0.f);
    EXPECT_LT(size("1", 20).width, size("11", 20).width);
    EXPECT_LT(size("11", 20).width, size("111", 20).width);
    EXPECT_EQ(size("1", 20).height, size("111", 20).height);
    EXPECT_LT(size("Score", 20).width, size("Score", 40).width);
    EXPECT_LT(size("Score", 20).height, size("Score", 40).height);
    EXPECT_EQ(size("Score", 20).height, float(fontHeight(20)));
    EXPECT_GT(size("a\nb", 20).height, size("a", 20).height);
    EXPECT_GT(size("a\nb\nc", 20).height, size("a\nb", 20).height);

    // The picture is the content size, in premultiplied white.
    LabelTTF* l = LabelTTF::create("Hi!", "Arial", 30);
    ASSERT_NE(l->getImage(), nullptr);
    EXPECT_EQ(float(l->getImage()->getWidth()), l->getContentSize().width);
    EXPECT_EQ(float(l->getImage()->getHeight()), l->getContentSize().height);
    EXPECT_TRUE(l->getImage()->hasPremultipliedAlpha());
    ASSERT_NE(l->getTexture(), nullptr);
    EXPECT_EQ(l->getTexture()->getPixelsWide(), l->getImage()->getWidth());
    const Ink ink = inkOf(l->getImage());
    ASSERT_FALSE(ink.empty());
    for (int y = ink.y0; y <= ink.y1; ++y)
        for (int x = ink.x0; x <= ink.x1; ++x) {
            const engine::Color4B p = l->getImage()->getPixel(x, y);
            ASSERT_TRUE(p.r == p.a && p.g == p.a && p.b == p.a) << "not white at " << x << "," << y;
        }
}

TEST_F(LabelTTFTest, EmptyTextHasNoPictureButAHeight) {
    LabelTTF* plain = LabelTTF::create("", "Arial", 20);
    EXPECT_EQ(plain->getTexture(), nullptr);
    EXPECT_EQ(plain->getImage(), nullptr);
    EXPECT_EQ(plain->getContentSize(), Size(0, float(fontHeight(20))));

    LabelTTF* boxed = LabelTTF::create("", "Arial", 20, Size(210, 80), TextHAlignment::Left, TextVAlignment::Center);
    EXPECT_EQ(boxed->getContentSize(), Size(210, 80));
    LabelTTF* widthOnly = LabelTTF::create("", "Arial", 20, Size(210, 0), TextHAlignment::Left);
    EXPECT_EQ(widthOnly->getContentSize(), Size(210, float(fontHeight(20))));

    // Emptied later, the picture goes too.
    LabelTTF* l = LabelTTF::create("x", "Arial", 20);
    ASSERT_NE(l->getTexture(), nullptr);
    l->setString("");
    EXPECT_EQ(l->getTexture(), nullptr);
    EXPECT_EQ(l->getContentSize(), Size(0, float(fontHeight(20))));
}

TEST_F(LabelTTFTest, AlignmentsPlaceTheInkInTheBox) {
    const Size box(210, 80);
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float xMin, xMax, yMin, yMax;  // where the ink's centre must be, as fractions of the box
    } cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, 0.f, 0.33f, 0.f, 0.4f},
        {TextHAlignment::Center, TextVAlignment::Center, 0.4f, 0.6f, 0.35f, 0.65f},
        {TextHAlignment::Right, TextVAlignment::Bottom, 0.67f, 1.f, 0.6f, 1.f},
        {TextHAlignment::Left, TextVAlignment::Center, 0.f, 0.33f, 0.35f, 0.65f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << int(c.h) << " v " << int(c.v));
        LabelTTF* l = LabelTTF::create("Ann", "Thonburi", 24, box, c.h, c.v);
        EXPECT_EQ(l->getContentSize(), box);
        const Ink ink = inkOf(l->getImage());
        ASSERT_FALSE(ink.empty());
        const float cx = (ink.x0 + ink.x1) / 2.f / box.width, cy = (ink.y0 + ink.y1) / 2.f / box.height;
        EXPECT_GE(cx, c.xMin);
        EXPECT_LE(cx, c.xMax);
        EXPECT_GE(cy, c.yMin);  // rows from the top
        EXPECT_LE(cy, c.yMax);
        if (c.h == TextHAlignment::Left) {
            EXPECT_LE(ink.x0, 3);
        }
        if (c.h == TextHAlignment::Right) {
            EXPECT_GE(ink.x1, int(box.width) - 4);
        }
    }

    // Changing an alignment later moves the ink.
    LabelTTF* l = LabelTTF::create("Ann", "Arial", 24, box, TextHAlignment::Left, TextVAlignment::Top);
    const int leftX = inkOf(l->getImage()).x0;
    l->setHorizontalAlignment(TextHAlignment::Right);
    EXPECT_GT(inkOf(l->getImage()).x0, leftX + 100);
    const int topY = inkOf(l->getImage()).y0;
    l->setVerticalAlignment(TextVAlignment::Bottom);
    EXPECT_GT(inkOf(l->getImage()).y0, topY + 30);
}

TEST_F(LabelTTFTest, LinesWrapInsideTheBoxWidth) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    LabelTTF* one = LabelTTF::create(text, "Arial", 20);
    LabelTTF* wrapped = LabelTTF::create(text, "Arial", 20, Size(100, 0), TextHAlignment::Left);
    EXPECT_EQ(wrapped->getString(), text);
    EXPECT_EQ(wrapped->getContentSize().width, 100.f);
    const Ink ink = inkOf(wrapped->getImage());
    EXPECT_LT(ink.x1, 100);
    // Wider than three boxes on one line, it needs at least four lines.
    ASSERT_GT(one->getContentSize().width, 300.f);
    EXPECT_GE(wrapped->getContentSize().height, one->getContentSize().height * 3.5f);

    // A word wider than the box is broken between characters rather than overflowing.
    LabelTTF* longWord = LabelTTF::create("WWWWWWWWWWWW", "Arial", 20, Size(40, 0), TextHAlignment::Left);
    EXPECT_GT(longWord->getContentSize().height, one->getContentSize().height * 2.5f);
    EXPECT_LT(inkOf(longWord->getImage()).x1, 40);

    // An explicit height cuts the picture to the box.
    LabelTTF* cut = LabelTTF::create(text, "Arial", 20, Size(100, 30), TextHAlignment::Left, TextVAlignment::Top);
    EXPECT_EQ(cut->getImage()->getHeight(), 30);
}

TEST_F(LabelTTFTest, GlyphsTheFontLacksComeFromTheFallback) {
    // Quicksand has no arrows or Greek; DejaVu Sans draws them at its own advance.
    const int size = 30;
    TTF_Font* quicksand = engine::FontCache::shared().font(engine::FontRegistry::shared().defaultFontPath(), size);
    TTF_Font* dejavu = engine::FontCache::shared().font(engine::FontRegistry::shared().fallbackFontPath(), size);
    ASSERT_TRUE(quicksand && dejavu);
    const std::string text = "→Ω";
    ASSERT_FALSE(TTF_GlyphIsProvided32(quicksand, 0x2192));
    ASSERT_TRUE(TTF_GlyphIsProvided32(dejavu, 0x2192));
    int w = 0, h = 0;
    TTF_SizeUTF8(dejavu, text.c_str(), &w, &h);

    LabelTTF* l = LabelTTF::create(text, "Arial", size);
    EXPECT_EQ(l->getContentSize().width, float(w));
    EXPECT_FALSE(inkOf(l->getImage()).empty());

    // Mixed runs keep one baseline: the digits and the arrow share the line's height.
    LabelTTF* mixed = LabelTTF::create("1→2", "Arial", size);
    EXPECT_EQ(mixed->getContentSize().height, float(TTF_FontHeight(quicksand)));
}

TEST_F(LabelTTFTest, RendersAgainOnlyWhenThePictureChanges) {
    LabelTTF* l = LabelTTF::create("42", "Arial", 20);
    engine::Texture2D* first = l->getTexture();
    ASSERT_NE(first, nullptr);
    l->setColor(engine::Color3B{255, 0, 0});
    l->setOpacity(128);
    l->setString("42");
    l->setFontSize(20);
    l->setFontName("Arial");
    l->setDimensions(Size());
    l->setHorizontalAlignment(TextHAlignment::Left);
    EXPECT_EQ(l->getTexture(), first) << "nothing that shapes the picture changed";
    EXPECT_EQ(l->getColor(), (engine::Color3B{255, 0, 0}));

    l->setString("43");
    engine::Texture2D* second = l->getTexture();
    EXPECT_NE(second, first);
    l->setFontSize(30);
    EXPECT_NE(l->getTexture(), second);
    EXPECT_GT(l->getContentSize().height, float(fontHeight(20)));
}

TEST_F(LabelTTFTest, MissingOrBrokenFontFilesFallBackToTheDefault) {
    LabelTTF* missing = LabelTTF::create("7", "fonts/nope.ttf", 20);
    EXPECT_TRUE(logs.has({"fonts/nope.ttf"})) << logs.dump();
    EXPECT_NE(missing->getFontFile().find("Quicksand-Bold.ttf"), std::string::npos);
    EXPECT_GT(missing->getContentSize().width, 0.f);
    EXPECT_EQ(missing->getFontName(), "fonts/nope.ttf");

    // A file that is there but is no font: SDL_ttf refuses it and the default draws instead.
    enginetest::ScratchFolder scratch;
    const std::string broken = scratch.write("broken.ttf", "this is not a font");
    logs.clear();
    LabelTTF* l = LabelTTF::create("7", broken, 20);
    EXPECT_EQ(l->getFontFile(), broken);
    EXPECT_TRUE(logs.has({"broken.ttf"})) << logs.dump();
    EXPECT_EQ(l->getContentSize(), missing->getContentSize());
    EXPECT_FALSE(inkOf(l->getImage()).empty());
}

TEST_F(LabelTTFTest, WithNoFontAtAllTheLabelKeepsItsTextAndDrawsNothing) {
    engine::FileUtils::shared().setSearchPaths({fixturesFolder()});
    LabelTTF* l = LabelTTF::create("120", "Arial", 20);
    EXPECT_EQ(l->getString(), "120");
    EXPECT_EQ(l->getTexture(), nullptr);
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    l->setString("121");
    EXPECT_EQ(l->getString(), "121");
    EXPECT_TRUE(logs.has({"draws nothing"})) << logs.dump();

    // Once the fonts can be found, the next change draws.
    engine::FileUtils::shared().setSearchPaths({assetsFolder()});
    l->setString("122");
    EXPECT_NE(l->getTexture(), nullptr);
    EXPECT_GT(l->getContentSize().width, 0.f);
}

}  // namespace
}  // namespace labeltest

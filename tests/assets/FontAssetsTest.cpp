// The score font under assets/game/common/number/ (made by `tools/make-assets fonts` from
// art/fonts/score.toml), read as the game reads it: the descriptor parses, every character the
// score pop-ups, the combo and the comma-grouped totals use is there and drawn on the page, the
// page decodes at the size the descriptor declares, and labels lay out.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Ref.h"
#include "engine/labels/BMFontDescriptor.h"
#include "engine/labels/LabelBMFont.h"
#include "engine/textures/Image.h"
#include "support/Stage.h"

namespace {

using namespace engine;

const char* const kScoreFont = "game/common/number/score.fnt";
// "+120" pop-ups, "x3" combos, "12,340" totals, and the separators the game may show.
const char32_t kScoreChars[] = U"0123456789+*,-x:";

/// Pixels of the glyph's rectangle with full or near-full coverage.
int solidPixels(const Image& page, const BMFontDescriptor::Glyph& g) {
    int n = 0;
    for (int y = g.y; y < g.y + g.height; ++y)
        for (int x = g.x; x < g.x + g.width; ++x) n += page.getPixel(x, y).a > 200;
    return n;
}

TEST(FontAssets, ScoreFontHasItsGlyphsAndPage) {
    test::Stage stage;  // the game's assets on the search path
    Ref<BMFontDescriptor> font = BMFontDescriptor::loadFile(kScoreFont);
    ASSERT_NE(font, nullptr) << "the descriptor does not parse";
    EXPECT_GT(font->base(), 0);
    EXPECT_LE(font->base(), font->lineHeight());

    ASSERT_FALSE(font->pageImagePath().empty()) << "no page picture beside the descriptor";
    auto page = makeRef<Image>();
    ASSERT_TRUE(page->initWithFile(font->pageImagePath()));
    EXPECT_EQ(page->getWidth(), font->scaleW());
    EXPECT_EQ(page->getHeight(), font->scaleH());

    for (const char32_t* c = kScoreChars; *c; ++c) {
        SCOPED_TRACE(std::string("character '") + static_cast<char>(*c) + "'");
        const BMFontDescriptor::Glyph* g = font->glyph(*c);
        if (!g) {
            ADD_FAILURE() << "missing from the font";
            continue;
        }
        EXPECT_GT(g->xAdvance, 0);
        EXPECT_LE(g->yOffset + g->height, font->lineHeight()) << "reaches below the line";
        // The rectangle must hold the drawn glyph, not a neighbour's corner or empty page.
        EXPECT_GT(solidPixels(*page, *g), g->width * g->height / 8) << "its rectangle is (nearly) empty";
    }

    Ref<LabelBMFont> total = LabelBMFont::create("+12,340", kScoreFont);
    EXPECT_EQ(total->getGlyphCount(), 7u);
    EXPECT_GT(total->getContentSize().width, 0.f);
    EXPECT_EQ(total->getContentSize().height, float(font->lineHeight()));

    // A total counting up must not jiggle: every digit takes the same room.
    Ref<LabelBMFont> ones = LabelBMFont::create("11,111", kScoreFont);
    Ref<LabelBMFont> eights = LabelBMFont::create("48,048", kScoreFont);
    EXPECT_EQ(ones->getContentSize().width, eights->getContentSize().width);
}

}  // namespace

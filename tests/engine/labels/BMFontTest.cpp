// Bitmap fonts: the descriptor's numbers turned into quads and content sizes (advances, offsets,
// kerning, lines), the page picture the descriptor names or the one named like it, characters
// the font lacks, and damaged descriptors refused without harm.

#include "engine/labels/BMFontDescriptor.h"
#include "engine/labels/LabelBMFont.h"

#include <fstream>
#include <sstream>

#include "LabelFixture.h"
#include "engine/labels/BMFontCache.h"

namespace labeltest {
namespace {

using engine::BMFontCache;
using engine::Ref;
using engine::BMFontDescriptor;
using engine::LabelBMFont;
using engine::Size;

// Numbers from tests/fixtures/labels/digits.fnt.
constexpr int kLineHeight = 30;
// Pen advances in pixels. Expected label widths below are sums of these, so a change to the
// fixture's advances must be repeated here.
constexpr int kAdvance1 = 9, kAdvance2 = 13, kAdvanceA = 15, kAdvanceV = 16, kAdvanceSpace = 7;
// Applies to A followed by V only; the reverse order has no pair.
constexpr int kKernAV = -3;

// Reads the fixture byte for byte. A file that can't be opened gives an empty string rather than
// an error, so a caller that edits the text has to check for that.
std::string fixtureText(const std::string& name) {
    std::ifstream in(fixturesFolder() + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// LabelFixture empties BMFontCache around each test and puts the fixtures folder on the search
// path, so bare names such as "digits.fnt" resolve and cache counts start at zero.
class BMFontTest : public LabelFixture {};

TEST_F(BMFontTest, DescriptorReadsTheFixture) {
    Ref<BMFontDescriptor> font = BMFontDescriptor::loadFile("digits.fnt");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->lineHeight(), kLineHeight);
    EXPECT_EQ(font->base(), 24);
    EXPECT_EQ(font->scaleW(), 256);
    EXPECT_EQ(font->pageCount(), 1u);
    EXPECT_EQ(font->glyphCount(), 16u);
    EXPECT_EQ(font->pageFile(0), "pages/digits_0.png");
    EXPECT_EQ(font->pageImagePath(), "pages/digits_0.png");  // what the file says, beside the .fnt
    const BMFontDescriptor::Glyph* one = font->glyph(U'1');
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->x, 16);
    EXPECT_EQ(one->width, 7);
    EXPECT_EQ(one->yOffset, 7);
    EXPECT_EQ(one->xAdvance, kAdvance1);
    EXPECT_EQ(font->glyph(U'Q'), nullptr);
    EXPECT_EQ(font->kerning(U'A', U'V'), kKernAV);
    // Pairs are ordered, and an absent pair gives 0, so the result can be added to the pen without
    // a check.
    EXPECT_EQ(font->kerning(U'V', U'A'), 0);
}

TEST_F(BMFontTest, ContentSizeIsTheLaidOutText) {
    // width is that of the widest line, and lines is the number of newlines plus one, so empty
    // text is still one line tall. "AV" is 15 + 16 − 3 = 28 wide; "1\n22" is the larger of 9 and
    // 26, and 2 × 30 = 60 high.
    struct Case {
        const char* text;
        int width, lines;
    } cases[] = {
        {"", 0, 1},
        {"1", kAdvance1, 1},
        {"12", kAdvance1 + kAdvance2, 1},
        {"AV", kAdvanceA + kAdvanceV + kKernAV, 1},
        {"VA", kAdvanceV + kAdvanceA, 1},
        {"A V", kAdvanceA + kAdvanceSpace + kAdvanceV, 1},  // the pair is not adjacent
        {"1\n22", 2 * kAdvance2, 2},
        {"AV\n\n1", kAdvanceA + kAdvanceV + kKernAV, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LabelBMFont* l = LabelBMFont::create(c.text, "digits.fnt");
        EXPECT_EQ(l->getContentSize(), Size(float(c.width), float(c.lines * kLineHeight)));
        EXPECT_EQ(l->getString(), c.text);
    }
}

TEST_F(BMFontTest, QuadsSitAtThePenWithTheGlyphsOffsetsAndPageCoordinates) {
    LabelBMFont* l = LabelBMFont::create("1AV", "digits.fnt");
    // The quads are read by index below, so a wrong count has to stop the test here.
    ASSERT_EQ(l->getGlyphCount(), 3u);
    ASSERT_NE(l->getTexture(), nullptr);
    // Texture coordinates are fractions of the loaded picture's real size, so the expected values
    // divide by it rather than by the descriptor's scaleW.
    const float tw = float(l->getTexture()->getPixelsWide()), th = float(l->getTexture()->getPixelsHigh());
    // "1": x 16, y 1, 7 × 17, offsets (0, 7): top at lineHeight − 7 from the bottom.
    const engine::V3F_C4B_T2F_Quad& q = l->getGlyphQuad(0);
    // Positions count upwards from the label's bottom: the top edge is 30 − 7 = 23 and the bottom
    // edge 23 − 17 = 6.
    EXPECT_FLOAT_EQ(q.bl.x, 0.f);
    EXPECT_FLOAT_EQ(q.tr.x, 7.f);
    EXPECT_FLOAT_EQ(q.tl.y, float(kLineHeight - 7));
    EXPECT_FLOAT_EQ(q.bl.y, float(kLineHeight - 7 - 17));
    // v counts down from the picture's top, opposite to y: the top edge is at row 1 and the bottom
    // at 1 + 17 = 18. Across, u runs from 16 to 16 + 7 = 23.
    EXPECT_FLOAT_EQ(q.tl.u, 16.f / tw);
    EXPECT_FLOAT_EQ(q.br.u, 23.f / tw);
    EXPECT_FLOAT_EQ(q.tl.v, 1.f / th);
    EXPECT_FLOAT_EQ(q.br.v, 18.f / th);
    // "V" follows "A" pulled in by the kerning pair.
    EXPECT_FLOAT_EQ(l->getGlyphQuad(1).bl.x, float(kAdvance1));
    // The pen stands at 9 after "1" and at 24 after "A"; kerning pulls "V" back to 21.
    EXPECT_FLOAT_EQ(l->getGlyphQuad(2).bl.x, float(kAdvance1 + kAdvanceA + kKernAV));

    // Lines stack downwards; right alignment moves the short line to the widest's end.
    LabelBMFont* two = LabelBMFont::create("1\n22", "digits.fnt");
    two->setAlignment(engine::TextHAlignment::Right);
    // The newline produces no quad. Indices run on across lines, so quad 1 is the first "2" of the
    // second line.
    ASSERT_EQ(two->getGlyphCount(), 3u);
    // The widest line is 26 and the short one 9, which leaves a shift of 17.
    EXPECT_FLOAT_EQ(two->getGlyphQuad(0).bl.x, float(2 * kAdvance2 - kAdvance1));
    EXPECT_GT(two->getGlyphQuad(0).bl.y, two->getGlyphQuad(1).tl.y);
}

TEST_F(BMFontTest, CharactersTheFontLacksAreSkippedAndLoggedOnce) {
    LabelBMFont* l = LabelBMFont::create("1?1é1", "digits.fnt");
    // Only the three "1"s get quads. The skipped characters add no advance either, so the width is
    // 27, while getString still returns the full text.
    EXPECT_EQ(l->getGlyphCount(), 3u);
    EXPECT_EQ(l->getContentSize().width, float(3 * kAdvance1));
    EXPECT_EQ(l->getString(), "1?1é1");
    EXPECT_TRUE(logs.has({"digits.fnt", "U+003F"})) << logs.dump();
    EXPECT_TRUE(logs.has({"digits.fnt", "U+00E9"})) << logs.dump();
    // Taken once both characters have been reported. The new label below uses the same ones and
    // must add nothing, so what was logged is remembered beyond a single label.
    const size_t lines = logs.count();
    LabelBMFont::create("??", "digits.fnt")->setString("?é?");
    EXPECT_EQ(logs.count(), lines) << logs.dump();
    // Kerning pairs the characters either side of a skipped one.
    EXPECT_EQ(LabelBMFont::create("A?V", "digits.fnt")->getContentSize().width,
              float(kAdvanceA + kAdvanceV + kKernAV));
}

TEST_F(BMFontTest, PagePictureFallsBackToTheDescriptorsName) {
    Ref<BMFontDescriptor> font = BMFontDescriptor::loadFile("samename.fnt");
    ASSERT_TRUE(font);
    // pageFile keeps the name as written even when no such picture exists; pageImagePath gives the
    // one chosen in its place.
    EXPECT_EQ(font->pageFile(0), "missing-page.png");
    EXPECT_EQ(font->pageImagePath(), "samename.png");
    LabelBMFont* l = LabelBMFont::create("12", "samename.fnt");
    EXPECT_NE(l->getTexture(), nullptr);
    EXPECT_EQ(l->getGlyphCount(), 2u);

    // Neither picture: the label lays out but draws nothing.
    enginetest::ScratchFolder scratch;
    // Only the descriptor is copied, under a new name, so neither the page it names nor a
    // lonely.png lies beside it.
    const std::string fnt = scratch.write("lonely.fnt", fixtureText("samename.fnt"));
    logs.clear();
    LabelBMFont* lonely = LabelBMFont::create("12", fnt);
    EXPECT_EQ(lonely->getTexture(), nullptr);
    // Layout needs the descriptor's numbers alone: 9 + 13 = 22 without any picture.
    EXPECT_EQ(lonely->getContentSize().width, float(kAdvance1 + kAdvance2));
    EXPECT_TRUE(logs.has({"lonely.fnt", "draw nothing"})) << logs.dump();
}

TEST_F(BMFontTest, DescriptorsAreParsedOncePerPath) {
    LabelBMFont* a = LabelBMFont::create("1", "digits.fnt");
    LabelBMFont* b = LabelBMFont::create("2", "digits.fnt");
    // Compares pointers: both labels must share one descriptor object and one texture, not equal
    // copies.
    EXPECT_EQ(a->getFont(), b->getFont());
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(BMFontCache::shared().count(), 1u);
}

TEST_F(BMFontTest, DamagedDescriptorsAreRefusedWithoutHarm) {
    const std::string good = fixtureText("digits.fnt");
    ASSERT_FALSE(good.empty());
    // Swaps every line that begins with the prefix and keeps the line count, since an empty
    // replacement leaves a blank line. A prefix that matches nothing returns the good text
    // unchanged, and the case would then load.
    auto replaceLine = [&](const std::string& startsWith, const std::string& with) {
        std::string out;
        std::istringstream in(good);
        for (std::string line; std::getline(in, line);)
            out += (line.rfind(startsWith, 0) == 0 ? with : line) + "\n";
        return out;
    };
    // The entry for "1" (code 49). Its run of spaces must match the fixture exactly.
    const std::string charLine = "char id=49    x=16";
    // The values sit just past a limit where there is one: x 250 + width 7 = 257 overruns the
    // 256-wide page, and 1114112 is one above U+10FFFF, the last Unicode code point.
    struct Case {
        const char* name;
        std::string text;
        const char* why;  // a fragment of the log line
    } cases[] = {
        {"empty", "", "no 'common'"},
        {"no common", replaceLine("common", ""), "no 'common'"},
        {"zero line height", replaceLine("common", "common lineHeight=0 base=24 scaleW=256 scaleH=64"), "lineHeight"},
        {"no page 0", replaceLine("page", "page id=1 file=\"pages/digits_0.png\""), "no page 0"},
        {"page without file", replaceLine("page", "page id=0"), "no file"},
        {"unterminated quote", replaceLine("page", "page id=0 file=\"pages/digits_0.png"), "closing quote"},
        {"letters for a number", replaceLine(charLine, "char id=49 x=abc y=1 width=7 height=17 xadvance=9"), "x=abc"},
        {"trailing junk", replaceLine(charLine, "char id=49 x=16px y=1 width=7 height=17 xadvance=9"), "x=16px"},
        {"empty number", replaceLine(charLine, "char id=49 x= y=1 width=7 height=17 xadvance=9"), "'x='"},
        {"bare word", replaceLine(charLine, "char id=49 x=16 y=1 width 7 height=17 xadvance=9"), "'width'"},
        {"missing width", replaceLine(charLine, "char id=49 x=16 y=1 height=17 xadvance=9"), "'width'"},
        {"negative height", replaceLine(charLine, "char id=49 x=16 y=1 width=7 height=-17 xadvance=9"), "height"},
        {"huge number", replaceLine(charLine, "char id=49 x=16 y=1 width=7 height=17 xadvance=99999999999"), "xadvance"},
        {"id past Unicode", replaceLine(charLine, "char id=1114112 x=16 y=1 width=7 height=17 xadvance=9"), "id"},
        {"outside the page", replaceLine(charLine, "char id=49 x=250 y=1 width=7 height=17 xadvance=9"), "outside"},
        {"undeclared page", replaceLine(charLine, "char id=49 x=16 y=1 width=7 height=17 xadvance=9 page=3"), "page 3"},
        {"kerning without amount", replaceLine("kerning first", "kerning first=65 second=86"), "'amount'"},
    };
    enginetest::ScratchFolder scratch;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh file name per case ties the logged path to this case's text.
        const std::string path = scratch.write("broken" + std::to_string(n++) + ".fnt", c.text);
        logs.clear();
        EXPECT_FALSE(BMFontDescriptor::loadFile(path));
        EXPECT_TRUE(logs.has({path, c.why})) << logs.dump();

        // Makes the label below load the file itself, so the log lines counted later come from
        // that load.
        BMFontCache::shared().clear();
        logs.clear();
        LabelBMFont* l = LabelBMFont::create("12", path);
        EXPECT_EQ(l->getFont(), nullptr);
        EXPECT_EQ(l->getGlyphCount(), 0u);
        // Without a font there is no line height, so the size is zero, unlike empty text in a
        // working font.
        EXPECT_EQ(l->getContentSize(), Size(0, 0));
        l->setString("123");
        EXPECT_EQ(l->getString(), "123");
        // Remembered as broken: another label in it neither reads nor logs again.
        const size_t lines = logs.count();
        EXPECT_GE(lines, 1u);
        LabelBMFont::create("1", path);
        EXPECT_EQ(logs.count(), lines);
    }

    // A line-numbered complaint points at the line.
    const std::string path = scratch.write("numbered.fnt", replaceLine(charLine, "char id=49 x=oops"));
    logs.clear();
    EXPECT_FALSE(BMFontDescriptor::loadFile(path));
    // The entry for "1" is the sixth line of digits.fnt; adding a line above it in the fixture
    // changes this number.
    EXPECT_TRUE(logs.has({"line 6"})) << logs.dump();

    // Unknown tags and keys, CR line ends and a byte-order mark are fine.
    std::string lenient = "\xEF\xBB\xBF" + replaceLine("chars", "chars count=16 future=1\r");
    // Words without an equals sign are refused in a char line, as the "bare word" case shows, but
    // pass under a tag the parser doesn't know.
    lenient += "newtag whatever without equals\n";
    EXPECT_TRUE(BMFontDescriptor::parse(lenient, "lenient"));
}

TEST_F(BMFontTest, AMissingFntIsLoggedAndDrawsNothing) {
    LabelBMFont* l = LabelBMFont::create("120", "game/common/number/nothere.fnt");
    EXPECT_EQ(l->getString(), "120");
    EXPECT_EQ(l->getFont(), nullptr);
    EXPECT_EQ(l->getTexture(), nullptr);
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    EXPECT_TRUE(logs.has({"nothere.fnt"})) << logs.dump();
    // A label created with no font at all must also accept text, and lays out no glyphs for it.
    LabelBMFont* empty = LabelBMFont::create();
    empty->setString("5");
    EXPECT_EQ(empty->getGlyphCount(), 0u);
}

}  // namespace
}  // namespace labeltest

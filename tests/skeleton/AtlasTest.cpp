/*
 * Parses atlas text into pages and regions and checks names, paths, placement and texture
 * coordinates. Atlases come from a file, a string or a single image size, and the factories answer
 * null when no atlas can be made, so results are asserted before they are read. Regions point back
 * at their page, whose size their coordinates are divided by. Bad text costs the region it belongs
 * to and is logged, so a LogCapture must exist before the parse.
 */
#include "skeleton/Atlas.h"

#include <gtest/gtest.h>

#include "SkeletonTestSupport.h"

using skeleton::Atlas;
using skeleton::AtlasRegion;
using skeletontest::fixture;
using skeletontest::LogCapture;

namespace {

struct UV {
    float u, v, u2, v2;
};

// uvs() answers through four out parameters. The struct starts at zero, so a region that writes
// nothing also reads as 0.
UV uvsOf(const AtlasRegion& r) {
    UV uv{};
    r.uvs(uv.u, uv.v, uv.u2, uv.v2);
    return uv;
}

TEST(AtlasFile, ReadsPageAndRegionsWithCrlfAndDecimals) {
    auto atlas = Atlas::createFromFile(fixture("arm.atlas"));
    ASSERT_TRUE(atlas);
    ASSERT_EQ(1u, atlas->pageCount());
    const auto& page = atlas->page(0);
    EXPECT_EQ("arm.png", page.name);
    EXPECT_EQ(fixture("arm.png"), page.path);
    EXPECT_EQ(128, page.width);
    EXPECT_EQ(128, page.height);
    EXPECT_EQ("RGBA8888", page.format);
    EXPECT_EQ("Linear", page.minFilter);
    EXPECT_EQ("Linear", page.magFilter);
    EXPECT_FALSE(page.repeatX || page.repeatY);
    EXPECT_FALSE(page.texture);

    ASSERT_EQ(2u, atlas->regionCount());
    const AtlasRegion* upper = atlas->findRegion("upper");
    const AtlasRegion* lower = atlas->findRegion("lower");
    ASSERT_TRUE(upper && lower);
    // Compared by address: the region refers to the atlas's own page object, not to a copy.
    EXPECT_EQ(&atlas->page(0), lower->page);
    EXPECT_FALSE(upper->rotate);
    EXPECT_TRUE(lower->rotate);
    EXPECT_EQ(2, lower->x);
    EXPECT_EQ(30, lower->y);
    // Width and height describe the upright picture, although the rotated region takes 16 × 80 on
    // the page.
    EXPECT_EQ(80, lower->width);
    EXPECT_EQ(16, lower->height);
    EXPECT_EQ(80, lower->originalWidth);
    EXPECT_EQ(16, lower->originalHeight);
    EXPECT_EQ(-1, lower->index);
    EXPECT_EQ(nullptr, atlas->findRegion("Upper"));

    // The rotated region covers 16 × 80 pixels of the page.
    UV a = uvsOf(*upper), b = uvsOf(*lower);
    // Not rotated: 2 + 100 = 102 across and 2 + 20 = 22 down, each over the page's 128.
    EXPECT_FLOAT_EQ(2.f / 128, a.u);
    EXPECT_FLOAT_EQ(2.f / 128, a.v);
    EXPECT_FLOAT_EQ(102.f / 128, a.u2);
    EXPECT_FLOAT_EQ(22.f / 128, a.v2);
    // Rotated, so the sides swap: u2 = (2 + 16) / 128 and v2 = (30 + 80) / 128.
    EXPECT_FLOAT_EQ(2.f / 128, b.u);
    EXPECT_FLOAT_EQ(30.f / 128, b.v);
    EXPECT_FLOAT_EQ(18.f / 128, b.u2);
    EXPECT_FLOAT_EQ(110.f / 128, b.v2);
}

TEST(AtlasText, PagesSeparatedByBlankLinesNewerKeysAndUnknownSizes) {
    // Page one has no size line (as the run-time generated text); page two uses the newer keys.
    const std::string text =
        "one.png\n"
        "format: RGBA4444\n"
        "filter: Nearest,Nearest\n"
        "repeat: xy\n"
        "a\n"
        "  rotate: false\n"
        "  xy: 0, 0\n"
        "  size: 64.000000, 32.000000\n"
        "  orig: 64.000000, 32.000000\n"
        "  offset: 0, 0\n"
        "  index: 3\n"
        "\n"
        "\n"
        "two.png\n"
        "size: 100, 50\n"
        "pma: true\n"
        "b\n"
        "bounds: 10, 5, 20, 10\n"
        "offsets: 1, 2, 24, 14\n"
        "rotate: 90\n"
        "split: 1, 2, 3, 4\n";
    auto atlas = Atlas::createFromText(text, "", "two-pages");
    ASSERT_TRUE(atlas);
    // Two blank lines in a row still make one page break.
    ASSERT_EQ(2u, atlas->pageCount());
    EXPECT_EQ("one.png", atlas->page(0).path);
    EXPECT_EQ("RGBA4444", atlas->page(0).format);
    EXPECT_EQ("Nearest", atlas->page(0).magFilter);
    EXPECT_TRUE(atlas->page(0).repeatX && atlas->page(0).repeatY);
    EXPECT_TRUE(atlas->page(1).premultipliedAlpha);

    const AtlasRegion* a = atlas->findRegion("a");
    const AtlasRegion* b = atlas->findRegion("b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(&atlas->page(0), a->page);
    EXPECT_EQ(&atlas->page(1), b->page);
    EXPECT_EQ(3, a->index);
    EXPECT_EQ(64, a->width);

    // Unknown page size: no texture coordinates until the size is known.
    EXPECT_EQ(0.f, uvsOf(*a).u2);
    // Coordinates follow the page's current size, so setting it after the parse is enough: 64 /
    // 128 and 32 / 64 both give 0.5.
    atlas->setPageSize(0, 128, 64);
    EXPECT_FLOAT_EQ(0.5f, uvsOf(*a).u2);
    EXPECT_FLOAT_EQ(0.5f, uvsOf(*a).v2);

    EXPECT_TRUE(b->rotate);
    // "bounds" packs x, y, width and height; "offsets" packs the offset and then the original
    // size.
    EXPECT_EQ(10, b->x);
    EXPECT_EQ(5, b->y);
    EXPECT_EQ(20, b->width);
    EXPECT_EQ(10, b->height);
    EXPECT_EQ(1, b->offsetX);
    EXPECT_EQ(2, b->offsetY);
    EXPECT_EQ(24, b->originalWidth);
    EXPECT_EQ(14, b->originalHeight);
    // (10 + 10) / 100; the unrotated width would give 30 / 100.
    EXPECT_FLOAT_EQ(20.f / 100, uvsOf(*b).u2);  // rotated: 10 wide on the page
}

// A slash is added only where the folder lacks one, and a page without regions still makes an
// atlas.
TEST(AtlasText, FolderIsJoinedToPageNames) {
    auto atlas = Atlas::createFromText("p.png\nr\nxy: 0,0\nsize: 1,1\n", "game/skeleton", "t");
    ASSERT_TRUE(atlas);
    EXPECT_EQ("game/skeleton/p.png", atlas->page(0).path);
    atlas = Atlas::createFromText("p.png\n", "dir/", "t");
    ASSERT_TRUE(atlas);
    EXPECT_EQ("dir/p.png", atlas->page(0).path);
    EXPECT_EQ(0u, atlas->regionCount());
}

TEST(AtlasText, MalformedLinesSkipTheirRegionAndSayWhere) {
    struct Case {
        const char* name;
        std::string body;  // region lines after "page.png\n"
        std::vector<std::string> kept;
        std::string logged;
    };
    // The 3 in "page:3" counts lines of the atlas text from 1, with "page.png" as the first and
    // "bad" as the second. A missing xy or size can be known only once the next region or the end
    // of the text is reached. 1e300 does not fit an int and is refused as malformed rather than
    // clamped.
    const std::vector<Case> cases = {
        {"letters in xy", "bad\nxy: a, b\nsize: 4, 4\nok\nxy: 0, 0\nsize: 4, 4\n", {"ok"}, "page:3: malformed 'xy'"},
        {"three numbers in size", "bad\nxy: 0, 0\nsize: 4, 4, 4\n", {}, "malformed 'size'"},
        {"no size", "bad\nxy: 0, 0\nok\nxy: 0,0\nsize: 1,1\n", {"ok"}, "region 'bad' has no size"},
        {"no xy", "bad\nsize: 3, 3\n", {}, "region 'bad' has no xy"},
        {"rotate word", "bad\nrotate: sideways\nxy: 0, 0\nsize: 4, 4\n", {}, "malformed 'rotate'"},
        {"empty number", "bad\nxy: 0,\nsize: 4, 4\n", {}, "malformed 'xy'"},
        {"negative size", "bad\nxy: 0, 0\nsize: -4, 4\n", {}, "negative size"},
        {"huge number", "bad\nxy: 1e300, 0\nsize: 4, 4\n", {}, "malformed 'xy'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture per case keeps an earlier case's lines from satisfying this one.
        LogCapture log;
        auto atlas = Atlas::createFromText("page.png\n" + c.body, "", "page");
        ASSERT_TRUE(atlas);
        std::vector<std::string> kept;
        for (size_t i = 0; i < atlas->regionCount(); ++i) kept.push_back(atlas->region(i).name);
        EXPECT_EQ(c.kept, kept);
        EXPECT_TRUE(log.has({"skeleton", c.logged})) << log.dump();
    }
}

// Lines holding just a carriage return or spaces count as blank, so no page name is found and the
// answer is null.
TEST(AtlasText, NoPageAnswersNull) {
    for (const char* text : {"", "\n\n", "\r\n  \r\n"}) {
        LogCapture log;
        EXPECT_FALSE(Atlas::createFromText(text, "", "empty"));
        EXPECT_TRUE(log.has({"empty", "no page"})) << log.dump();
    }
    LogCapture log;
    EXPECT_FALSE(Atlas::createFromFile(fixture("missing.atlas")));
    EXPECT_TRUE(log.has({"missing.atlas"})) << log.dump();
}

TEST(AtlasSingleRegion, CoversTheWholeImage) {
    auto atlas = Atlas::createSingleRegion("fyxattachment", "photos/cat.png", 64, 32);
    ASSERT_TRUE(atlas);
    ASSERT_EQ(1u, atlas->pageCount());
    EXPECT_EQ("photos/cat.png", atlas->page(0).path);
    EXPECT_EQ("RGBA8888", atlas->page(0).format);
    const AtlasRegion* r = atlas->findRegion("fyxattachment");
    ASSERT_TRUE(r);
    EXPECT_EQ(64, r->originalWidth);
    EXPECT_EQ(32, r->originalHeight);
    // The region is as large as its page, so the coordinates run from 0 to 1. 64 / 64 and 32 / 32
    // are exact, which is why plain equality will do.
    UV uv = uvsOf(*r);
    EXPECT_EQ(0.f, uv.u);
    EXPECT_EQ(0.f, uv.v);
    EXPECT_EQ(1.f, uv.u2);
    EXPECT_EQ(1.f, uv.v2);

    LogCapture log;
    // One side of zero is enough to refuse the atlas.
    EXPECT_FALSE(Atlas::createSingleRegion("x", "y.png", 0, 10));
    EXPECT_TRUE(log.has({"y.png", "not positive"}));
}

}  // namespace

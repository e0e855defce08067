// Sprite frames and sheets: the geometry strings, format 2 and 3 sheets, bad sheets, lookups,
// removal and purges, and frame animations played on sprites.
#include "engine/textures/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TextureFixture.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/SpriteFrame.h"

namespace test {
namespace {

using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Vec2;

TEST(SpriteFrameGeometry, ReadsPointsSizesAndRectsToleratingSpaces) {
    // Spaces around braces, numbers and commas, a leading plus, exponents and a trailing newline
    // are all accepted: {1e1,2} reads as (10, 2).
    const std::pair<const char*, Vec2> points[] = {
        {"{1,2}", {1, 2}}, {"{ -3.5 , +4 }", {-3.5f, 4}}, {"  {0,0}\n", {0, 0}}, {"{1e1,2}", {10, 2}}};
    for (const auto& [text, expected] : points) {
        SCOPED_TRACE(text);
        // Malformed text gives an empty optional, so the result has to be checked before it is
        // dereferenced.
        std::optional<Vec2> p = SpriteFrameCache::parsePoint(text);
        ASSERT_TRUE(p);
        EXPECT_EQ(*p, expected);
    }
    EXPECT_EQ(SpriteFrameCache::parseSize("{20, 10}"), Size(20, 10));
    // A rect is written as two pairs, the origin and then the size: {{1,2},{3,4}} is x 1, y 2,
    // width 3 and height 4.
    const std::pair<const char*, Rect> rects[] = {{"{{1,2},{3,4}}", Rect(1, 2, 3, 4)},
                                                  {" { {2, 4} , {16,16} } ", Rect(2, 4, 16, 16)},
                                                  {"{{0.5,0},{7.25,1}}", Rect(0.5f, 0, 7.25f, 1)}};
    for (const auto& [text, expected] : rects) {
        SCOPED_TRACE(text);
        std::optional<Rect> r = SpriteFrameCache::parseRect(text);
        ASSERT_TRUE(r);
        EXPECT_EQ(*r, expected);
    }
}

TEST(SpriteFrameGeometry, RefusesMalformedText) {
    // The whole text has to match. Text after the closing brace, a third number, a doubled sign
    // and a rect in place of a point are refused, and so are nan and inf, which the standard C
    // number parsers would accept.
    for (const char* text : {"", "{}", "{1}", "{1,2", "1,2", "{1;2}", "{1,2}x", "{1,2,3}", "{,}", "{a,b}",
                             "{nan,1}", "{1,inf}", "{1 2,3}", "{+-1,2}", "{{1,2},{3,4}}"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(SpriteFrameCache::parsePoint(text));
    }
    // Four numbers in a single pair of braces, a missing comma between the pairs and a trailing
    // comma after the rect are all refused, as is a lone point.
    for (const char* text : {"{{1,2},{3}}", "{{1,2},{3,4}", "{1,2,3,4}", "{{1,2}{3,4}}", "{{1,2},{3,4}},", "{1,2}"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(SpriteFrameCache::parseRect(text));
    }
}

class SpriteFrameSheetTest : public TextureFixture {
protected:
    /// The fixture sheet at relative with its 64 × 64 picture beside it.
    void installSheet(const std::string& fixture, const std::string& relative, const std::string& picture) {
        // Both files must be on disk before a test loads the sheet, because a sheet whose picture
        // cannot be loaded adds no frames.
        copyFixture(fixture, relative);
        writePng(picture, 64, 64);
    }
};

TEST_F(SpriteFrameSheetTest, Format2SheetGivesRegionsRotationOffsetsAndSourceSizes) {
    installSheet("sheet2.plist", "ui/sheet2.plist", "ui/sheet2.png");
    // The result counts the frames that were added, so the two bad entries are left out of it.
    EXPECT_EQ(frames().addSpriteFramesWithFile("ui/sheet2.plist"), 2u) << logs_.dump();
    engine::Texture2D* picture = cache().textureForKey("ui/sheet2.png");  // the plist's folder + its name
    ASSERT_NE(picture, nullptr);

    SpriteFrame* fish = frames().spriteFrameByName("fish.png");
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->getTexture(), picture);
    EXPECT_EQ(fish->getRect(), Rect(0, 0, 20, 10));
    EXPECT_FALSE(fish->isRotated());
    EXPECT_EQ(fish->getOffset(), Vec2(0, 0));
    EXPECT_EQ(fish->getOriginalSize(), Size(20, 10));

    SpriteFrame* crab = frames().spriteFrameByName("crab.png");
    ASSERT_NE(crab, nullptr);
    // The rect holds the upright size, 8 × 12. Since the frame is stored rotated, it covers 12 × 8
    // pixels of the sheet, from x 20 to 32 and y 0 to 8.
    EXPECT_EQ(crab->getRect(), Rect(20, 0, 8, 12));
    EXPECT_TRUE(crab->isRotated());
    EXPECT_EQ(crab->getOffset(), Vec2(1, -2));
    // The source size, 12 × 18, is larger than the 8 × 12 region, so the frame has to keep both
    // and not derive one from the other.
    EXPECT_EQ(crab->getOriginalSize(), Size(12, 18));

    // The two bad frames are named in the log and skipped; the good ones stay.
    EXPECT_TRUE(logs_.has({"ui/sheet2.plist", "broken.png", "malformed"})) << logs_.dump();
    EXPECT_TRUE(logs_.has({"ui/sheet2.plist", "outside.png", "outside"})) << logs_.dump();
    EXPECT_FALSE(frames().hasSpriteFrame("broken.png"));
    EXPECT_FALSE(frames().hasSpriteFrame("outside.png"));
}

TEST_F(SpriteFrameSheetTest, Format3SheetGivesTheSameFactsAndAliases) {
    installSheet("sheet3.plist", "ui/sheet3.plist", "ui/sheet3.png");
    // Aliases count as frames of their own: star.png, star_alias.png and shell.png make three.
    EXPECT_EQ(frames().addSpriteFramesWithFile("ui/sheet3.plist"), 3u) << logs_.dump();
    SpriteFrame* star = frames().spriteFrameByName("star.png");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getTexture(), cache().textureForKey("ui/sheet3.png"));  // realTextureFileName wins
    EXPECT_EQ(star->getRect(), Rect(2, 4, 16, 16));
    EXPECT_FALSE(star->isRotated());
    // The alias must lead to the very same frame object, not to an equal copy.
    EXPECT_EQ(frames().spriteFrameByName("star_alias.png"), star);

    SpriteFrame* shell = frames().spriteFrameByName("shell.png");
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->getRect(), Rect(30, 2, 10, 20));  // upright size; it covers 20 × 10 pixels
    EXPECT_TRUE(shell->isRotated());
    EXPECT_EQ(shell->getOffset(), Vec2(-1.5f, 2));
    EXPECT_EQ(shell->getOriginalSize(), Size(14, 24));
}

TEST_F(SpriteFrameSheetTest, PicturePathComesFromTheCallerTheSheetOrThePlistName) {
    // The metadata names no picture, so the path has to come from elsewhere: a/bare.plist leads to
    // a/bare.png unless the caller gives one.
    const std::string bare =
        "<plist><dict><key>frames</key><dict><key>f</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
        "</dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>";
    folder_.write("a/bare.plist", bare);
    writePng("a/bare.png", 8, 8);
    // Neither the folder nor the name matches the plist, so this picture can be found only through
    // the caller's argument.
    writePng("other/explicit.png", 8, 8);
    EXPECT_EQ(frames().addSpriteFramesWithFile("a/bare.plist"), 1u) << logs_.dump();
    EXPECT_EQ(frames().spriteFrameByName("f")->getTexture(), cache().textureForKey("a/bare.png"));

    // A sheet that is still loaded is not read again, and the next call would return 0. Removing
    // all frames must therefore also forget which sheets were loaded.
    frames().removeSpriteFrames();
    EXPECT_EQ(frames().addSpriteFramesWithFile("a/bare.plist", "other/explicit.png"), 1u);
    EXPECT_EQ(frames().spriteFrameByName("f")->getTexture(), cache().textureForKey("other/explicit.png"));
}

TEST_F(SpriteFrameSheetTest, BadSheetsAreLoggedWithTheirPathAndAddNothing) {
    // The outer dict and the plist are left open here, so each case can append its own metadata
    // and closing tags, or close at once and have no metadata.
    const std::string head = "<plist><dict><key>frames</key><dict><key>f</key><dict><key>frame</key>"
                             "<string>{{0,0},{4,4}}</string></dict></dict>";
    // The name serves as the file name, as the trace label and as the text the log line must
    // contain.
    struct Case {
        const char* name;
        std::string content;  // "" = no file at all
    } cases[] = {
        {"missing.plist", ""},
        {"notxml.plist", "<plist><dict><key>frames</key>"},
        {"noframes.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
        {"format7.plist", head + "<key>metadata</key><dict><key>format</key><integer>7</integer></dict></dict></plist>"},
        {"nometa.plist", head + "</dict></plist>"},
        {"nopicture.plist",
         head + "<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
                "<string>gone.png</string></dict></dict></plist>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.content.empty()) folder_.write(c.name, c.content);
        // The last six characters, .plist, are swapped for .png, so format7.plist gets
        // format7.png. With that picture present, the other cases cannot fail merely for want of
        // one. For nopicture.plist, it shows that a picture the sheet names but which is missing
        // is not replaced by the one beside the plist.
        writePng(std::string(c.name).replace(std::string(c.name).size() - 6, 6, ".png"), 8, 8);
        logs_.clear();
        EXPECT_EQ(frames().addSpriteFramesWithFile(c.name), 0u);
        EXPECT_TRUE(logs_.has({"SpriteFrameCache", c.name})) << logs_.dump();
        EXPECT_EQ(frames().count(), 0u);
        // A failed sheet must not be marked as loaded, or a later attempt to read it would be
        // skipped.
        EXPECT_FALSE(frames().isSheetLoaded(c.name));
    }
}

TEST_F(SpriteFrameSheetTest, MissingFrameNameIsNullAndLogged) {
    EXPECT_EQ(frames().spriteFrameByName("nobody.png"), nullptr);
    EXPECT_TRUE(logs_.has({"SpriteFrameCache", "nobody.png"})) << logs_.dump();
}

TEST_F(SpriteFrameSheetTest, SheetsAreReadOnceAndRemovedByFileOrWhenUnused) {
    installSheet("sheet3.plist", "ui/sheet3.plist", "ui/sheet3.png");
    installSheet("sheet2.plist", "ui/sheet2.plist", "ui/sheet2.png");
    ASSERT_EQ(frames().addSpriteFramesWithFile("ui/sheet3.plist"), 3u);
    ASSERT_EQ(frames().addSpriteFramesWithFile("ui/sheet2.plist"), 2u);
    // The result counts only newly added frames, so a sheet that is already loaded gives 0 and the
    // total stays at 3 + 2 = 5.
    EXPECT_EQ(frames().addSpriteFramesWithFile("ui/sheet3.plist"), 0u);  // already there
    EXPECT_EQ(frames().count(), 5u);

    // A name the game re-used for its own frame is not the sheet's to remove.
    SpriteFrame* own = SpriteFrame::createWithTexture(cache().textureForKey("ui/sheet2.png"), Rect(0, 0, 1, 1));
    // This takes over a name that came from sheet3. Removal by file must therefore look at which
    // frame is stored under a name, and not at the name alone.
    frames().addSpriteFrame(own, "star_alias.png");
    frames().removeSpriteFramesFromFile("ui/sheet3.plist");
    EXPECT_FALSE(frames().hasSpriteFrame("star.png"));
    EXPECT_FALSE(frames().hasSpriteFrame("shell.png"));
    EXPECT_EQ(frames().spriteFrameByName("star_alias.png"), own);
    EXPECT_FALSE(frames().isSheetLoaded("ui/sheet3.plist"));
    EXPECT_EQ(frames().addSpriteFramesWithFile("ui/sheet3.plist"), 3u);  // read again after removal

    // Unused frames go; a frame a sprite shows stays, and so does its picture in the texture cache.
    engine::Scene* scene = engine::Scene::create();
    stage_.run(scene);
    scene->addChild(engine::Sprite::createWithSpriteFrameName("crab.png"));
    stage_.frame();  // the frames' and sprites' pending releases are done
    // Of the five names only crab.png is in use, through the sprite. The other four are held by
    // nothing but the cache and must go.
    frames().removeUnusedSpriteFrames();
    EXPECT_EQ(frames().count(), 1u);
    EXPECT_TRUE(frames().hasSpriteFrame("crab.png"));
    // Frames have to be purged before textures, since a frame keeps its picture in use. The frame
    // crab.png still holds sheet2.png, while nothing is left that needs sheet3.png.
    cache().removeUnusedTextures();
    EXPECT_NE(cache().textureForKey("ui/sheet2.png"), nullptr);
    EXPECT_EQ(cache().textureForKey("ui/sheet3.png"), nullptr);
}

// Adds nothing to its base. It gives the animation test a group name of its own in the results.
class SpriteFrameAnimateTest : public SpriteFrameSheetTest {};

TEST_F(SpriteFrameAnimateTest, AnimateSwapsTheSpritesFrameAtEachDelayAndRestores) {
    writePng("sheet.png", 64, 16);
    engine::Texture2D* picture = cache().addImage("sheet.png");
    std::vector<SpriteFrame*> list;
    // The four frames lie side by side in the 64 × 16 strip, at x 0, 16, 32 and 48.
    for (int i = 0; i < 4; ++i) list.push_back(SpriteFrame::createWithTexture(picture, Rect(i * 16.f, 0, 16, 16)));
    // The sprite starts with the whole strip, a size that none of the frames has, so the restored
    // picture cannot be mistaken for the last frame.
    engine::Sprite* sprite = engine::Sprite::create("sheet.png", Rect(0, 0, 64, 16));
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(sprite);
    stage_.run(scene);

    // Each of the four frames is shown for 0.1 seconds and the list is played once, which makes
    // 0.4 seconds in all.
    engine::Animation* animation = engine::createAnimationWithSpriteFrames(list, 0.1f, 1);
    animation->setRestoreOriginalFrame(true);
    ASSERT_FLOAT_EQ(animation->getDuration(), 0.4f);
    sprite->runAction(engine::Animate::create(animation));
    // The times are steps, not points in time. They add up to 0.05, 0.15, 0.25 and 0.35, the
    // middle of each frame's span, so rounding near a change of frame cannot decide the result.
    const std::pair<double, int> timeline[] = {{0.05, 0}, {0.1, 1}, {0.1, 2}, {0.1, 3}};
    for (auto [seconds, index] : timeline) {
        stage_.advance(seconds);
        SCOPED_TRACE(index);
        EXPECT_TRUE(sprite->isFrameDisplayed(list[static_cast<size_t>(index)]));
        EXPECT_EQ(sprite->displayFrame(), list[static_cast<size_t>(index)]);
        EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    }
    // This brings the total to 0.55 seconds, well past the end at 0.4, when the original picture
    // must be restored.
    stage_.advance(0.2);
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 64, 16));  // the original picture is back
    EXPECT_EQ(sprite->getContentSize(), Size(64, 16));
}

}  // namespace
}  // namespace test

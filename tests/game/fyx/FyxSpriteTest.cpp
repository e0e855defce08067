// FyxSprite: deferred and background loading, suffix swaps, stored opacity and colour, the
// disabled picture, clones and fades.

#include "FyxNodeFixture.h"
#include "engine/actions/Actions.h"

using engine::Vec2;

namespace fyxnodetest {
namespace {

// Adds nothing to the shared fixture; the alias gives these tests a suite name of their own.
class FyxSpriteTest : public FyxNodeTest {};

TEST_F(FyxSpriteTest, WithoutLoadShowsThePlaceholderAndAppliesStoredOpacityAndColourOnLoad) {
    const std::string file = writePng("lazy.png", 40, 30);
    FyxSprite* s = FyxSprite::spriteWithoutLoad(file);
    scene->addChild(s);
    EXPECT_FALSE(s->isSpriteLoaded());
    EXPECT_EQ(s->getFileName(), "base/none.png");
    EXPECT_EQ(s->getSpriteFileName(), file);
    s->setOpacity2(100);
    s->setColor2(engine::Color3B{10, 20, 30});
    EXPECT_EQ(s->getOpacity(), 255);  // stored, not shown on the placeholder

    // An anchor other than the centre shows that exchanging the picture, on load and on unload,
    // leaves it alone.
    s->setAnchorPoint(Vec2(0, 1));
    s->loadSpriteTexture(false);
    EXPECT_TRUE(s->isSpriteLoaded());
    EXPECT_EQ(s->getFileName(), file);
    EXPECT_EQ(s->getContentSize(), engine::Size(40, 30));
    EXPECT_EQ(s->getOpacity(), 100);
    // The values stored while the placeholder was up take effect with the real picture.
    EXPECT_EQ(s->getColor(), (engine::Color3B{10, 20, 30}));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0, 1));

    s->unloadSpriteTexture();
    EXPECT_FALSE(s->isSpriteLoaded());
    EXPECT_EQ(s->getFileName(), "base/none.png");
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0, 1));
    // Unloading gives up the picture but keeps the file name, so the sprite can be loaded again
    // later.
    EXPECT_EQ(s->getSpriteFileName(), file);
}

TEST_F(FyxSpriteTest, BackgroundLoadArrivesLaterWithTheStoredOpacity) {
    const std::string file = writePng("async.png", 24, 12);
    FyxSprite* s = FyxSprite::spriteWithoutLoad(file);
    scene->addChild(s);
    s->setOpacity2(90);
    s->loadSpriteTexture(true);
    EXPECT_TRUE(s->isSpriteLoaded());  // marked at the request
    // The flag and the picture part ways here: isSpriteLoaded() is true from the request on, while
    // the placeholder stays until the image arrives.
    EXPECT_EQ(s->getFileName(), "base/none.png");
    // Frames are run until the picture changes, because the background load finishes at no fixed
    // frame.
    ASSERT_TRUE(framesUntil([&] { return s->getFileName() == file; }));
    EXPECT_EQ(s->getContentSize(), engine::Size(24, 12));
    EXPECT_EQ(s->getOpacity(), 90);
}

TEST_F(FyxSpriteTest, ALateBackgroundLoadNeverOverwritesANewerPicture) {
    const std::string slow = writePng("slow.png", 10, 10);
    const std::string now = writePng("now.png", 20, 20);
    // Newer picture loaded at once while the background one is on its way.
    FyxSprite* a = FyxSprite::spriteWithoutLoad(slow);
    scene->addChild(a);
    a->loadSpriteTexture(true);
    // This makes now.png the wanted picture, so the result for slow.png must be dropped when it
    // comes.
    a->loadSpriteTexture(now, false);
    // Unloaded while on its way (a scroll item scrolled out of view).
    FyxSprite* b = FyxSprite::spriteWithoutLoad(slow);
    scene->addChild(b);
    b->loadSpriteTexture(true);
    b->unloadSpriteTexture();

    // The late results have to be delivered before the checks mean anything: the decodes are
    // finished, then frames hand them over, and a pending count of 0 confirms that none is still
    // to come.
    engine::TextureCache::shared()->waitForDecodes();
    for (int i = 0; i < 4; ++i) stage.frame();
    EXPECT_EQ(engine::TextureCache::shared()->pendingAsyncCount(), 0u);
    EXPECT_EQ(a->getFileName(), now);
    EXPECT_EQ(a->getContentSize(), engine::Size(20, 20));
    EXPECT_EQ(b->getFileName(), "base/none.png");
    EXPECT_FALSE(b->isSpriteLoaded());
}

TEST_F(FyxSpriteTest, SelectedSuffixShowsThePressedPictureWhileTouched) {
    const std::string normal = writePng("pic.png", 100, 100);
    // Ten points wider than the normal picture, so the content size tells which of the two is
    // shown.
    writePng("pic_on.png", 110, 100);
    FyxSprite* s = FyxSprite::create(normal);
    s->setPosition(Vec2(512, 384));
    s->setSelectedSpriteSuffix("_on");
    s->setClickAble(true);
    scene->addChild(s);
    stage.frame();
    stage.touchDown(Vec2(512, 384));
    // The suffix goes in front of the extension: "pic.png" with "_on" gives "pic_on.png".
    EXPECT_EQ(s->getSpriteFileName(), "pic_on.png");
    EXPECT_EQ(s->getContentSize().width, 110.f);
    stage.touchUp(Vec2(512, 384));
    EXPECT_EQ(s->getSpriteFileName(), normal);
    EXPECT_EQ(s->getContentSize().width, 100.f);
}

TEST_F(FyxSpriteTest, WholeFileSelectedAndDisabledPictures) {
    const std::string normal = writePng("btn.png", 100, 100);
    const std::string pressed = writePng("btn_down.png", 100, 100);
    const std::string grey = writePng("btn_grey.png", 100, 100);
    FyxSprite* s = FyxSprite::create(normal);
    s->setPosition(Vec2(512, 384));
    // Whole file names are used here in place of suffixes, so the pictures need not share a name.
    // Releasing the touch and enabling again both lead back to the normal one.
    s->setSelectedFileName(pressed);
    s->setDisabledFileName(grey);
    s->setClickAble(true);
    scene->addChild(s);
    stage.frame();
    EXPECT_EQ(s->getNormalFileName(), normal);  // taken from the sprite
    stage.touchDown(Vec2(512, 384));
    EXPECT_EQ(s->getSpriteFileName(), pressed);
    stage.touchUp(Vec2(512, 384));
    EXPECT_EQ(s->getSpriteFileName(), normal);
    s->setEnabled(false);
    EXPECT_EQ(s->getSpriteFileName(), grey);
    s->setEnabled(true);
    EXPECT_EQ(s->getSpriteFileName(), normal);
}

TEST_F(FyxSpriteTest, DisabledSuffixSwapsThePictureAndRecursesOnRequest) {
    const std::string file = writePng("go.png", 50, 50);
    writePng("go_off.png", 60, 50);
    FyxSprite* s = FyxSprite::create(file);
    s->setDisabledSpriteSuffix("_off");
    FyxSprite* child = FyxSprite::create(file);
    s->addChild(child);
    scene->addChild(s);
    s->setEnabled(false);
    EXPECT_EQ(s->getSpriteFileName(), "go_off.png");
    // With one argument setEnabled() stops at the sprite itself; the second argument, true further
    // down, carries the state to the children.
    EXPECT_TRUE(child->isEnabled());
    s->setEnabled(true);
    EXPECT_EQ(s->getSpriteFileName(), file);
    s->setEnabled(false, true);
    EXPECT_FALSE(child->isEnabled());
}

TEST_F(FyxSpriteTest, FrameCacheSpritesReloadFromTheirFrameName) {
    const std::string file = writePng("sheet.png", 64, 32);
    engine::Texture2D* tex = engine::TextureCache::shared()->addImage(file);
    // The frame covers the left half of the 64 × 32 sheet, so a size of 32 × 32 means the frame is
    // shown and not the whole texture.
    engine::SpriteFrameCache::shared()->addSpriteFrame(engine::SpriteFrame::createWithTexture(tex, engine::Rect(0, 0, 32, 32)), "left.png");
    FyxSprite* s = FyxSprite::createWithSpriteFrameName("left.png");
    EXPECT_TRUE(s->isFromFrameCache());
    EXPECT_EQ(s->getContentSize(), engine::Size(32, 32));
    s->unloadSpriteTexture();
    // This is the size of the placeholder picture.
    EXPECT_EQ(s->getContentSize(), engine::Size(2, 2));
    // "left.png" was registered as a frame name and never written as a file, so the reload has to
    // go through the frame cache.
    s->loadSpriteTexture(false);
    EXPECT_EQ(s->getContentSize(), engine::Size(32, 32));
}

TEST_F(FyxSpriteTest, CloneCopiesPictureTransformAndWithCopyAllTheHandlers) {
    const std::string file = writePng("hero.png", 80, 80);
    FyxSprite* s = FyxSprite::create(file);
    s->setPosition(Vec2(300, 300));
    s->setScale(1.5f);
    s->setRotation(20);
    s->setUserTag(7);
    s->setColor2(engine::Color3B{1, 2, 3});
    s->setOnClick(rec.get(), &Recorder::onClick);
    s->setNewTouchPriority(-50);

    // The first argument asks for the handlers to be copied. The clone comes back as an interface,
    // so the node behind it is fetched and cast.
    auto* full = dynamic_cast<FyxSprite*>(s->clone(true, false)->nodeInstance());
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getSpriteFileName(), file);
    EXPECT_EQ(full->getPosition(), Vec2(300, 300));
    EXPECT_EQ(full->getScale(), 1.5f);
    EXPECT_EQ(full->getRotation(), 20.f);
    EXPECT_EQ(full->getUserTag(), 7.f);
    EXPECT_EQ(full->getColor(), (engine::Color3B{1, 2, 3}));
    // Clicking was turned on by setOnClick() on the original and travels with the handler.
    EXPECT_TRUE(full->isClickAble());
    EXPECT_EQ(full->getTouchPriority(), -50);

    auto* plain = dynamic_cast<FyxSprite*>(s->clone(false, false)->nodeInstance());
    EXPECT_FALSE(plain->isClickAble());
    // Without the handlers the touch priority stays at 0 too, although the original has -50.
    EXPECT_EQ(plain->getTouchPriority(), 0);

    // The clone's click reaches the original's target.
    full->setPosition(Vec2(700, 300));
    scene->addChild(full);
    stage.frame();
    stage.tap(Vec2(700, 300));
    EXPECT_EQ(rec->count("click"), 1);
    // The target is shared, but the node reported is the clone that was tapped and not the
    // original.
    EXPECT_EQ(rec->lastNode, full);

    FyxSprite* lazy = FyxSprite::spriteWithoutLoad(file);
    auto* lazyCopy = dynamic_cast<FyxSprite*>(lazy->clone()->nodeInstance());
    // Cloning a sprite that is not loaded does not load it; the copy just remembers the file.
    EXPECT_FALSE(lazyCopy->isSpriteLoaded());
    EXPECT_EQ(lazyCopy->getSpriteFileName(), file);
}

TEST_F(FyxSpriteTest, FadesEndOnTheStoredOpacityAndCanHideOrShowHidden) {
    FyxSprite* s = addSprite(Vec2(200, 200));
    s->setOpacity2(180);
    // The last argument hides the sprite once the fade is done.
    s->runActionFadeOut(0.5f, 0.f, true);
    stage.advance(0.55);
    EXPECT_EQ(s->getOpacity(), 0);
    EXPECT_FALSE(s->isVisible());

    s->runActionFadeIn(0.5f, 0.2f);  // hidden and not asked to show: nothing
    // 0.8 s is longer than delay and fade together, 0.2 + 0.5 = 0.7, so a fade that had started
    // would have shown by now.
    stage.advance(0.8);
    EXPECT_FALSE(s->isVisible());

    s->runActionFadeIn(0.5f, 0.2f, true);
    stage.advance(0.1);
    EXPECT_FALSE(s->isVisible());  // still waiting
    // The total is now 0.1 + 0.65 = 0.75 s, just past the end at 0.7.
    stage.advance(0.65);
    EXPECT_TRUE(s->isVisible());
    // The fade-in aims at the stored 180 and not at 255, even though the fade-out had left the
    // opacity at 0.
    EXPECT_EQ(s->getOpacity(), 180);

    s->runActionFadeTo(0.3f, 40, 0.f, true);
    stage.advance(0.35);
    EXPECT_EQ(s->getOpacity(), 40);

    FyxSprite* lazy = FyxSprite::spriteWithoutLoad("hero.png");
    scene->addChild(lazy);
    lazy->runActionFadeOut(0.1f, 0.f, true);
    // A sprite that has not been loaded shows just the placeholder, so the fade is not started at
    // all.
    EXPECT_EQ(lazy->getNumberOfRunningActions(), 0u);
}

TEST_F(FyxSpriteTest, ContentRectanglesAreTheContentSizeThroughTheTransform) {
    FyxSprite* s = addSprite(Vec2(200, 100), 40, 20);
    s->setScale(2.f);
    // The first rectangle ignores the scale of 2 and the position; the scaled size is 40 × 2 by 20
    // × 2.
    EXPECT_EQ(s->getContentRectNotTransform(), engine::Rect(0, 0, 40, 20));
    EXPECT_EQ(s->getContentScaleSize(), engine::Size(80, 40));
    // The sprite is centred on (200, 100), so its 80 × 40 box starts at 200 - 40 = 160 and 100 -
    // 20 = 80.
    EXPECT_EQ(s->getContentRectInWorld(), engine::Rect(160, 80, 80, 40));
}

}  // namespace
}  // namespace fyxnodetest

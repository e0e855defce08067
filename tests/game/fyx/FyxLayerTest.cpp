// FyxLayer: framework children as one unit (size, colour, fades, load, clone) and clipping
// that nests, on screen and in captures.

#include "FyxNodeFixture.h"
#include "engine/actions/Actions.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"

using engine::Color4B;
using engine::Rect;
using engine::Vec2;

namespace fyxnodetest {
namespace {

// Builds small trees that mix framework children (FyxSprite, FyxLayer) with plain engine sprites,
// acts on the layer alone and then checks the children, since the two kinds are treated
// differently. Layers go under the fixture's scene where a test needs touches or running time, and
// stage.advance moves the clock past a fade's end. The clipping tests at the end have their own
// fixture, which needs a GL context and judges the result by reading pixels back.
class FyxLayerTest : public FyxNodeTest {};

TEST_F(FyxLayerTest, ContentRectangleIsTheUnionOfFrameworkChildrenOnly) {
    FyxLayer* layer = FyxLayer::create();
    scene->addChild(layer);
    EXPECT_EQ(layer->getContentRectInWorld(), Rect(0, 0, 1024, 768));  // none yet: the canvas
    // The offset of 10 makes the world rectangle and the untransformed one differ, so mixing them
    // up would show.
    layer->setPosition(Vec2(10, 0));
    addSprite(Vec2(100, 100), 100, 100, layer);  // world (60..160, 50..150)
    addSprite(Vec2(300, 200), 40, 40, layer);    // world (290..330, 180..220)
    layer->addChild(engine::Sprite::create("button/home.png"));  // plain: not counted
    // Rect is origin and size: x runs from 60 to 330, which is 270 wide, and y from 50 to 220,
    // which is 170 high.
    EXPECT_EQ(layer->getContentRectInWorld(), Rect(60, 50, 270, 170));
    // The same union without the layer's own position: 60 - 10 = 50 in x, with y unchanged because
    // the layer moved by 0 there.
    EXPECT_EQ(layer->getContentRectNotTransform(), Rect(50, 50, 270, 170));
    EXPECT_EQ(layer->getContentScaleSize(), engine::Size(270, 170));

    // The hit test uses it: a tap between the children hits, one outside them does not.
    layer->setOnClick(rec.get(), &Recorder::onClick);
    stage.frame();
    // x = 250 lies right of the first sprite (ends at 160) and left of the second (starts at 290),
    // so the hit can come only from the union.
    stage.tap(Vec2(250, 120));
    EXPECT_EQ(rec->count("click"), 1);
    stage.tap(Vec2(600, 600));
    EXPECT_EQ(rec->count("click"), 1);
}

TEST_F(FyxLayerTest, ColourAndOpacityGoToEveryFrameworkChild) {
    FyxLayer* layer = FyxLayer::create();
    EXPECT_EQ(layer->getColor2(), engine::Color3B::white());
    FyxSprite* a = addSprite(Vec2(100, 100), 100, 100, layer);
    FyxSprite* b = addSprite(Vec2(300, 100), 100, 100, layer);
    // The children are already in place here; the layer is in no scene and no frame runs, so the
    // values must reach them within the call.
    layer->setColor2(engine::Color3B{9, 8, 7});
    layer->setOpacity2(77);
    for (FyxSprite* s : {a, b}) {
        EXPECT_EQ(s->getColor(), (engine::Color3B{9, 8, 7}));
        EXPECT_EQ(s->getOpacity(), 77);
    }
    EXPECT_EQ(layer->getColor2(), (engine::Color3B{9, 8, 7}));
}

TEST_F(FyxLayerTest, PressingALayerTintsItsChildren) {
    FyxLayer* layer = FyxLayer::create();
    scene->addChild(layer);
    FyxSprite* a = addSprite(Vec2(512, 384), 100, 100, layer);
    // No handler is set: being clickable is enough for the press tint. The sprite covers
    // (462..562, 334..434), and the touch lands on its centre.
    layer->setClickAble(true);
    stage.frame();
    stage.touchDown(Vec2(512, 384));
    EXPECT_EQ(a->getColor(), (engine::Color3B{166, 166, 166}));
    stage.touchUp(Vec2(512, 384));
    EXPECT_EQ(a->getColor(), engine::Color3B::white());
}

TEST_F(FyxLayerTest, FadeInWithShowHiddenAtDepthZeroShowsOnlyPlainChildrenDirectlyUnder) {
    FyxLayer* layer = FyxLayer::create();
    scene->addChild(layer);
    engine::Sprite* plain = engine::Sprite::create("button/home.png");
    layer->addChild(plain);
    FyxSprite* framework = addSprite(Vec2(100, 100), 100, 100, layer);
    FyxLayer* inner = FyxLayer::create();
    layer->addChild(inner);
    engine::Sprite* grandchild = engine::Sprite::create("button/home.png");
    inner->addChild(grandchild);
    // The inner layer is left out of this list, so the later checks on grandchild depend on what
    // inner passes on and not on inner being hidden itself.
    for (engine::Node* n : std::initializer_list<engine::Node*>{layer, plain, framework, grandchild}) n->setVisible(false);

    layer->runActionFadeIn(0.3f, 0.f, true, 0);
    // 0.35 s is past the 0.3 s fade, so the end state is what gets checked.
    stage.advance(0.35);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_TRUE(plain->isVisible());
    EXPECT_EQ(plain->getOpacity(), 255);
    EXPECT_FALSE(framework->isVisible());  // framework children get showHidden false at depth 0
    EXPECT_FALSE(grandchild->isVisible());

    // The depth drops by one per framework level: 1 here becomes 0 at inner, which then shows the
    // plain sprite directly under it, just as the outer layer did above.
    layer->runActionFadeIn(0.3f, 0.f, true, 1);
    stage.advance(0.35);
    EXPECT_TRUE(framework->isVisible());
    EXPECT_TRUE(grandchild->isVisible());  // the inner layer got showHidden at depth 0
}

TEST_F(FyxLayerTest, FadeOutWithHideHidesTheLayerAfterDelayAndDuration) {
    FyxLayer* layer = FyxLayer::create();
    scene->addChild(layer);
    FyxSprite* child = addSprite(Vec2(100, 100), 100, 100, layer);
    engine::Sprite* plain = engine::Sprite::create("button/home.png");
    layer->addChild(plain);
    layer->runActionFadeOut(0.4f, 0.2f, true, 0);
    // The two times add up to 0.6 s. At 0.5 s the layer must still be visible; 0.15 s more makes
    // 0.65 s, past the end.
    stage.advance(0.5);
    EXPECT_TRUE(layer->isVisible());
    stage.advance(0.15);
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(child->getOpacity(), 0);
    EXPECT_TRUE(child->isVisible());  // hide passed on only from depth 1
    EXPECT_EQ(plain->getOpacity(), 0);
    EXPECT_FALSE(plain->isVisible());
}

TEST_F(FyxLayerTest, LoadAndUnloadShowAndHideTheLayerWithItsChildren) {
    FyxLayer* layer = FyxLayer::create();
    scene->addChild(layer);
    FyxSprite* child = FyxSprite::spriteWithoutLoad(writePng("item.png", 30, 30));
    layer->addChild2(child);
    // Hidden beforehand, so that being visible afterwards can only come from the load call.
    layer->setVisible(false);
    layer->loadSpriteTexture(false);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_TRUE(child->isSpriteLoaded());
    layer->unloadSpriteTexture();
    EXPECT_FALSE(layer->isVisible());
    EXPECT_FALSE(child->isSpriteLoaded());
}

TEST_F(FyxLayerTest, CloneCopiesFrameworkChildrenAndWithDeepPlainSprites) {
    FyxLayer* layer = FyxLayer::create();
    layer->setContentSize(engine::Size(300, 200));
    FyxSprite* child = addSprite(Vec2(50, 60), 100, 100, layer);
    // The tags 4 and 9 are how the copies are found below, so the test also relies on clone
    // carrying tags over.
    child->setTag(4);
    engine::Sprite* plain = engine::Sprite::create("button/home.png");
    plain->setPosition(Vec2(7, 8));
    layer->addChild(plain, 3, 9);
    // Nothing calls setClickAble here; the copy's isClickAble check covers a state that came with
    // the handler.
    layer->setOnClick(rec.get(), &Recorder::onClick);

    // The second flag decides about plain children: false leaves the framework sprite alone (1
    // child), true adds the plain one (2 children). The cast checks that the copy is a FyxLayer
    // again.
    auto* shallow = dynamic_cast<FyxLayer*>(layer->clone(true, false)->nodeInstance());
    ASSERT_NE(shallow, nullptr);
    EXPECT_EQ(shallow->getContentSize(), engine::Size(300, 200));
    EXPECT_TRUE(shallow->isClickAble());
    ASSERT_EQ(shallow->getChildrenCount(), 1u);
    auto* childCopy = dynamic_cast<FyxSprite*>(shallow->getChildByTag(4));
    ASSERT_NE(childCopy, nullptr);
    EXPECT_EQ(childCopy->getPosition(), Vec2(50, 60));

    auto* deep = dynamic_cast<FyxLayer*>(layer->clone(true, true)->nodeInstance());
    ASSERT_EQ(deep->getChildrenCount(), 2u);
    engine::Node* plainCopy = deep->getChildByTag(9);
    ASSERT_NE(plainCopy, nullptr);
    EXPECT_EQ(plainCopy->getPosition(), Vec2(7, 8));
    EXPECT_EQ(plainCopy->getZOrder(), 3);
    // Compares pointers: the copy shares the texture and does not get a second one.
    EXPECT_EQ(static_cast<engine::Sprite*>(plainCopy)->getTexture(), plain->getTexture());
}

// --- Clipping ----------------------------------------------------------------------------------

class FyxLayerClip : public FyxNodeTest {
protected:
    // The base SetUp must run first because it creates the scene used below. Without a GL context
    // the skip returns from here, and the test body does not run.
    void SetUp() override {
        FyxNodeTest::SetUp();
        if (!stage.enableRendering()) GTEST_SKIP() << "no GL context";
        writePng("red.png", 16, 16, {255, 0, 0, 255});
        writePng("blue.png", 16, 16, {0, 0, 255, 255});
        // outer clips to (100..500)²; inner, inside it, to (300..700)² of its own space and shows
        // red everywhere; after inner, outer draws a blue band along the bottom.
        outer = FyxLayer::create();
        outer->setClipArea(Rect(100, 100, 400, 400));
        scene->addChild(outer);
        inner = FyxLayer::create();
        inner->setClipArea(Rect(300, 300, 400, 400));
        // The z orders 0 and 1 fix the drawing order, which the check for the restored outer clip
        // depends on.
        outer->addChild(inner, 0);
        inner->addChild(cover("red.png", Rect(0, 0, 1024, 768)));
        outer->addChild(cover("blue.png", Rect(0, 0, 1024, 200)), 1);
    }

    // Stretches a picture to fill r exactly. The anchor at the corner makes the position r's
    // origin, and the divisor 16 ties this to the 16 × 16 pictures written in SetUp: a width of
    // 1024 gives a scale of 64.
    static engine::Sprite* cover(const std::string& file, const Rect& r) {
        engine::Sprite* s = engine::Sprite::create(file);
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(r.origin);
        s->setScale(r.size.width / 16.f, r.size.height / 16.f);
        return s;
    }

    /// The pixel at design point p of an image of the canvas at scale pixels per point.
    static Color4B at(const engine::Image& image, Vec2 p, float scale = 1.f) {
        // Image rows count from the top, design points from the bottom, hence the flip. At scale
        // 0.5 the image is 384 high, so (400, 400) reads column 200, row 384 - 1 - 200 = 183.
        return image.getPixel(static_cast<int>(p.x * scale), image.getHeight() - 1 - static_cast<int>(p.y * scale));
    }

    // Shared by the screen and capture tests, so both must clip alike. Where something must be
    // absent, one channel is compared, which leaves the background free to have other channels
    // set.
    void expectClipped(const engine::Image& image, float scale) {
        SCOPED_TRACE(scale);
        EXPECT_EQ(at(image, {400, 400}, scale), (Color4B{255, 0, 0, 255}));  // inside both clips
        EXPECT_EQ(at(image, {200, 400}, scale).r, 0);                      // outer only: no red
        EXPECT_EQ(at(image, {600, 600}, scale).r, 0);                      // inner only: no red
        EXPECT_EQ(at(image, {300, 150}, scale), (Color4B{0, 0, 255, 255}));  // the band in outer
        EXPECT_EQ(at(image, {700, 150}, scale).b, 0);  // the outer clip is back after inner
        // Inside the blue band (y below 200) but under the outer clip's lower edge at 100.
        EXPECT_EQ(at(image, {300, 50}, scale).b, 0);
    }

    // Plain pointers into the tree under scene; they stay null when SetUp skips.
    FyxLayer* outer = nullptr;
    FyxLayer* inner = nullptr;
};

TEST_F(FyxLayerClip, NestedClipsIntersectAndTheOuterClipComesBack) {
    engine::Ref<engine::Image> shot = stage.screenshotPixels();
    ASSERT_TRUE(shot);
    expectClipped(*shot, 1.f);
    EXPECT_EQ(outer->getLastScissorRect(), Rect(100, 100, 400, 400));
    // The inner clip as applied is the intersection: 300..700 cut by 100..500 leaves 300..500, so
    // 200 each way.
    EXPECT_EQ(inner->getLastScissorRect(), Rect(300, 300, 200, 200));
    // A depth of 0 after the frame means that each clip pushed was popped again.
    EXPECT_EQ(stage.renderer()->scissorDepth(), 0u);
}

TEST_F(FyxLayerClip, CapturesComputeTheirOwnClip) {
    // Drawn into a half-size off-screen picture that no screen frame preceded.
    engine::Ref<engine::Image> half(engine::captureNode(scene, 0.5f));
    ASSERT_TRUE(half);
    ASSERT_EQ(half->getWidth(), 512);
    expectClipped(*half, 0.5f);
}

TEST_F(FyxLayerClip, AClipInParentSpaceIgnoresTheLayersOwnPosition) {
    // With the inner clip off, the red picture is limited by the outer clip alone.
    inner->setClipEnabled(false);
    // The red picture moves along and now covers x from 100 to 1124, so both sample points lie on
    // it and the clip alone decides. At y = 400 the blue band plays no part.
    outer->setPosition(Vec2(100, 0));
    outer->setClipArea(Rect(100, 100, 400, 400), true);  // in the scene's space
    engine::Ref<engine::Image> shot = stage.screenshotPixels();
    ASSERT_TRUE(shot);
    EXPECT_EQ(at(*shot, {150, 400}), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(at(*shot, {550, 400}).r, 0);
    // The same numbers now count from the layer: 100..500 becomes 200..600 in the scene, so x =
    // 150 falls out and x = 550 comes in.
    outer->setClipArea(Rect(100, 100, 400, 400), false);  // moves with the layer
    shot = stage.screenshotPixels();
    EXPECT_EQ(at(*shot, {150, 400}).r, 0);
    EXPECT_EQ(at(*shot, {550, 400}), (Color4B{255, 0, 0, 255}));
}

}  // namespace
}  // namespace fyxnodetest

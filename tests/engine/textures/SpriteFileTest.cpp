// Sprites made from files and frames, re-initialised in place, and pictures loaded in the
// background that must never overwrite a newer picture or reach a destroyed sprite.
#include "engine/nodes/Sprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TextureFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Scene.h"
#include "engine/textures/SpriteFrame.h"

namespace test {
namespace {

using engine::Rect;
using engine::Ref;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

// Every test starts with two pictures whose sizes differ in both directions, a.png at 10 × 6 and
// b.png at 4 × 12, so a size check alone tells which one a sprite shows. The running scene lets
// tests add sprites that are live in a tree.
class SpriteFileTest : public TextureFixture {
protected:
    void SetUp() override {
        TextureFixture::SetUp();
        writePng("a.png", 10, 6);
        writePng("b.png", 4, 12);
        scene_ = engine::Scene::create();
        stage_.run(scene_);
    }
    // A plain pointer that holds no reference. Tests that drain the pool or run frames count on
    // the stage to keep the scene alive.
    engine::Scene* scene_ = nullptr;
};

TEST_F(SpriteFileTest, FromFileUsesTheCacheAndKeepsTheName) {
    Sprite* s = Sprite::create("a.png");
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getTexture(), cache().textureForKey("a.png"));
    EXPECT_EQ(s->getFileName(), "a.png");
    EXPECT_EQ(s->getContentSize(), Size(10, 6));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 10, 6));
    // The pointers are compared, so a second sprite from the same file must share the texture and
    // not load its own.
    EXPECT_EQ(Sprite::create("a.png")->getTexture(), s->getTexture());

    // The content size follows the requested part, 3 × 4, and not the 10 × 6 picture it is cut
    // from.
    Sprite* part = Sprite::create("a.png", Rect(2, 1, 3, 4));
    EXPECT_EQ(part->getTextureRect(), Rect(2, 1, 3, 4));
    EXPECT_EQ(part->getContentSize(), Size(3, 4));
}

TEST_F(SpriteFileTest, MissingFileOrFrameGivesAnEmptySpriteAndALogLine) {
    // Each maker is paired with the text its log line must contain. The makers are lambdas so that
    // they run inside the loop, after the log has been cleared.
    const std::pair<const char*, std::function<Sprite*()>> makers[] = {
        {"gone.png", [] { return Sprite::create("gone.png"); }},
        {"gone.png", [] { return Sprite::create("gone.png", Rect(0, 0, 2, 2)); }},
        {"noframe.png", [] { return Sprite::createWithSpriteFrameName("noframe.png"); }},
        {"no frame", [] { return Sprite::createWithSpriteFrame(nullptr); }},
    };
    for (const auto& [name, make] : makers) {
        SCOPED_TRACE(name);
        // The first two makers log the same name, so without this the second could pass on the
        // line left by the first.
        logs_.clear();
        Sprite* s = make();
        // A failed load still has to return a usable sprite, and the checks below dereference it.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getTexture(), nullptr);
        EXPECT_EQ(s->getContentSize(), Size(0, 0));
        EXPECT_EQ(s->displayFrame(), nullptr);
        EXPECT_TRUE(logs_.has({name})) << logs_.dump();
    }
    EXPECT_EQ(Sprite::create("gone.png")->getFileName(), "gone.png");  // what was asked for reads back
}

TEST_F(SpriteFileTest, FromFrameNameShowsTheFramesRegion) {
    engine::Texture2D* picture = cache().addImage("a.png");
    // The rect gives the upright size, 4 × 3, even though the frame is flagged as rotated. The
    // sprite must report the same 4 × 3 and not swap the sides.
    frames().addSpriteFrame(engine::SpriteFrame::createWithTexture(picture, Rect(1, 1, 4, 3), true, Vec2(), Size(4, 3)),
                            "piece");
    Sprite* s = Sprite::createWithSpriteFrameName("piece");
    EXPECT_EQ(s->getTexture(), picture);
    EXPECT_EQ(s->getTextureRect(), Rect(1, 1, 4, 3));
    EXPECT_TRUE(s->isTextureRectRotated());
    EXPECT_EQ(s->getContentSize(), Size(4, 3));
    EXPECT_EQ(s->displayFrame(), frames().spriteFrameByName("piece"));
}

TEST_F(SpriteFileTest, ReinitialisingInPlaceKeepsTheTreeState) {
    Sprite* s = Sprite::create("a.png");
    scene_->addChild(s, 5, 77);
    s->addChild(engine::Node::create());
    s->setPosition(30.f, 40.f);
    s->setAnchorPoint(Vec2(0.2f, 0.7f));
    engine::SpriteFrame* frame =
        engine::SpriteFrame::createWithTexture(cache().addImage("a.png"), Rect(0, 0, 5, 5));
    // These run in turn on one sprite, so each starts from what the one before left behind. The
    // content size changes under the position and anchor, which must not move with it.
    const std::pair<const char*, std::function<void()>> reinits[] = {
        {"file", [s] { s->initWithFile("b.png"); }},
        {"frame", [s, frame] { s->initWithSpriteFrame(frame); }},
        {"missing file", [s] { s->initWithFile("gone.png"); }},
    };
    for (const auto& [what, reinit] : reinits) {
        SCOPED_TRACE(what);
        reinit();
        EXPECT_EQ(s->getParent(), scene_);
        EXPECT_EQ(s->getChildrenCount(), 1u);
        EXPECT_EQ(s->getPosition(), Vec2(30.f, 40.f));
        EXPECT_EQ(s->getAnchorPoint(), Vec2(0.2f, 0.7f));
        EXPECT_EQ(s->getZOrder(), 5);
        EXPECT_EQ(s->getTag(), 77);
        EXPECT_TRUE(s->isRunning());
    }
    // The sprite was emptied by the last entry of the table, so this also shows that it can take a
    // picture again after a failed load.
    s->initWithFile("b.png");
    EXPECT_EQ(s->getContentSize(), Size(4, 12));
    EXPECT_EQ(s->getFileName(), "b.png");
}

TEST_F(SpriteFileTest, BackgroundPictureArrivesOnALaterFrame) {
    Sprite* s = Sprite::create("b.png");
    scene_->addChild(s);
    s->setTextureAsync("a.png");
    EXPECT_TRUE(s->isTextureAsyncPending());
    EXPECT_EQ(s->getPendingFileName(), "a.png");
    EXPECT_EQ(s->getFileName(), "b.png");  // still showing the old picture
    // Frames are run until the request is finished, and the test stops here if it never is.
    ASSERT_TRUE(framesUntil([&] { return !s->isTextureAsyncPending(); }));
    EXPECT_EQ(s->getTexture(), cache().textureForKey("a.png"));
    EXPECT_EQ(s->getFileName(), "a.png");
    EXPECT_EQ(s->getContentSize(), Size(10, 6));

    s->setTextureAsync("gone.png");  // a missing file completes too: the sprite is emptied
    ASSERT_TRUE(framesUntil([&] { return !s->isTextureAsyncPending(); }));
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_TRUE(logs_.has({"gone.png"})) << logs_.dump();
}

TEST_F(SpriteFileTest, LateCompletionNeverOverwritesANewerPicture) {
    // Loaded up front so that all four cases can be compared with the same texture pointer.
    engine::Texture2D* b = cache().addImage("b.png");
    // Each entry is a different way to give the sprite a newer picture while its request for a.png
    // is still outstanding.
    const std::pair<const char*, std::function<void(Sprite*)>> newer[] = {
        {"sync file", [](Sprite* s) { s->initWithFile("b.png"); }},
        {"async file", [](Sprite* s) { s->setTextureAsync("b.png"); }},
        {"texture", [b](Sprite* s) { s->setTexture(b); }},
        {"frame", [b](Sprite* s) { s->setDisplayFrame(engine::SpriteFrame::createWithTexture(b, Rect(0, 0, 4, 12))); }},
    };
    for (const auto& [what, change] : newer) {
        SCOPED_TRACE(what);
        cache().removeTextureForKey("a.png");  // so "a" really decodes each time
        Sprite* s = Sprite::create();
        scene_->addChild(s);
        s->setTextureAsync("a.png");
        change(s);
        // The wait is on the cache's count and not on the sprite's own flag, because a newer
        // picture may clear that flag early. The checks mean something only once the late a.png
        // has been delivered.
        ASSERT_TRUE(framesUntil([&] { return cache().pendingAsyncCount() == 0; }));
        EXPECT_EQ(s->getTexture(), b);
        EXPECT_FALSE(s->isTextureAsyncPending());
    }

    // Unloaded before the picture arrived: it stays unloaded.
    Sprite* s = Sprite::create();
    scene_->addChild(s);
    s->setTextureAsync("b.png");
    // Cancelled before a frame has run, so the completion is still to come and must find that the
    // sprite no longer wants it.
    s->cancelTextureAsync();
    ASSERT_TRUE(framesUntil([&] { return cache().pendingAsyncCount() == 0; }));
    EXPECT_EQ(s->getTexture(), nullptr);
}

TEST_F(SpriteFileTest, SpriteDestroyedBeforeItsPictureArrivesIsSkipped) {
    Ref<Sprite> doomed = Sprite::create();
    Sprite* survivor = Sprite::create();
    // The scene has to take the survivor before the pool is drained, since nothing else in the
    // test holds a reference to it.
    scene_->addChild(survivor);
    engine::AutoreleasePool::shared().drain();  // the Ref is now the only owner
    doomed->setTextureAsync("a.png");
    // Both sprites ask for the same file, so skipping the destroyed one must not cost the other
    // its picture.
    survivor->setTextureAsync("a.png");
    doomed = nullptr;  // destroyed here, before any frame
    ASSERT_TRUE(framesUntil([&] { return cache().pendingAsyncCount() == 0; }));
    EXPECT_EQ(survivor->getTexture(), cache().textureForKey("a.png"));
}

}  // namespace
}  // namespace test

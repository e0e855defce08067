// YolModalDialog: opening and closing with their timings per animation type, the mask's
// fade, touches swallowed outside the content while the content's buttons work, reopening
// while closing, and self-removal that leaves no owner holding a dead pointer.

#include "YolWidgetFixture.h"
#include "engine/nodes/LayerColor.h"
#include "yol/dialog/YolModalDialog.h"

using engine::Vec2;

namespace yolwidgettest {
namespace {

class YolDialogTest : public YolWidgetTest {
protected:
    /// A dialog around a 400 × 300 panel centred in the window, holding a 100 × 100 button at
    /// (600, 384) that clicks into buttonRec; added to the scene at z-order 1000.
    YolModalDialog* makeDialog() {
        content = FyxLayer::create();
        addSprite(Vec2(512, 384), 400, 300, content);
        button = addSprite(Vec2(600, 384), 100, 100, content);
        button->setNewTouchPriority(-128);
        button->setSwallowsTouches(true);
        button->setOnClick(buttonRec.get(), &Recorder::onClick);
        YolModalDialog* d = YolModalDialog::create(content);
        scene->addChild(d, 1000);
        return d;
    }

    /// A dialog around a single 200 × 200 sprite at scale s (for the scale timelines).
    YolModalDialog* makeSpriteDialog(float s) {
        FyxSprite* panel = FyxSprite::create(writePng("panel.png", 200, 200));
        panel->setPosition(Vec2(512, 384));
        panel->setScale(s);
        spriteContent = panel;
        YolModalDialog* d = YolModalDialog::create(panel);
        scene->addChild(d, 1000);
        return d;
    }

    int maskOpacity(YolModalDialog* d) { return d->getMask()->getOpacity(); }

    FyxLayer* content = nullptr;
    FyxSprite* button = nullptr;
    FyxSprite* spriteContent = nullptr;
    engine::Ref<Recorder> buttonRec = engine::makeRef<Recorder>();
};

TEST_F(YolDialogTest, StartsHiddenWithItsContentDisabled) {
    YolModalDialog* d = makeDialog();
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(d->isShowing());
    EXPECT_FALSE(content->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(d->getChildren().front(), d->getMask());
    EXPECT_EQ(maskOpacity(d), 0);
    EXPECT_EQ(YolModalDialog::create(nullptr), nullptr);
}

// The mask gains 300 opacity per second up to 150 and loses it again after close.
TEST_F(YolDialogTest, MaskFadesInToHalfOpacityAndOutAgain) {
    YolModalDialog* d = makeDialog();
    d->show(YolModalDialogAnimationTypePop);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->isShowing());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(d->getMask()->getContentSize(), engine::Size(1024, 768));
    EXPECT_EQ(maskOpacity(d), 0);
    stage.advance(0.1);
    EXPECT_NEAR(maskOpacity(d), 30, 1);
    stage.advance(0.15);
    EXPECT_NEAR(maskOpacity(d), 75, 1);
    stage.advance(0.25);
    EXPECT_EQ(maskOpacity(d), 150);
    stage.advance(1.0);
    EXPECT_EQ(maskOpacity(d), 150);

    d->close(false);
    EXPECT_FALSE(d->isShowing());
    EXPECT_FALSE(button->isEnabled());
    stage.advance(0.25);
    EXPECT_NEAR(maskOpacity(d), 75, 1);
    EXPECT_TRUE(d->isVisible());
    stage.advance(0.25);
    EXPECT_EQ(maskOpacity(d), 0);
    EXPECT_TRUE(d->isVisible());  // hidden only at 0.6 s
    stage.advance(0.12);
    EXPECT_FALSE(d->isVisible());
    EXPECT_NE(d->getParent(), nullptr);  // close(false) keeps it
}

// A moved and scaled dialog still darkens the whole window.
TEST_F(YolDialogTest, MaskCoversTheWindowWhereverTheDialogIs) {
    YolModalDialog* d = makeDialog();
    d->setScale(0.5f);  // around the layer's centre
    d->setPosition(Vec2(100, 50));
    d->show(0);
    const engine::Rect world = d->getMask()->getBoundingBoxInWorld();
    EXPECT_NEAR(world.minX(), 0, 0.01);
    EXPECT_NEAR(world.minY(), 0, 0.01);
    EXPECT_NEAR(world.size.width, 1024, 0.01);
    EXPECT_NEAR(world.size.height, 768, 0.01);
}

struct ScaleStep {
    double at;     // seconds after the call
    float scale;   // the content's scale then (the saved scale is 0.8)
    bool visible;  // the content's node
};

struct ScaleTimeline {
    const char* name;
    int type;
    bool closing;
    std::vector<ScaleStep> steps;
    friend std::ostream& operator<<(std::ostream& o, const ScaleTimeline& t) { return o << t.name; }
};

class YolDialogScaleTest : public YolDialogTest, public ::testing::WithParamInterface<ScaleTimeline> {};

TEST_P(YolDialogScaleTest, ContentScaleFollowsTheTimelineOfItsType) {
    const ScaleTimeline& t = GetParam();
    YolModalDialog* d = makeSpriteDialog(0.8f);
    d->show(t.type);
    if (t.closing) {
        stage.advance(1.0);
        d->close(false);
    }
    double now = 0;
    for (const ScaleStep& s : t.steps) {
        stage.advance(s.at - now);
        now = s.at;
        EXPECT_NEAR(spriteContent->getScaleX(), s.scale, 0.005) << t.name << " at " << s.at;
        EXPECT_NEAR(spriteContent->getScaleY(), s.scale, 0.005) << t.name << " at " << s.at;
        EXPECT_EQ(spriteContent->isVisible(), s.visible) << t.name << " at " << s.at;
    }
}

// Back-out at t = 0.7 of 0.5 s is 1.0802 of the way; back-in at t = 0.7 is 0.0929 of the way (from 0.8 to 0.5).
INSTANTIATE_TEST_SUITE_P(
    YolDialogScale, YolDialogScaleTest,
    ::testing::Values(
        ScaleTimeline{"pop in", 1, false, {{0.0, 0.4f, false}, {0.2, 0.96f, true}, {0.3, 0.64f, true}, {0.4, 0.8f, true}, {1.0, 0.8f, true}}},
        ScaleTimeline{"grow in", 2, false, {{0.35, 0.4f + 0.4f * 1.0802f, true}, {0.5, 0.8f, true}}},
        ScaleTimeline{"no animation", 0, false, {{0.5, 0.4f, false}}},
        ScaleTimeline{"pop out", 1, true, {{0.2, 1.04f, true}, {0.4, 0.08f, false}}},
        ScaleTimeline{"grow out", 2, true, {{0.35, 0.8f - 0.3f * 0.0929f, true}, {0.5, 0.5f, false}}}),
    [](const ::testing::TestParamInfo<ScaleTimeline>& i) {
        std::string n = i.param.name;
        for (char& c : n) c = (c == ' ') ? '_' : c;
        return n;
    });

// The grow-type closing fades the whole content, children included; a later opening shows it
// as it was, also when it comes in the middle of the fade.
TEST_F(YolDialogTest, GrowCloseFadesTheContentAndReopeningRestoresIt) {
    YolModalDialog* d = makeDialog();
    button->setOpacity(200);
    d->show(2);
    stage.advance(1.0);
    d->close(false);
    stage.advance(0.25);
    EXPECT_NEAR(button->getOpacity(), 100, 3);
    d->show(2);
    stage.advance(0.6);
    EXPECT_EQ(button->getOpacity(), 200);
    d->close(false);
    stage.advance(1.0);
    EXPECT_EQ(button->getOpacity(), 0);
    d->show(2);
    stage.advance(0.6);
    EXPECT_EQ(button->getOpacity(), 200);
    EXPECT_TRUE(content->isVisible());
}

TEST_F(YolDialogTest, ShowTwiceRunsTheAnimationOnce) {
    YolModalDialog* d = makeSpriteDialog(0.8f);
    d->show(1);
    stage.advance(0.2);
    d->show(1);  // a restart would drop the scale back to 0.4
    stage.advance(0.1);
    EXPECT_NEAR(spriteContent->getScale(), 0.64f, 0.005);
    EXPECT_EQ(d->getAnimationType(), 1);
}

TEST_F(YolDialogTest, CloseTwiceRunsTheClosingOnce) {
    YolModalDialog* d = makeSpriteDialog(0.8f);
    d->show(1);
    stage.advance(1.0);
    d->close(false);
    EXPECT_FALSE(d->isShowing());
    stage.advance(0.3);
    d->close(true);  // ignored: neither a second timeline nor a removal
    stage.advance(0.32);
    EXPECT_FALSE(d->isVisible());  // the first close's 0.6 s
    stage.advance(1.0);
    EXPECT_EQ(d->getParent(), scene);
}

// Closing with remove: the dialog leaves its parent after 0.7 s, tells its owner first, and a
// weak pointer to it is null once it is freed.
TEST_F(YolDialogTest, CloseWithRemoveLeavesNoDanglingPointer) {
    engine::WeakRef<YolModalDialog> weak = makeDialog();
    weak->setOnRemoved(rec.get(), &Recorder::onNode);
    weak->show(1);
    stage.advance(1.0);
    weak->close(true);
    stage.advance(0.65);
    ASSERT_NE(weak.get(), nullptr);
    EXPECT_EQ(weak->getParent(), scene);
    EXPECT_EQ(rec->count(), 0);
    stage.advance(0.1);
    ASSERT_EQ(rec->count(), 1);
    rec->nodes.clear();  // the recorder's own reference
    stage.frame();
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_TRUE(scene->getChildren().empty());
}

// A show while closing calls off the pending hide and removal and opens the dialog again.
TEST_F(YolDialogTest, ShowWhileClosingReopensTheDialog) {
    YolModalDialog* d = makeSpriteDialog(0.8f);
    d->setOnRemoved(rec.get(), &Recorder::onNode);
    d->show(1);
    stage.advance(1.0);
    d->close(true);
    stage.advance(0.3);
    EXPECT_TRUE(d->isClosing());
    d->show(1);
    EXPECT_TRUE(d->isShowing());
    stage.advance(2.0);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->getParent(), scene);
    EXPECT_EQ(rec->count(), 0);
    EXPECT_EQ(maskOpacity(d), 150);
    EXPECT_NEAR(spriteContent->getScale(), 0.8f, 0.001);
    EXPECT_TRUE(spriteContent->isVisible());
    EXPECT_TRUE(spriteContent->isEnabled());
}

class YolDialogTouchTest : public YolDialogTest {
protected:
    void SetUp() override {
        YolDialogTest::SetUp();
        // Something of the scene outside the dialog's content that would take a tap.
        behind = addSprite(Vec2(100, 100), 100, 100);
        behind->setOnClick(behindRec.get(), &Recorder::onClick);
        dialog = makeDialog();
        stage.frame();
    }
    FyxSprite* behind = nullptr;
    YolModalDialog* dialog = nullptr;
    engine::Ref<Recorder> behindRec = engine::makeRef<Recorder>();
};

TEST_F(YolDialogTouchTest, OutsideTouchesStopAtTheDialogWhileTheContentsButtonsWork) {
    stage.tap(Vec2(100, 100));
    EXPECT_EQ(behindRec->count(), 1);  // closed: the scene takes it

    dialog->setOnClickOutside(rec.get(), &Recorder::onClick);
    dialog->show(1);
    stage.advance(0.5);
    stage.tap(Vec2(100, 100));
    EXPECT_EQ(behindRec->count(), 1);
    ASSERT_EQ(rec->count(), 1);
    EXPECT_EQ(rec->nodes[0].get(), dialog);

    stage.tap(Vec2(600, 384));  // the content's button
    EXPECT_EQ(buttonRec->count(), 1);
    stage.tap(Vec2(400, 384));  // the content's panel: neither outside nor behind
    EXPECT_EQ(rec->count(), 1);
    EXPECT_EQ(behindRec->count(), 1);

    // A drag outside is swallowed but is no click.
    stage.drag(Vec2(100, 100), Vec2(100, 140), 0.2);
    EXPECT_EQ(rec->count(), 1);
    EXPECT_EQ(behindRec->count(), 1);
}

TEST_F(YolDialogTouchTest, AnOutsideTapWithoutHandlerIsSwallowed) {
    dialog->show(2);
    stage.advance(0.6);
    stage.tap(Vec2(100, 100));
    EXPECT_EQ(behindRec->count(), 0);
}

TEST_F(YolDialogTouchTest, ClosingKeepsSwallowingUntilHiddenAndTheButtonsAreOff) {
    dialog->show(1);
    stage.advance(0.5);
    dialog->close(false);
    stage.advance(0.3);
    stage.tap(Vec2(100, 100));
    stage.tap(Vec2(600, 384));
    EXPECT_EQ(behindRec->count(), 0);
    EXPECT_EQ(buttonRec->count(), 0);
    stage.advance(0.4);
    stage.tap(Vec2(100, 100));
    EXPECT_EQ(behindRec->count(), 1);
}

}  // namespace
}  // namespace yolwidgettest

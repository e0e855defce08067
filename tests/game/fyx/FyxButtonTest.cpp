// FyxButton: click effects and sounds, the class-wide defaults, the title and idle animations.

#include "FyxNodeFixture.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/labels/LabelTTF.h"
#include "fyx/nodes/FyxButton.h"

using engine::Vec2;

namespace fyxnodetest {
namespace {

// Places one button at (512, 384), taps that point, and judges the result by the recorded clicks,
// the recorded sound paths and the button's own actions and scale. The click defaults belong to
// the FyxButton class, so TearDown puts them back for the next test. Recorded clicks and sounds
// pile up within a test, so counts are totals unless a test clears them. Time moves only through
// the stage, so each wait decides whether a bounce is still running at the next tap.
class FyxButtonTest : public FyxNodeTest {
protected:
    void SetUp() override {
        FyxNodeTest::SetUp();
        FyxUtils::addEffect("sound/button.mp3");
        FyxUtils::addEffect("sound/button2.mp3");
    }
    void TearDown() override {
        FyxButton::setClickEffectDefault(0);
        FyxButton::setClickButtonSoundName("button");
        FyxNodeTest::TearDown();
    }

    FyxButton* addButton(int effect) {
        FyxButton* b = FyxButton::create("button/home.png");  // 120 × 120
        b->setClickEffectType(effect);
        b->setPosition(Vec2(512, 384));
        b->setOnClick(rec.get(), &Recorder::onClick);
        scene->addChild(b);
        stage.frame();
        return b;
    }

    /// How often the default click sound was heard.
    size_t clicksHeard() {
        // Exact path match: another button sound, such as button2, is not counted.
        size_t n = 0;
        for (const auto& p : stage.audio().played()) n += (p == "sound/button.mp3");
        return n;
    }
};

TEST_F(FyxButtonTest, EffectOneBouncesAndIgnoresClicksDuringTheBounce) {
    FyxButton* b = addButton(1);
    stage.tap(Vec2(512, 384));
    EXPECT_NE(b->getActionByTag(FyxButton::kBounceTag), nullptr);
    stage.advance(0.3);
    stage.tap(Vec2(512, 384));  // within the 0.6 s bounce
    EXPECT_EQ(rec->count("click"), 1);
    EXPECT_EQ(clicksHeard(), 1u);
    // 0.3 + 0.4 = 0.7 s since the first tap, past the 0.6 s bounce, so the scale is back at 1 and
    // taps count again.
    stage.advance(0.4);
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
    stage.tap(Vec2(512, 384));
    EXPECT_EQ(rec->count("click"), 2);
    EXPECT_EQ(clicksHeard(), 2u);
}

TEST_F(FyxButtonTest, EffectZeroIsSilentAndOtherEffectsOnlySound) {
    struct Case {
        int effect;
        size_t sounds;
        bool bounce;
    };
    for (const Case& c : {Case{0, 0, false}, Case{2, 1, false}, Case{1, 1, true}}) {
        SCOPED_TRACE(c.effect);
        // Sounds and clicks from the case before would otherwise be added to this one's counts.
        stage.audio().clear();
        rec->events.clear();
        FyxButton* b = addButton(c.effect);
        stage.tap(Vec2(512, 384));
        EXPECT_EQ(rec->count("click"), 1);
        EXPECT_EQ(clicksHeard(), c.sounds);
        EXPECT_EQ(b->getActionByTag(FyxButton::kBounceTag) != nullptr, c.bounce);
        // Every case uses the same spot, so the old button has to leave before the next one is
        // tapped.
        b->removeFromParent();
        stage.advance(1.0);
    }
}

TEST_F(FyxButtonTest, DefaultsAreCopiedWhenAButtonIsMade) {
    {
        std::string temporary = "button2";
        FyxButton::setClickButtonSoundName(temporary);
        FyxButton::setClickEffectDefault(2);
    }  // the caller's text is gone
    FyxButton* b = FyxButton::create("button/home.png");
    EXPECT_EQ(b->getClickEffectType(), 2);
    EXPECT_EQ(b->getClickSoundName(), "button2");
    FyxButton::setClickButtonSoundName("button");  // later changes do not reach made buttons
    b->setPosition(Vec2(512, 384));
    b->setOnClick(rec.get(), &Recorder::onClick);
    scene->addChild(b);
    stage.frame();
    stage.tap(Vec2(512, 384));
    // Comparing the whole list also shows that the default button.mp3 was not played alongside.
    EXPECT_EQ(stage.audio().played(), std::vector<std::string>{"sound/button2.mp3"});

    b->setClickSoundName("");
    stage.advance(1.0);
    stage.tap(Vec2(512, 384));
    EXPECT_EQ(rec->count("click"), 2);
    EXPECT_EQ(stage.audio().played().size(), 1u);
}

TEST_F(FyxButtonTest, TitleIsMadeOnFirstUseCentredAndShown) {
    FyxButton* b = FyxButton::create("button/home.png");
    engine::LabelTTF* title = b->getTitleControl();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title, b->getTitleControl());
    EXPECT_EQ(title->getParent(), b);
    EXPECT_EQ(title->getString(), "");
    EXPECT_EQ(title->getFontSize(), 20.f);
    // Half of the 120 × 120 picture in each direction.
    EXPECT_EQ(title->getPosition(), Vec2(60, 60));
    // Hidden on purpose, so that the visibility check below proves setTitle shows the label again.
    title->setVisible(false);
    b->setTitle("Play");
    b->setTitleColor(engine::Color3B{1, 2, 3});
    b->setTitleFontSize(30);
    EXPECT_EQ(title->getString(), "Play");
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->getColor(), (engine::Color3B{1, 2, 3}));
    EXPECT_EQ(title->getFontSize(), 30.f);
}

TEST_F(FyxButtonTest, IdleAnimationsStartOnEntering) {
    FyxButton* breathe = FyxButton::create("button/home.png");
    // Set before the button is in the scene; the animation has to wait for addChild.
    breathe->setIdleAnimation(2);
    FyxButton* still = FyxButton::create("button/home.png");
    scene->addChild(breathe);
    scene->addChild(still);
    stage.advance(1.0);
    EXPECT_NEAR(breathe->getScale(), 0.8f, 1e-4f);
    EXPECT_EQ(still->getNumberOfRunningActions(), 0u);
    // One breath takes 2 s: down to 0.8 after the first second, back to 1.0 after the next.
    stage.advance(1.0);
    EXPECT_NEAR(breathe->getScale(), 1.0f, 1e-4f);

    FyxButton* bounce = FyxButton::create("button/home.png");
    bounce->setIdleAnimation(1);
    scene->addChild(bounce);
    // Only growth is checked at this moment, not an exact scale, so the bounce's peak may change
    // without breaking the test.
    stage.advance(5.1);
    EXPECT_GT(bounce->getScale(), 1.0f);
}

}  // namespace
}  // namespace fyxnodetest

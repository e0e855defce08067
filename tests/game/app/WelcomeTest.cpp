// The title scene: its entrance, the play button on a fresh install and with a saved name, the
// back key, the information dialog, the for-parents button and the music switch's place.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/Welcome.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/plistnode/FyxSpritePList.h"
#include "fyx/scenefile/FyxLayerJson.h"
#include "fyx/skeleton/FyxSkeletonAnimation.h"
#include "yol/dialog/YolModalDialog.h"

using apptest::AppTest;
using engine::Vec2;

namespace {

Vec2 centreOf(engine::Node* node) {
    const engine::Rect box = node->getBoundingBoxInWorld();
    return Vec2(box.origin.x + box.size.width / 2.f, box.origin.y + box.size.height / 2.f);
}

// InfoCase below keeps a bare pointer into this string, so it has to live for the whole run;
// namespace scope sees to that.
const std::string kRating =
    ",If you like this game please rate it to keep free updates coming. Thanks!,"
    "https://play.brimble.example/store/apps/details?id=com.brimble.park,0";

}  // namespace

// Tests that look at a freshly built layer call Welcome::create() themselves; those that tap go
// through showTitle(), which sets welcome and leaves the title running with its entrance over. The
// inherited constructors let a derived fixture choose the screen size.
class WelcomeTest : public AppTest {
protected:
    using AppTest::AppTest;

    void SetUp() override {
        AppTest::SetUp();
        Common::loadEffect();
    }
    /// Shows the title scene and lets its entrance finish.
    void showTitle() {
        engine::Scene* scene = Welcome::scene();
        ASSERT_NE(scene, nullptr);
        // The layer is taken as the scene's first child. A failed ASSERT leaves this helper only,
        // and welcome then stays null in the calling test.
        welcome = dynamic_cast<Welcome*>(scene->getChildren().at(0));
        ASSERT_NE(welcome, nullptr);
        stage.run(scene);
        stage.advance(0.8);
    }
    void pressPlay() { stage.tap(centreOf(welcome->getPlayButton())); }
    // Either of the two settings is enough to send play to SCENE_ID_GROUND, as the table of
    // WelcomePlayTest shows; together they describe a player who has been here before.
    void saveName() {
        GameManager::sharedGameManager()->setNotFirstPlayGame();
        GameManager::sharedGameManager()->setUserName("Alpha");
    }

    Welcome* welcome = nullptr;
};

TEST_F(WelcomeTest, BuildsThePageTheGateAndTheHiddenPlayButton) {
    Welcome* layer = Welcome::create();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getPlayButton(), nullptr);
    EXPECT_FALSE(layer->getPlayButton()->isVisible());
    for (int i = 0; i < Welcome::kGateCount; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(layer->getGate(i), nullptr);
        EXPECT_EQ(layer->getGate(i)->getPlayingAnimationName(), "aniIdle");
        EXPECT_TRUE(layer->getGate(i)->isAnimationLoop());
        EXPECT_EQ(layer->getGate(i)->getZOrder(), i + 2);
    }
    EXPECT_EQ(layer->getGate(6)->getPosition().y, layer->getGate(0)->getPosition().y - 180.f);
    ASSERT_NE(layer->getInfoDialog(), nullptr);
    EXPECT_FALSE(layer->getInfoDialog()->isShowing());
    EXPECT_EQ(layer->getInfoDialog()->getZOrder(), 500);
}

TEST_F(WelcomeTest, TheEntranceStartsTheMusicAndBringsThePlayButtonAndBottomButtonsIn) {
    showTitle();
    EXPECT_EQ(stage.audio().music().path, "sound/background1.mp3");
    EXPECT_TRUE(stage.audio().isPlaying("sound/welcome_background.mp3"));
    FyxSprite* play = welcome->getPlayButton();
    EXPECT_TRUE(play->isVisible());
    EXPECT_TRUE(play->isEnabled());
    EXPECT_EQ(play->getOpacity(), 255);
    for (int tag : {Welcome::kInfoButtonTag, Welcome::kMusicButtonTag}) {
        engine::Node* item = welcome->getToolbar()->getItemByTag(tag);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getPosition().y, 7.f) << "back in place from 100 points below";
    }
    EXPECT_EQ(host.texts(19),
              (std::vector<std::string>{"-1,-1,74,74,1,brimble-park,https://play.brimble.example/store/search?q=pub:Brimble"}));
    // Breathing: 1 s to 1 (it is there already), 1 s to 0.8, and again.
    stage.advance(1.7);
    // showTitle() used 0.8 s, so this is 2.5 s after the start. Finding the low point here puts
    // the beginning of the breathing near 0.5 s; one second more brings the scale back to 1.
    EXPECT_NEAR(play->getScale(), 0.8f, 0.02f);
    stage.advance(1.0);
    EXPECT_NEAR(play->getScale(), 1.f, 0.02f);
}

struct PlayCase {
    bool firstPlay;
    const char* name;
    const char* id;
    int destination;
};

class WelcomePlayTest : public WelcomeTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(WelcomePlayTest, PlayOpensTheDressUpRoomOnlyBeforeAnyNameOrId) {
    const PlayCase c = GetParam();
    GameManager* gm = GameManager::sharedGameManager();
    gm->setFirstPlayGame(c.firstPlay);
    gm->setUserName(c.name);
    gm->setUserUniqueId(c.id);
    // Both destinations get a builder, so a wrong choice shows up as a wrong id in built rather
    // than as nothing built.
    registerEmpty(GAME_TYPE_PLAYER);
    registerEmpty(SCENE_ID_GROUND);
    showTitle();

    pressPlay();
    stage.advance(0.9);
    EXPECT_TRUE(built.empty()) << "the button spins away for 1 s first";
    // 0.9 + 0.2 = 1.1 s is just past the spin of 1 s, so the scene is built and the fade of 0.5 s
    // has begun; 0.6 s more carries it to the end.
    stage.advance(0.2);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].id, c.destination);
    EXPECT_TRUE(stage.director().isInTransition()) << "a 0.5 s fade";
    stage.advance(0.6);
    EXPECT_EQ(stage.director().getRunningScene(), built[0].scene);
    if (c.destination == SCENE_ID_GROUND) {
        EXPECT_EQ(gm->getSceneRoute(), ROUTE_WELCOME_TO_GROUND);
        EXPECT_TRUE(host.texts(51).empty());
    } else {
        EXPECT_EQ(host.texts(51), (std::vector<std::string>{""}));
    }
    EXPECT_TRUE(host.texts(31).empty()) << "the first press after install shows no ad";
    EXPECT_EQ(host.texts(20).size(), 1u) << "leaving hides the host's more-games button";
    EXPECT_TRUE(stage.audio().playing().empty()) << "and stops every effect";
}

// The dress-up room opens when three things hold together: first play, empty name, empty id. Each
// of the three middle rows breaks one of them and lands on SCENE_ID_GROUND; the last row breaks
// them all.
INSTANTIATE_TEST_SUITE_P(Players, WelcomePlayTest,
                         ::testing::Values(PlayCase{true, "", "", GAME_TYPE_PLAYER},
                                           PlayCase{true, "Alpha", "", SCENE_ID_GROUND},
                                           PlayCase{true, "", "2026x", SCENE_ID_GROUND},
                                           PlayCase{false, "", "", SCENE_ID_GROUND},
                                           PlayCase{false, "Alpha", "2026x", SCENE_ID_GROUND}));

TEST_F(WelcomeTest, ThePlayButtonIsPressedOnce) {
    saveName();
    registerEmpty(SCENE_ID_GROUND);
    showTitle();
    pressPlay();
    // The second press lands in the spin, at 0.3 s, and the third at 1.3 s, in the fade that
    // follows the first second. Neither may build the scene again.
    stage.advance(0.3);
    pressPlay();
    stage.advance(1.0);
    pressPlay();
    stage.advance(1.0);
    EXPECT_EQ(builds(SCENE_ID_GROUND), 1);
}

// SCENE_ID_GROUND has no builder at first, so the press ends in a log line and the title stays the
// running scene. The button must come back visible and enabled, or the player would be stuck.
TEST_F(WelcomeTest, APlayThatBuildsNothingBringsThePlayButtonBack) {
    saveName();
    showTitle();
    pressPlay();
    stage.advance(1.2);
    EXPECT_TRUE(logged("not built 12"));
    stage.advance(0.6);
    FyxSprite* play = welcome->getPlayButton();
    EXPECT_TRUE(play->isVisible());
    EXPECT_TRUE(play->isEnabled());
    EXPECT_EQ(stage.director().getRunningScene(), welcome->getParent());

    registerEmpty(SCENE_ID_GROUND);  // the park lands
    stage.advance(3.0);              // past the play button's ad guard
    pressPlay();
    stage.advance(1.2);
    EXPECT_EQ(builds(SCENE_ID_GROUND), 1);
    // The second press stored a route in the shared GameManager; it is cleared before the test
    // ends.
    GameManager::sharedGameManager()->setSceneRoute(0);
}

TEST_F(WelcomeTest, TheBackKeyOnlyAsksTheHostToQuit) {
    showTitle();
    engine::Scene* title = stage.director().getRunningScene();
    stage.back();
    stage.advance(0.1);
    EXPECT_EQ(host.texts(16), (std::vector<std::string>{""}));
    EXPECT_EQ(stage.audio().played().back(), "sound/button.mp3");
    EXPECT_EQ(stage.director().getRunningScene(), title);
}

// A code of 0 marks the button that closes the dialog and has no message to check; for the others
// text is the exact message the host must get under that code. sound is the bare name, without
// folder and extension.
struct InfoCase {
    const char* key;
    int code;
    const char* text;
    const char* sound;
};

class WelcomeInfoTest : public WelcomeTest, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(WelcomeInfoTest, EachButtonOfTheInformationDialog) {
    const InfoCase c = GetParam();
    // The host's answer to 18 is the version that appears at the end of the contact message, as
    // V1.0.0.
    host.setAnswer(18, "1.0.0");
    showTitle();
    ASSERT_NE(welcome->getInfoDialog(), nullptr);
    stage.tap(centreOf(welcome->getToolbar()->getItemByTag(Welcome::kInfoButtonTag)));
    EXPECT_TRUE(welcome->getInfoDialog()->isShowing());
    EXPECT_EQ(stage.audio().played().back(), "sound/popup_normal.mp3");
    stage.advance(0.6);

    // The entrance already sent messages of its own, so the host is cleared to keep what the
    // button sends apart.
    host.clear();
    engine::Node* button = welcome->getInfoContent()->getSubNodeByKey(c.key);
    ASSERT_NE(button, nullptr);
    stage.tap(centreOf(button));
    stage.advance(0.1);
    EXPECT_EQ(stage.audio().played().back(), std::string("sound/") + c.sound + ".mp3");
    if (c.code) {
        EXPECT_EQ(host.texts(c.code), (std::vector<std::string>{c.text}));
        EXPECT_TRUE(welcome->getInfoDialog()->isShowing());
    } else {
        EXPECT_FALSE(welcome->getInfoDialog()->isShowing());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, WelcomeInfoTest,
    ::testing::Values(InfoCase{"btnClose", 0, "", "close"},
                      InfoCase{"btnLikeUs", 1, "https://social.brimble.example/brimblegames", "button"},
                      InfoCase{"btnContactUs", 2, "feedback@brimble.example|Feedback about Brimble!(Android) V1.0.0",
                               "button"},
                      InfoCase{"btnRateForUs", 23, kRating.c_str(), "button"}));

TEST_F(WelcomeTest, TheInformationButtonsCarryTheirTagsAndPriority) {
    Welcome* layer = Welcome::create();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getInfoContent(), nullptr);
    const char* keys[] = {"btnClose", "btnLikeUs", "btnContactUs", "btnRateForUs"};
    for (int tag = 0; tag < 4; ++tag) {
        SCOPED_TRACE(keys[tag]);
        FyxSprite* button = layer->getInfoContent()->getSubSpriteByKey(keys[tag]);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getTag(), tag);
        EXPECT_EQ(button->getTouchPriority(), -128);
    }
    EXPECT_FLOAT_EQ(layer->getInfoContent()->getScale(), 1.3f);
}

// Trace: the first tap asks, the one at 0.5 s is ignored, and the one at 0.5 + 1.2 = 1.7 s asks
// again. That last tap comes just 1.2 s after the ignored one, so an ignored tap does not start
// the wait anew.
TEST_F(WelcomeTest, TheForParentsButtonAsksTheHostAtMostOnceInOneAndAHalfSeconds) {
    showTitle();
    FyxSprite* parents = welcome->getPage()->getSubSpriteByKey("parents");
    ASSERT_NE(parents, nullptr);
    stage.tap(centreOf(parents));
    stage.advance(0.5);
    stage.tap(centreOf(parents));
    EXPECT_EQ(host.texts(63), (std::vector<std::string>{"brimble-park|https://www.brimble.example/parents"}));
    stage.advance(1.2);
    stage.tap(centreOf(parents));
    EXPECT_EQ(host.texts(63).size(), 2u);
}

struct SwitchCase {
    float w, h;
    const char* device;
    float inset;  // design points from the right edge, before the height scale
};

class WelcomeSwitchTest : public WelcomeTest, public ::testing::WithParamInterface<SwitchCase> {
protected:
    WelcomeSwitchTest() : WelcomeTest(engine::Size(GetParam().w, GetParam().h)) {}
};

TEST_P(WelcomeSwitchTest, TheMusicSwitchSitsFurtherInOnASmallScreen) {
    const SwitchCase c = GetParam();
    // Set before the layer is built, because the place of the switch is worked out during
    // creation; the stage never runs this layer.
    host.setAnswer(33, c.device);
    Welcome* layer = Welcome::create();
    ASSERT_NE(layer, nullptr);
    auto* music = FyxBase::convertToFyxBase(layer->getToolbar()->getItemByTag(Welcome::kMusicButtonTag));
    ASSERT_NE(music, nullptr);
    const Vec2 origin = stage.director().getVisibleOrigin();
    // The saved position is the place in the finished layout, while the current one waits 100
    // points lower. With an origin of 0 and a factor of 1, iPhone4 gives x = 1024 - 160 = 864 and
    // tablet 1024 - 115 = 909; y is 7 saved and 7 - 100 = -93 now.
    EXPECT_FLOAT_EQ(music->getSavedPosition().x, 1024.f - origin.x - c.inset * TO_SCALE_HEIGHT);
    EXPECT_FLOAT_EQ(music->getSavedPosition().y, origin.y + 7.f);
    EXPECT_FLOAT_EQ(layer->getToolbar()->getItemByTag(Welcome::kMusicButtonTag)->getPosition().y,
                    origin.y + 7.f - 100.f)
        << "below the screen until the entrance";
}

// Each screen size comes with a phone and a tablet, which shows that the inset follows the device
// name and not the size.
INSTANTIATE_TEST_SUITE_P(Screens, WelcomeSwitchTest,
                         ::testing::Values(SwitchCase{1024, 768, "iPhone4", 160.f},
                                           SwitchCase{1024, 768, "tablet", 115.f},
                                           SwitchCase{1920, 1080, "iPhone5", 160.f},
                                           SwitchCase{1920, 1080, "tablet", 115.f}));

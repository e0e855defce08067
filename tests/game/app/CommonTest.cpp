// The shared services: the start-up effects, each scene's music, the change-of-scene ad
// requests and the integer kept in a node's user-data slot.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "engine/base/WeakRef.h"
#include "engine/base/String.h"
#include "engine/nodes/Node.h"

using apptest::AppTest;
using Kind = engine::RecordingAudioBackend::Kind;

// Drives Common's static services and checks them by their traces: positions in FyxUtils' effect
// registry, requests recorded by the fake host, calls recorded by the audio backend, and a node's
// user object. Requests are told apart by code: 51 for a video, 31 for the full-screen ad, 12 for
// the banner. The video counter is shared by the whole process, so the tests rely on
// AppTest::resetSuiteState putting it back to its start. Within a test, recorded calls pile up
// until cleared, so a clear marks where the part under test begins.
class CommonTest : public AppTest {};

TEST_F(CommonTest, LoadEffectRegistersEveryStartupFileInOrderAndEachIsShipped) {
    FyxUtils::addEffect("sound/p002_hit.mp3");  // left over from an earlier registration
    Common::loadEffect();

    int count = 0;
    const std::string* files = Common::startupEffects(&count);
    ASSERT_EQ(count, 91) << "90 effects plus the no-star result";
    EXPECT_EQ(FyxUtils::getEffectIndexByKey("p002_hit"), -1) << "the registry is emptied first";
    // The registry is compared with the same table it was loaded from, so a reordered table would
    // still pass here; the fixed landmarks after the loop catch that.
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(files[i]);
        EXPECT_EQ(FyxUtils::getEffectIndexByKey(FyxUtils::effectKeyForFile(files[i])), i);
        EXPECT_TRUE(std::filesystem::exists(std::string(BRIMBLE_ASSETS_DIR) + "/" + files[i]));
    }
    // Landmarks of the order: the groups and the one .wav.
    EXPECT_EQ(files[0], "sound/button.mp3");
    EXPECT_EQ(files[4], "sound/camera.wav");
    EXPECT_EQ(files[5], "sound/sfx_general_01.mp3");
    EXPECT_EQ(files[20], "sound/abovewater_background.mp3");
    EXPECT_EQ(files[24], "sound/timeup_star0.mp3");
    EXPECT_EQ(files[43], "sound/DUB_Narratage_1.mp3");
    EXPECT_EQ(files[61], "sound/DUB_Teenie_1.mp3");
    EXPECT_EQ(files[78], "sound/DUB_Robbie_3.mp3");
    EXPECT_EQ(files[90], "sound/DUB_clothes_6.mp3");

    Common::loadEffect();
    EXPECT_EQ(FyxUtils::getEffectIndexByKey("DUB_clothes_6"), 90) << "a second load does not append";
}

TEST_F(CommonTest, ReturnsToTheParkAlternateTwoVideosAndOneFullScreenAd) {
    // Entering games never moves the counter.
    for (int i = 0; i < 5; ++i) Common::playChartBoostOrVedio(false);
    // Five requests went out and the counter is still 0, so the sequence below starts at its first
    // step.
    EXPECT_EQ(Common::videoCounter(), 0);
    ASSERT_EQ(host.texts(51).size(), 5u);
    EXPECT_EQ(FyxUtils::getLastRewardVideoLockKey(), "loading");
    host.clear();

    std::vector<int> codes;
    // Clearing in each round makes a size of 1 mean one request per call. Seven calls cover two
    // full rounds of three and the start of a third.
    for (int i = 0; i < 7; ++i) {
        host.clear();
        Common::playChartBoostOrVedio(true);
        ASSERT_EQ(host.requests().size(), 1u);
        codes.push_back(host.requests()[0].code);
        EXPECT_EQ(host.requests()[0].text, "");
    }
    EXPECT_EQ(codes, (std::vector<int>{51, 51, 31, 51, 51, 31, 51}));
    EXPECT_TRUE(logged("show chart boost integration."));
}

TEST_F(CommonTest, ShowChartBoostAsksOnEveryCallWhateverTheFlags) {
    Common::showChartBoost(true, false);
    Common::showChartBoost(false, false);
    Common::showChartBoost(true, true);
    // One entry is kept per request, so three empty texts stand for three requests.
    EXPECT_EQ(host.texts(31), (std::vector<std::string>{"", "", ""}));
}

TEST_F(CommonTest, BannerRequestCarriesTheBuildsAdUnit) {
    Common::showAds();
    EXPECT_EQ(host.texts(12), (std::vector<std::string>{"5,-2,-2,0,0,brimble-banner,0,0"}));
}

TEST_F(CommonTest, MusicOfASceneRestartsFromItsStartEvenWhenAlreadyPlaying) {
    Common::stopAndPlayBgMusic(2);
    // Drops the first start's calls, so the kinds gathered below belong to the second start alone.
    stage.audio().clear();
    Common::stopAndPlayBgMusic(2);
    std::vector<Kind> kinds;
    for (const auto& c : stage.audio().calls())
        if (c.kind == Kind::StopMusic || c.kind == Kind::PlayMusic) kinds.push_back(c.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::StopMusic, Kind::PlayMusic}));
    EXPECT_EQ(stage.audio().music().path, "sound/background2.mp3");
    EXPECT_TRUE(stage.audio().music().loop);
    EXPECT_TRUE(stage.audio().isMusicAudible());

    Common::stopBgMusic();
    EXPECT_FALSE(stage.audio().music().playing);
}

TEST_F(CommonTest, UserDataIntIsZeroUntilSetAndReplacedValuesAreReleased) {
    engine::Ref<engine::Node> node(engine::Node::create());
    EXPECT_EQ(Common::getUserDataAsInt(node.get()), 0);
    EXPECT_EQ(Common::getUserDataAsInt(nullptr), 0);
    Common::setUserDataAsInt(nullptr, 4);  // nothing, no crash

    Common::setUserDataAsInt(node.get(), 7);
    // A weak reference does not keep the integer alive, so it can show the release.
    engine::WeakRef<engine::Object> first(node->getUserObject());
    Common::setUserDataAsInt(node.get(), -3);
    EXPECT_EQ(Common::getUserDataAsInt(node.get()), -3);
    // The pool may still hold the replaced integer; without the drain the check below could find
    // it alive.
    engine::AutoreleasePool::shared().drain();
    EXPECT_FALSE(first.get()) << "the replaced integer is released";

    // The text reads as 7, so a getter that converted strings would answer 7 here and not 0.
    node->setUserObject(engine::String::create("7"));
    EXPECT_EQ(Common::getUserDataAsInt(node.get()), 0) << "another kind of object is not an integer";
}

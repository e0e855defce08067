// The host bridge: what each request sends, how replies and events come back (on the game
// thread, to the right handler only), and what happens to bad input from the host.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/textures/Image.h"
#include "engine/textures/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/WeakRef.h"
#include "fyx/bridge/HostEntryPoints.h"
#include "fyx/utils/FyxUtils.h"
#include "FyxUtilsFixture.h"

namespace fyxtest {
namespace {

using Kind = test::FakeHost::Kind;

// Two observers stand ready for each test: target takes deferred replies, and notes records the
// notifications that reach the game. The host they talk to is the fake one from the base fixture,
// which records requests and can push replies back under an action code.
class FyxBridgeTest : public FyxUtilsTestBase {
protected:
    // The log listens both to names the host may relay and to names it may not, such as pausegame
    // and goldChanged. A refused relay can then be proved by silence; a name missing from this
    // list would stay silent even if it were wrongly posted.
    void SetUp() override {
        FyxUtilsTestBase::SetUp();
        target = engine::makeRef<ReplyTarget>();
        notes = engine::makeRef<NotificationLog>();
        for (const char* n : {"getScoreTopNotification", "clickEnterNameOk", "getScoreNotification", "pausegame",
                              "goldChanged", "yolAdColonyNotif", "yolGetFreeClosedNotif"})
            notes->listen(n);
    }
    // The log is let go before the base teardown runs, so the order of these two lines matters.
    // target is left to the fixture's destructor, and a test may have cleared it already.
    void TearDown() override {
        notes = nullptr;
        FyxUtilsTestBase::TearDown();
    }
    /// The notifications of name heard so far.
    std::vector<NotificationLog::Heard> heard(const std::string& name) const {
        // Copies the matching entries in the order they were heard, so tests can check the
        // sequence of posts by index.
        std::vector<NotificationLog::Heard> out;
        for (const auto& h : notes->heard)
            if (h.name == name) out.push_back(h);
        return out;
    }
    /// A small picture kept as the last screenshot (taken from a file, so no GL is needed).
    void keepPictureAsScreenShot() {
        // The picture is 4 by 4 pixels at four bytes each, 64 bytes all set to 200. An ASSERT in
        // this helper leaves only the helper, so a test that calls it carries on and fails later,
        // at its own checks.
        engine::Ref<engine::Image> img = engine::Image::create();
        std::vector<uint8_t> px(4 * 4 * 4, 200);
        ASSERT_TRUE(img->initWithRawData(px.data(), 4, 4, true));
        const std::string file = stage.dataDir() + "shot.png";
        ASSERT_TRUE(img->saveToFile(file));
        ASSERT_TRUE(FyxUtils::captureScreenFromFile(file));
    }

    // The handler object for replies. Tests may set it to null in the middle of a request to play
    // a dialog that has gone away.
    engine::Ref<ReplyTarget> target;
    engine::Ref<NotificationLog> notes;
};

// --- What each request sends ------------------------------------------------------------------

struct RequestCase {
    // Label shown in the failure trace, since the loop runs every row through the same checks.
    const char* what;
    // Makes exactly one request. It is given the reply target, which rows without a handler
    // ignore.
    std::function<void(ReplyTarget*)> call;
    // How the request travels: Void expects nothing back, Reply may be answered later, and Text is
    // answered within the call itself.
    Kind kind;
    int code;
    // The number a deferred reply must come back with. It is the caller's own tag where the
    // request takes one, for example 7 for the yes/no question, and 0 in the other rows.
    int tag;
    std::string text;
};

TEST_F(FyxBridgeTest, EveryRequestSendsItsCodeAndArgumentText) {
    // Declared before the table because the getFolderFiles row captures it by reference, so it has
    // to be alive when the loop runs that row.
    std::vector<std::string> files;
    const std::vector<RequestCase> cases = {
        {"openURL", [](ReplyTarget*) { FyxUtils::openURL("https://example.org/a"); }, Kind::Void, 1, 0,
         "https://example.org/a"},
        {"sendEMail", [](ReplyTarget*) { FyxUtils::sendEMail("", "Brimble!", "Look", "/p/shot.jpg"); }, Kind::Void,
         2, 0, "|Brimble!|Look|/p/shot.jpg"},
        {"showMessageYesNo",
         [](ReplyTarget* t) { FyxUtils::showMessageYesNo("Sure?", 7, t, &ReplyTarget::onReply); }, Kind::Reply, 3, 7,
         "Sure?"},
        {"showMessage", [](ReplyTarget*) { FyxUtils::showMessage("Title|Message"); }, Kind::Reply, 7, 0,
         "Title|Message"},
        {"facebookUploadPhoto", [](ReplyTarget*) { FyxUtils::facebookUploadPhoto("/p.jpg", "Hi", "app1"); },
         Kind::Void, 8, 0, "app1|/p.jpg|Hi"},
        {"showAds", [](ReplyTarget*) { FyxUtils::showAds("banner-1", '5', -2, -2, 0, 0, 0, {0, 0}); }, Kind::Void, 12,
         0, "5,-2,-2,0,0,banner-1,0,0"},
        {"hideAds", [](ReplyTarget*) { FyxUtils::hideAds(); }, Kind::Void, 13, 0, ""},
        {"showMoreGameButton",
         [](ReplyTarget*) { FyxUtils::showMoreGameButton(10, 20, 100, 50, "id9", "https://m", 1, 'b'); }, Kind::Void,
         19, 0, "10,20,100,50,b,id9,https://m"},
        {"hideMoreGameButton", [](ReplyTarget*) { FyxUtils::hideMoreGameButton(); }, Kind::Void, 20, 0, ""},
        {"updateMoreGameData", [](ReplyTarget*) { FyxUtils::updateMoreGameData("", true, "promo"); }, Kind::Void, 21,
         0, ",1,promo"},
        {"checkRatingOnStartup",
         [](ReplyTarget*) { FyxUtils::checkRatingOnStartup("", "Rate us", "https://store", false); }, Kind::Void, 22,
         0, ",Rate us,https://store,0"},
        {"promptForRating", [](ReplyTarget*) { FyxUtils::promptForRating("T", "M", "S", true); }, Kind::Void, 23, 0,
         "T,M,S,1"},
        {"setMoreGameFolder", [](ReplyTarget*) { FyxUtils::setMoreGameFolder("more"); }, Kind::Void, 24, 0, "more"},
        {"showMoreGameDialog", [](ReplyTarget*) { FyxUtils::showMoreGameDialog("id9", "https://s"); }, Kind::Void, 25,
         0, "id9,https://s"},
        {"getFolderFiles (outside private storage)",
         [&files](ReplyTarget*) { FyxUtils::getFolderFiles("/sdcard/pics", files, ".png", 0); }, Kind::Text, 28, 0,
         "/sdcard/pics|.png"},
        {"showAwardDialog", [](ReplyTarget*) { FyxUtils::showAwardDialog("a", "https://award"); }, Kind::Void, 29, 0,
         "a|https://award"},
        {"showARCamera",
         [](ReplyTarget* t) {
             // The leading 4 becomes the request's tag and does not appear in the text. The four
             // flags follow the name as 1|0|1|0, then the last flag as 1, and the empty final
             // argument leaves a closing bar.
             FyxUtils::showARCamera(4, "cam", true, false, true, false, t, &ReplyTarget::onReply, true, "");
         },
         Kind::Reply, 30, 4, "cam|1|0|1|0|1|"},
        {"showChartboost", [](ReplyTarget*) { FyxUtils::showChartboost(2); }, Kind::Void, 31, 0, "2"},
        {"backPressed", [](ReplyTarget*) { FyxUtils::backPressed(); }, Kind::Text, 32, 0, ""},
        {"getDeviceType", [](ReplyTarget*) { FyxUtils::getDeviceType(); }, Kind::Text, 33, 0, ""},
        {"isAdsVisible", [](ReplyTarget*) { FyxUtils::isAdsVisible(); }, Kind::Text, 36, 0, ""},
        {"getTemporaryFolderPath", [](ReplyTarget*) { FyxUtils::getTemporaryFolderPath(); }, Kind::Text, 40, 0, ""},
        {"prepareAdsFullScreen", [](ReplyTarget*) { FyxUtils::prepareAdsFullScreen("full-1"); }, Kind::Void, 41, 0,
         "full-1"},
        {"showAdsFullScreen", [](ReplyTarget*) { FyxUtils::showAdsFullScreen(); }, Kind::Void, 42, 0, ""},
        {"umengEvent up to the null", [](ReplyTarget*) { FyxUtils::umengEvent("ranking", "ranking", nullptr); },
         Kind::Void, 43, 0, "ranking,ranking"},
        {"umengEvent stops at the first null",
         [](ReplyTarget*) { FyxUtils::umengEvent("e", "a", std::string("b"), nullptr, "c"); }, Kind::Void, 43, 0,
         "e,a,b"},
        {"umengEvent0", [](ReplyTarget*) { FyxUtils::umengEvent0("useCamera"); }, Kind::Void, 43, 0, "useCamera"},
        {"umengEvent1", [](ReplyTarget*) { FyxUtils::umengEvent1("useCamera", "achievement"); }, Kind::Void, 43, 0,
         "useCamera,achievement"},
        {"talkingStartRecord",
         [](ReplyTarget* t) { FyxUtils::talkingStartRecord(1, 2.5f, 3, true, 4, 9, t, &ReplyTarget::onReply); },
         Kind::Reply, 45, 9, "1.000000,2.500000,3.000000,1,4.000000"},
        {"talkingStopRecord", [](ReplyTarget*) { FyxUtils::talkingStopRecord(); }, Kind::Void, 46, 0, ""},
        {"talkingStartPlayLast",
         [](ReplyTarget* t) { FyxUtils::talkingStartPlayLast(0.5f, 2, t, &ReplyTarget::onReply); }, Kind::Reply, 47,
         2, "0.500000"},
        {"talkingStopPlaying", [](ReplyTarget*) { FyxUtils::talkingStopPlaying(false); }, Kind::Void, 48, 0, "0"},
        {"clearAllLocalNotifications", [](ReplyTarget*) { FyxUtils::clearAllLocalNotifications(); }, Kind::Void, 49,
         0, ""},
        {"addLocalNotification", [](ReplyTarget*) { FyxUtils::addLocalNotification("Come back!", 60, true, ""); },
         Kind::Void, 50, 0, "Come back!|60.000000|1|"},
        {"playGetFreeRewardVideo", [](ReplyTarget*) { FyxUtils::playGetFreeRewardVideo("loading"); }, Kind::Void, 51,
         0, ""},
        {"adColonyPlayVideo", [](ReplyTarget*) { FyxUtils::adColonyPlayVideo("zone"); }, Kind::Void, 51, 0, ""},
        {"isGetFreeRewardVideoReady", [](ReplyTarget*) { FyxUtils::isGetFreeRewardVideoReady(); }, Kind::Text, 52, 0,
         ""},
        {"isAdsReallyVisible", [](ReplyTarget*) { FyxUtils::isAdsReallyVisible(); }, Kind::Text, 57, 0, ""},
        {"showForParentDialog", [](ReplyTarget*) { FyxUtils::showForParentDialog("promo", "https://p"); }, Kind::Void,
         63, 0, "promo|https://p"},
        {"isNetworkAvailable", [](ReplyTarget*) { FyxUtils::isNetworkAvailable(); }, Kind::Text, 64, 0, ""},
        {"getPlatformStoreName", [](ReplyTarget*) { FyxUtils::getPlatformStoreName(); }, Kind::Text, 78, 0, ""},
        {"isMoreGameEnabled", [](ReplyTarget*) { FyxUtils::isMoreGameEnabled(); }, Kind::Text, 79, 0, ""},
        {"setMoreGameDialogClickCallbackEnabled",
         [](ReplyTarget*) { FyxUtils::setMoreGameDialogClickCallbackEnabled(true); }, Kind::Void, 83, 0, "1"},
        {"setRateClickCallbackEnabled", [](ReplyTarget*) { FyxUtils::setRateClickCallbackEnabled(false); },
         Kind::Void, 86, 0, "0"},
        {"setChartboostParentControlEnabled", [](ReplyTarget*) { FyxUtils::setChartboostParentControlEnabled(); },
         Kind::Void, 97, 0, ""},
        {"getAdsSize", [](ReplyTarget*) { FyxUtils::getAdsSize('5'); }, Kind::Text, 102, 0, "5"},
        {"callaction_void (the game's own codes)", [](ReplyTarget*) { FyxUtils::callaction_void(1027, "id,game3"); },
         Kind::Void, 1027, 0, "id,game3"},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets waiting handlers and remembered answers from earlier rows. A remembered device
        // type, for instance, would keep the request from being sent at all.
        FyxUtils::resetBridge();
        host.clear();
        c.call(target.get());
        // Exactly one request per call, so a duplicate fails as surely as a missing one. It is an
        // ASSERT because the next line reads element 0.
        ASSERT_EQ(host.requests().size(), 1u);
        const auto& r = host.requests()[0];
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.tag, c.tag);
        EXPECT_EQ(r.text, c.text);
    }
}

// On a 16:9 frame the canvas is scaled by 1.875 and shifted 180 pixels down (cropped).
class FyxBridgeWideTest : public FyxUtilsTestBase {
protected:
    // A scale of 1.875 makes 1920 pixels equal 1024 design points across. The 768 points of height
    // then need 1440 pixels, 360 more than the frame has, which is where the shift of 180 at each
    // edge comes from.
    FyxBridgeWideTest() : FyxUtilsTestBase(engine::Size(1920, 1080)) {}
};

// Results are cut to whole pixels, not rounded. In the first request 320 by 50 becomes 600 by 93
// (from 93.75), and the closing pair 10, 20 becomes 18, 37 (from 18.75 and 37.5). The far edge
// gives 187.5 - 360 = -172.5, cut towards zero to -172.
TEST_F(FyxBridgeWideTest, AdRequestsConvertDesignPointsToScreenPixels) {
    // x 100 → 187; y 100 → 187.5 - 180 = 7 (centred), 187 (start edge), -172 (far edge: offset twice).
    FyxUtils::showAds("u", '1', 100, 100, 320, 50, FyxAlignmentCenter, {10, 20});
    // The size 0 by -1 reaches the host as it stands. These small values are codes, not lengths,
    // so scaling -1 would turn it into something else.
    FyxUtils::showAds("u", '1', 100, 100, 0, -1, FyxAlignmentStart, {0, 0});
    FyxUtils::showAds("u", '1', -2, 100, 0, 0, FyxAlignmentEnd, {0, 0});
    // The y of -1 must pass through untouched even though centring applies; converted like a real
    // position it would come out near -181. The 64 point sides become 120 pixels.
    FyxUtils::showMoreGameButton(100, -1, 64, 64, "i", "u", FyxAlignmentCenter, 'a');
    // The alignment itself is not sent. It shows only in the y value, which is 7, 187 or -172 for
    // the same 100 design points.
    EXPECT_EQ(host.texts(12), (std::vector<std::string>{"1,187,7,600,93,u,18,37", "1,187,187,0,-1,u,0,0",
                                                        "1,-2,-172,0,0,u,0,0"}));
    EXPECT_EQ(host.texts(19), (std::vector<std::string>{"187,-1,120,120,a,i,u"}));
}

// The host answers in screen pixels and the game gets design points: 375 / 1.875 = 200 and 93.75 /
// 1.875 = 50. A size is scaled but not shifted, unlike a position.
TEST_F(FyxBridgeWideTest, AdSizeIsReadInEitherFormAndConvertedToDesignPoints) {
    struct Case {
        const char* answer;
        float w, h;
    };
    // Braces and surrounding spaces are accepted, but a brace must be closed. An answer with one
    // bad half is refused whole: 375,50px gives 0 by 0, not 375 converted with a zero height.
    // Negative numbers and 1e999, which is too large for a float, are refused the same way.
    const Case cases[] = {
        {"375,93.75", 200, 50},   {"{375,93.75}", 200, 50}, {" {750,187.5} ", 400, 100}, {"0,0", 0, 0},
        {"", 0, 0},               {"abc", 0, 0},            {"375", 0, 0},               {"{,}", 0, 0},
        {"-5,10", 0, 0},          {"375,50px", 0, 0},       {"1e999,5", 0, 0},           {"{375,93.75", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each row asks with the same argument and expects a new result, so the size must be asked
        // afresh and not remembered as the device type is.
        host.setAnswer(102, c.answer);
        const engine::Size s = FyxUtils::getAdsSize('5');
        EXPECT_FLOAT_EQ(s.width, c.w);
        EXPECT_FLOAT_EQ(s.height, c.h);
    }
}

// The yes/no answers follow different conventions by code. Codes 32 and 52 say yes with 1, while
// 36, 57 and 64 use a capital Y. Code 79 is turned round: 0 means no and the other answers tried,
// even an empty one, mean yes, so a silent host leaves the feature on.
TEST_F(FyxBridgeTest, TextAnswersAreReadAsTheHostProtocolSays) {
    struct Case {
        int code;
        const char* answer;
        // The function that asks. Code 52 has two of them, and both must read the answer alike.
        std::function<bool()> ask;
        bool expected;
    };
    const Case cases[] = {
        {32, "1", FyxUtils::backPressed, true},          {32, "1 handled", FyxUtils::backPressed, true},
        {32, "0", FyxUtils::backPressed, false},         {32, "", FyxUtils::backPressed, false},
        {36, "Y", FyxUtils::isAdsVisible, true},         {36, "y", FyxUtils::isAdsVisible, false},
        {36, "YES", FyxUtils::isAdsVisible, false},      {52, "1", FyxUtils::isGetFreeRewardVideoReady, true},
        {52, "Y", FyxUtils::isGetFreeRewardVideoReady, false}, {52, "1", FyxUtils::adColonyIsReady, true},
        {57, "Y", FyxUtils::isAdsReallyVisible, true},   {57, "N", FyxUtils::isAdsReallyVisible, false},
        {64, "Y", FyxUtils::isNetworkAvailable, true},   {64, "", FyxUtils::isNetworkAvailable, false},
        {79, "0", FyxUtils::isMoreGameEnabled, false},   {79, "", FyxUtils::isMoreGameEnabled, true},
        {79, "no", FyxUtils::isMoreGameEnabled, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " '" + c.answer + "'");
        host.setAnswer(c.code, c.answer);
        EXPECT_EQ(c.ask(), c.expected);
    }
}

TEST_F(FyxBridgeTest, DeviceTypeAndStoreNameAreAskedOnce) {
    host.setAnswer(33, "iPhone5");
    host.setAnswer(78, "Play");
    // This first question fetches the device type from the host. The calls after it work from the
    // remembered text, which is why the host's change to Android below goes unnoticed.
    EXPECT_TRUE(FyxUtils::isIPhone5());
    EXPECT_TRUE(FyxUtils::isSmallScreen());
    EXPECT_FALSE(FyxUtils::isLowPerformanceDevice());
    host.setAnswer(33, "Android");
    EXPECT_EQ(FyxUtils::getDeviceType(), "iPhone5");
    EXPECT_EQ(FyxUtils::getPlatformStoreName(), "Play");
    host.setAnswer(78, "Other");
    EXPECT_EQ(FyxUtils::getPlatformStoreName(), "Play");
    // Four calls needed the device type and two the store name, yet each was requested once.
    EXPECT_EQ(host.requests(33).size(), 1u);
    EXPECT_EQ(host.requests(78).size(), 1u);

    struct Case {
        const char* type;
        // low and iosLow are separate judgements, neither containing the other: Android 4.4 is low
        // only in the first, iPad1 only in the second, and iPhone in both. An iPhone4S is small
        // without being low in either.
        bool iPhone5, small, low, iosLow;
    };
    const Case cases[] = {
        {"iPhone", false, true, true, true},         {"iPhone4S", false, true, false, false},
        {"Android 4.4", false, false, true, false}, {"iPad1", false, false, false, true},
        {"", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Drops the remembered type. Without this every row would still be judged as iPhone5 from
        // the first half of the test.
        FyxUtils::resetBridge();
        host.setAnswer(33, c.type);
        EXPECT_EQ(FyxUtils::isIPhone5(), c.iPhone5);
        EXPECT_EQ(FyxUtils::isSmallScreen(), c.small);
        EXPECT_EQ(FyxUtils::isLowPerformanceDevice(), c.low);
        EXPECT_EQ(FyxUtils::isIosLowPerformanceDevice(), c.iosLow);
    }
}

// With no host installed a request is dropped and a text question yields an empty text. The
// boolean questions then follow their usual reading, so backPressed is false because an empty
// answer does not say 1.
TEST_F(FyxBridgeTest, WithoutAHostRequestsAreNoOpsAndTextsAreEmpty) {
    host.uninstall();
    FyxUtils::openURL("https://x");
    FyxUtils::showMessageYesNo("?", 1, target.get(), &ReplyTarget::onReply);
    EXPECT_EQ(FyxUtils::callaction_retstr(33, ""), "");
    EXPECT_EQ(FyxUtils::getDeviceType(), "");
    EXPECT_FALSE(FyxUtils::backPressed());
    EXPECT_TRUE(host.requests().empty());
    // The device type was not remembered while nobody could answer.
    host.install();
    host.setAnswer(33, "iPhone5");
    EXPECT_TRUE(FyxUtils::isIPhone5());
}

// This is the opposite direction, with the host asking and the library answering at once. The row
// with -39 makes sure the sign is not lost on the way.
TEST_F(FyxBridgeTest, HostAsksTheLibraryForATextOnlyCode39IsAnswered) {
    EXPECT_EQ(FyxUtils_javaActionRetString(39), "0");
    EXPECT_EQ(FyxUtils_javaActionRetString(38), "");
    EXPECT_EQ(FyxUtils_javaActionRetString(0), "");
    EXPECT_EQ(FyxUtils_javaActionRetString(-39), "");
}

// --- Deferred replies ---------------------------------------------------------------------------

TEST_F(FyxBridgeTest, ReplyReachesItsHandlerOnceOnTheGameThread) {
    // The tag 7 travels out with the request and comes back as the reply's action code, which is
    // how the bridge pairs the two. The handler waits for the next frame, so it runs outside the
    // host's call.
    FyxUtils::showMessageYesNo("Sure?", 7, target.get(), &ReplyTarget::onReply);
    host.replyTo(*host.last(3), 1, "yes");
    EXPECT_TRUE(target->replies.empty()) << "nothing runs inside the host's call";
    stage.frame();
    ASSERT_EQ(target->replies.size(), 1u);
    EXPECT_EQ(target->replies[0].value, 1);
    EXPECT_EQ(target->replies[0].text, "yes");
    EXPECT_TRUE(target->replies[0].onGameThread);
    // The request is answered: a repeated reply reaches nobody.
    host.replyTo(*host.last(3), 1, "yes");
    // Runs on for a while instead of a single frame, so a second delivery that came late would be
    // caught too.
    stage.advance(0.1);
    EXPECT_EQ(target->replies.size(), 1u);
}

// The last argument of the reply, 12, matches the tag given to talkingStartPlayLast. The call may
// arrive on any thread, so it has to be queued and the handler left to the frame.
TEST_F(FyxBridgeTest, ReplyFromAnotherThreadIsDeliveredOnTheGameThread) {
    FyxUtils::talkingStartPlayLast(1.f, 12, target.get(), &ReplyTarget::onReply);
    host.replyFromThread(3, "played", 12);
    EXPECT_TRUE(target->replies.empty());
    stage.frame();
    ASSERT_EQ(target->replies.size(), 1u);
    EXPECT_EQ(target->replies[0].text, "played");
    EXPECT_TRUE(target->replies[0].onGameThread);
}

// Eight threads post 25 relays each, so one frame must deliver 8 * 25 = 200 notifications. A queue
// without proper locking would lose some or crash.
TEST_F(FyxBridgeTest, ManyHostThreadsAtOnceLoseNothingAndTouchNothingOffTheGameThread) {
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([i] {
            // The value i runs from 0 to 7 and so stays clear of 15, which under code 56 asks for
            // a texture purge instead of a relay.
            for (int k = 0; k < 25; ++k) FyxUtils_cppcallback(i, "getScoreTopNotification,x", 56);
        });
    for (auto& t : threads) t.join();
    // The threads have been joined, so reading the log here races with nobody. It must still be
    // empty, since no frame has run.
    EXPECT_TRUE(heard("getScoreTopNotification").empty());
    stage.frame();
    EXPECT_EQ(heard("getScoreTopNotification").size(), 200u);
}

TEST_F(FyxBridgeTest, ReplyAfterTheTargetDiedDoesNothing) {
    FyxUtils::showMessageYesNo("Sure?", 7, target.get(), &ReplyTarget::onReply);
    // Watches without owning. That it expires once target is cleared proves the bridge keeps no
    // strong reference to a waiting handler, which would hold a closed dialog alive.
    engine::WeakRef<ReplyTarget> watch(target.get());
    target = nullptr;  // the dialog is gone
    ASSERT_TRUE(watch.expired());
    host.reply(1, "yes", 7);
    stage.advance(0.1);  // nothing to call, and no crash
    // The request was answered (the slot is free), so a reply meant for the next one is not
    // taken by the dead one's entry.
    auto next = engine::makeRef<ReplyTarget>();
    // Tag 7 is used again on purpose: a leftover entry from the first question would match this
    // reply and swallow it.
    FyxUtils::showMessageYesNo("Again?", 7, next.get(), &ReplyTarget::onReply);
    host.reply(0, "no", 7);
    stage.frame();
    ASSERT_EQ(next->replies.size(), 1u);
    EXPECT_EQ(next->replies[0].text, "no");
}

// One handler waits at a time, so the second question replaces the first even though their tags
// differ. The late reply tagged 1 must not go to the handler waiting for 2, and must not use up
// its request either, or the real answer below would be lost.
TEST_F(FyxBridgeTest, ReplyOfAnOlderRequestReachesNeitherHandler) {
    auto other = engine::makeRef<ReplyTarget>();
    FyxUtils::showMessageYesNo("First?", 1, target.get(), &ReplyTarget::onReply);
    FyxUtils::showMessageYesNo("Second?", 2, other.get(), &ReplyTarget::onReply);
    host.reply(1, "late answer to the first", 1);
    stage.frame();
    EXPECT_TRUE(target->replies.empty());
    EXPECT_TRUE(other->replies.empty());
    host.reply(0, "no", 2);
    stage.frame();
    ASSERT_EQ(other->replies.size(), 1u);
    EXPECT_EQ(other->replies[0].text, "no");
    EXPECT_TRUE(target->replies.empty());
}

// Both requests carry tag 0, so comparing tags could not tell this reply from one meant for the
// yes/no question. showMessage therefore has to clear the waiting handler itself.
TEST_F(FyxBridgeTest, ShowMessageClearsTheYesNoHandler) {
    FyxUtils::showMessageYesNo("Sure?", 0, target.get(), &ReplyTarget::onReply);
    FyxUtils::showMessage("Note|Saved");
    host.reply(1, "yes", 0);
    stage.advance(0.1);
    EXPECT_TRUE(target->replies.empty());
}

// Both questions use tag 1, the hardest case: the reply already taken for the first would fit the
// second by number. Asking again must discard it, so that neither handler sees an answer to the
// wrong question.
TEST_F(FyxBridgeTest, ANewRequestDropsAReplyStillWaitingForItsTick) {
    auto other = engine::makeRef<ReplyTarget>();
    FyxUtils::showMessageYesNo("First?", 1, target.get(), &ReplyTarget::onReply);
    FyxUtils::handleHostCallback(1, "for the first", 1);  // taken, waiting for the scheduler
    FyxUtils::showMessageYesNo("Second?", 1, other.get(), &ReplyTarget::onReply);
    stage.frame();
    EXPECT_TRUE(target->replies.empty());
    EXPECT_TRUE(other->replies.empty());
}

// The waiting entry has to be freed before the handler is called. Cleared afterwards, it would
// wipe out the new question asked from inside the reply, and the second answer would find nobody.
TEST_F(FyxBridgeTest, AHandlerMayAskAgainFromInsideItsReply) {
    struct Asker : ReplyTarget {
        void onAnswer(int value, const std::string& text) {
            onReply(value, text);
            // Asks again after the first reply only, so the exchange ends at two replies. The
            // question reuses tag 5, the one just answered.
            if (replies.size() == 1) FyxUtils::showMessageYesNo("Again?", 5, this, &Asker::onAnswer);
        }
    };
    auto asker = engine::makeRef<Asker>();
    FyxUtils::showMessageYesNo("Once?", 5, asker.get(), &Asker::onAnswer);
    host.reply(1, "a", 5);
    stage.frame();
    host.reply(2, "b", 5);
    stage.frame();
    ASSERT_EQ(asker->replies.size(), 2u);
    EXPECT_EQ(asker->replies[1].text, "b");
    EXPECT_EQ(host.requests(3).size(), 2u);
}

// A request stays open under tag 5 the whole time, so each bad input has a handler it could reach
// by mistake and a waiting entry it could use up.
TEST_F(FyxBridgeTest, BadHostInputIsDroppedWithoutTouchingAnything) {
    FyxUtils::showMessageYesNo("Sure?", 5, target.get(), &ReplyTarget::onReply);
    // One character over the limit. These strings are named variables because the table keeps
    // plain pointers into them, which must remain valid through the loop.
    const std::string overlong(FyxHostTextLimit + 1, 'a');
    // Begins with an allowed name and a comma, so length is the one thing left to refuse it for.
    // In the same way the overlong reply uses the waiting tag 5.
    const std::string overlongRelay = "getScoreTopNotification," + overlong;
    struct Case {
        const char* what;
        int value;
        const char* text;
        int action;
    };
    // The refused names are ones the log listens to, so a leak would show. yolAdColonyNotif is a
    // real event, but it is posted with an integer by code 53; relaying it as text would hand its
    // listeners the wrong type.
    const Case cases[] = {
        {"relay with empty text", 0, "", 56},
        {"relay with null text", 0, nullptr, 56},
        {"relay without a comma", 0, "getScoreTopNotification", 56},
        {"relay starting with the comma", 0, ",12", 56},
        {"relay of an internal name", 0, "pausegame,1", 56},
        {"relay of another internal name", 0, "goldChanged,999", 56},
        {"relay of an integer notification with a text", 0, "yolAdColonyNotif,1", 56},
        {"relay of a name not on the list", 0, "getScoreNotification,12", 56},
        {"overlong reply text", 1, overlong.c_str(), 5},
        {"overlong relay text", 1, overlongRelay.c_str(), 56},
        {"unknown action code", 1, "yes", 999},
        {"negative action code", 1, "yes", -1},
        {"non-numeric garbage for an unknown code", 0, "\x01\x02garbage{", 12345},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.reply(c.value, c.text, c.action);
        // A frame after each row makes a wrong delivery show up under the row that caused it.
        stage.frame();
        EXPECT_TRUE(target->replies.empty());
        EXPECT_TRUE(notes->heard.empty());
    }
    // The request is still waiting, untouched, and its own reply gets through.
    host.reply(1, "yes", 5);
    stage.frame();
    ASSERT_EQ(target->replies.size(), 1u);
    EXPECT_EQ(target->replies[0].text, "yes");
}

TEST_F(FyxBridgeTest, ReplyWithNoRequestWaitingIsLoggedAndDropped) {
    host.reply(1, "yes", 0);
    stage.frame();
    EXPECT_TRUE(logged("no request waiting"));
    // A null text is an empty reply, not a crash.
    FyxUtils::showMessageYesNo("Sure?", 3, target.get(), &ReplyTarget::onReply);
    // The reply is still matched and delivered, with the null turned into an empty text, so
    // handlers can read their string without checking.
    host.reply(4, nullptr, 3);
    stage.frame();
    ASSERT_EQ(target->replies.size(), 1u);
    EXPECT_EQ(target->replies[0].text, "");
}

// --- Events -------------------------------------------------------------------------------------

TEST_F(FyxBridgeTest, RelayPostsOnlyAllowedNamesWithTheTextAfterTheFirstComma) {
    // The split is at the first comma only, so Bo,9 keeps its own comma. A name followed by a
    // comma and nothing is a valid relay with empty text, whereas a name with no comma at all is
    // refused.
    host.replyFromThread(0, "getScoreTopNotification,12", 56);
    host.reply(0, "clickEnterNameOk,Bo,9", 56);
    host.reply(0, "getScoreTopNotification,", 56);
    stage.frame();
    // The relay from the other thread was handed over first and must come out first, so order is
    // kept across threads.
    const auto top = heard("getScoreTopNotification");
    ASSERT_EQ(top.size(), 2u);
    EXPECT_TRUE(top[0].isString);
    EXPECT_EQ(top[0].text, "12");
    EXPECT_EQ(top[1].text, "");
    const auto name = heard("clickEnterNameOk");
    ASSERT_EQ(name.size(), 1u);
    EXPECT_EQ(name[0].text, "Bo,9");
}

TEST_F(FyxBridgeTest, RewardVideoUnlocksTheRememberedKeyAndPostsTheInteger) {
    // No video has been asked for yet, so there is no key to unlock. The event still posts its
    // integer, and the empty key stays locked.
    host.reply(4, "", 53);
    stage.frame();
    EXPECT_FALSE(FyxUtils::isGetFreeUnlocked(""));
    FyxUtils::playGetFreeRewardVideo("hat7");
    // The key stays on this side: the request carries an empty text, and the later event does not
    // name a key. Remembering the last one asked for is what connects the two. Asking alone
    // unlocks nothing.
    EXPECT_EQ(FyxUtils::getLastRewardVideoLockKey(), "hat7");
    EXPECT_FALSE(FyxUtils::isGetFreeUnlocked("hat7"));
    host.replyFromThread(1, "", 53);
    stage.frame();
    EXPECT_TRUE(FyxUtils::isGetFreeUnlocked("hat7"));
    const auto posts = heard("yolAdColonyNotif");
    // One post from the event before the video was requested and one from after it. The integer
    // posted is the value the host passed, here 1.
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_TRUE(posts[1].isInteger);
    EXPECT_EQ(posts[1].integer, 1);
    FyxUtils::clearGetFreeUnlocked();
    EXPECT_FALSE(FyxUtils::isGetFreeUnlocked("hat7"));
}

TEST_F(FyxBridgeTest, GetFreeKeysAreKeptInMemoryOnly) {
    FyxUtils::setGetFreeUnlocked("a", true);
    // Storing false leaves the key looking the same as one that was not set at all.
    FyxUtils::setGetFreeUnlocked("b", false);
    EXPECT_TRUE(FyxUtils::isGetFreeUnlocked("a"));
    EXPECT_FALSE(FyxUtils::isGetFreeUnlocked("b"));
    EXPECT_FALSE(FyxUtils::isGetFreeUnlocked("never"));
    FyxUtils::resetBridge();  // a new run
    EXPECT_FALSE(FyxUtils::isGetFreeUnlocked("a"));
}

// The event comes in on another thread, where ending the director would touch game state in the
// middle of a frame. It is therefore put off until the next frame.
TEST_F(FyxBridgeTest, QuitEventEndsTheApplicationOnTheGameThread) {
    host.replyFromThread(0, "", 16);
    EXPECT_FALSE(stage.director().isEnded());
    stage.frame();
    EXPECT_TRUE(stage.director().isEnded());
}

// Value 15 under code 56 takes precedence over the code's other meaning. The text is a valid relay
// and a question waits under tag 56, so either would react if the value were not checked first.
TEST_F(FyxBridgeTest, PurgeValueRemovesUnusedTexturesAndIsNothingElse) {
    engine::Ref<engine::Image> img = engine::Image::create();
    const uint8_t px[4] = {1, 2, 3, 4};
    ASSERT_TRUE(img->initWithRawData(px, 1, 1, true));
    engine::TextureCache::shared()->addImage(img.get(), "unused-key");
    // The returned pointer is not kept, so the cache is the texture's only holder and the purge
    // counts it as unused.
    ASSERT_NE(engine::TextureCache::shared()->textureForKey("unused-key"), nullptr);
    FyxUtils::showMessageYesNo("Sure?", 56, target.get(), &ReplyTarget::onReply);
    host.replyFromThread(15, "getScoreTopNotification,1", 56);
    EXPECT_NE(engine::TextureCache::shared()->textureForKey("unused-key"), nullptr) << "not on the host's thread";
    stage.frame();
    EXPECT_EQ(engine::TextureCache::shared()->textureForKey("unused-key"), nullptr);
    EXPECT_TRUE(notes->heard.empty());
    EXPECT_TRUE(target->replies.empty());
}

// Code 54 pauses music and effects and code 55 resumes both. Code 55 also announces
// yolGetFreeClosedNotif, which 54 does not replace, so exactly one post is expected for the pair.
TEST_F(FyxBridgeTest, HostTakingAndGivingBackAudio) {
    auto& audio = stage.audio();
    FyxUtils::addEffect("sound/button.mp3");
    FyxUtils::playBackgroundMusic("sound/background1.mp3");
    FyxUtils::playEffect("button", true);
    host.reply(0, "", 54);
    stage.frame();
    EXPECT_TRUE(audio.music().paused);
    // The paused effect must still be in the playing list, since resuming needs it there. The
    // ASSERT also guards the reads of element 0.
    ASSERT_EQ(audio.playing().size(), 1u);
    EXPECT_TRUE(audio.playing()[0].paused);
    host.reply(0, "", 55);
    stage.frame();
    EXPECT_FALSE(audio.music().paused);
    EXPECT_FALSE(audio.playing()[0].paused);
    EXPECT_EQ(heard("yolGetFreeClosedNotif").size(), 1u);
}

TEST_F(FyxBridgeTest, GivingAudioBackKeepsMutedSoundsPausedWhenMutingPauses) {
    auto& audio = stage.audio();
    // Switches muting from volume zero to pausing. In this mode a blanket resume after an ad would
    // make muted music audible again.
    FyxUtils::setVolume0ToMute(false);
    FyxUtils::addEffect("sound/button.mp3");
    FyxUtils::playBackgroundMusic("sound/background1.mp3");
    FyxUtils::playEffect("button", true);
    FyxUtils::setIsBGMusicMute(true);
    // Both events wait for the same frame and must be handled in the order they came; reversed,
    // the effect would end up paused.
    host.reply(0, "", 54);
    host.reply(0, "", 55);
    stage.frame();
    EXPECT_TRUE(audio.music().paused) << "muted music stays paused after an ad";
    EXPECT_FALSE(audio.playing()[0].paused) << "effects were not muted";
    FyxUtils::setIsEffectMute(true);
    // Code 76 gives the audio back as well, here without a pause event before it. Effects are
    // muted by now, so both kinds must stay paused.
    host.reply(0, "", 76);
    stage.frame();
    EXPECT_TRUE(audio.music().paused);
    EXPECT_TRUE(audio.playing()[0].paused);
}

// Here muting keeps its default form, a volume of zero. Giving the audio back restores the music
// to the remembered 0.6 but must leave the muted effects at 0.
TEST_F(FyxBridgeTest, AudioBackRestoresVolumesExceptMutedOnes) {
    auto& audio = stage.audio();
    FyxUtils::setBackgroundMusicVolume(0.6f);
    FyxUtils::playBackgroundMusic("sound/background1.mp3");
    FyxUtils::setIsEffectMute(true);
    // Goes straight to the engine and past FyxUtils, so the volume remembered there stays 0.6 and
    // can be put back.
    engine::AudioEngine::shared().setBackgroundMusicVolume(0.f);  // the host turned us down
    host.reply(0, "", 76);
    stage.frame();
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.6f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.f);
}

// --- Interstitials and ads -----------------------------------------------------------------------

TEST_F(FyxBridgeTest, InterstitialEveryCountOpportunitiesOrWhenForced) {
    // Seven chances at one in three give two requests, after the third and the sixth. Counting
    // from the first chance would give three, at 1, 4 and 7.
    for (int i = 0; i < 7; ++i) FyxUtils::showChartboost(3, false, false, 1);
    EXPECT_EQ(host.requests(31).size(), 2u);
    host.clear();
    // Either flag is enough to skip the count, and the last argument, 2, is what the host
    // receives.
    FyxUtils::showChartboost(3, true, false, 2);
    FyxUtils::showChartboost(3, false, true, 2);
    EXPECT_EQ(host.texts(31), (std::vector<std::string>{"2", "2"}));
    host.clear();
    FyxUtils::showChartboostOnAppStartup(true, true, true, 1);
    EXPECT_TRUE(host.requests(31).empty());
    FyxUtils::showChartboostOnAppStartup(false, false, false, 1);
    FyxUtils::showChartboostOnAppResume(false, false, 1);
    // Startup sends 1 and resume sends 2, although both calls end in the same argument 1.
    EXPECT_EQ(host.texts(31), (std::vector<std::string>{"1", "2"}));
}

TEST_F(FyxBridgeTest, PlayButtonAdSkipsTheVeryFirstPressAndIsThrottled) {
    FyxUtils::showChartboostOnPlayButton(true, true, true, 1);
    EXPECT_TRUE(host.requests(31).empty());
    // The default passed here is true, so reading false proves that the first press was stored in
    // the settings.
    EXPECT_FALSE(engine::SettingsStore::shared().getBool("isFirstPlay", true));
    stage.advance(2.9);
    FyxUtils::showChartboostOnPlayButton(true, true, true, 1);
    EXPECT_TRUE(host.requests(31).empty()) << "within 3 s of the last press";
    // Now 3.1 s after the first press but only 0.2 s after the refused one. The request goes out,
    // so a refused press does not start the wait again, while the very first press did start it
    // without showing anything.
    stage.advance(0.2);
    FyxUtils::showChartboostOnPlayButton(true, true, true, 1);
    EXPECT_EQ(host.texts(31), (std::vector<std::string>{"1"}));
}

// The switch works below the single functions: a forced interstitial and even a raw
// callaction_void with code 31 are held back. Hiding still goes through, so a banner already on
// screen can be removed.
TEST_F(FyxBridgeTest, DisabledAdsSendNoAdRequests) {
    EXPECT_FALSE(FyxUtils::isAdsDisabled());
    FyxUtils::setAdsDisabled(true);
    FyxUtils::showAds("u", '5', -2, -2, 0, 0, 0, {0, 0});
    FyxUtils::showChartboost(1);
    FyxUtils::showChartboost(1, true, true, 1);
    FyxUtils::callaction_void(31, "1");
    FyxUtils::prepareAdsFullScreen("f");
    FyxUtils::showAdsFullScreen();
    FyxUtils::hideAds();
    for (int code : {12, 31, 41, 42}) EXPECT_TRUE(host.requests(code).empty()) << code;
    EXPECT_EQ(host.requests(13).size(), 1u);
    FyxUtils::setAdsDisabled(false);
    FyxUtils::showAdsFullScreen();
    // Exactly one request, so the call made while ads were off was dropped and not saved up for
    // later.
    EXPECT_EQ(host.requests(42).size(), 1u);
}

// --- Folders from the host and the album -----------------------------------------------------------

TEST_F(FyxBridgeTest, TemporaryFolderAnswerIsValidated) {
    struct Case {
        const char* answer;
        const char* expected;
    };
    // A usable answer is an absolute path, returned with exactly one closing slash so that callers
    // can append a file name. The bare root, a .. part anywhere and control characters such as a
    // line break all give an empty text.
    const Case cases[] = {
        {"/tmp/brimble", "/tmp/brimble/"}, {"/tmp/brimble/", "/tmp/brimble/"}, {"", ""},
        {"tmp/brimble", ""},               {"/", ""},                           {"/tmp/../etc", ""},
        {"/tmp/..", ""},                   {"/tmp/a\nb", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        host.setAnswer(40, c.answer);
        EXPECT_EQ(FyxUtils::getTemporaryFolderPath(), c.expected);
    }
}

TEST_F(FyxBridgeTest, AlbumSaveWritesTheFileThenTellsTheHost) {
    keepPictureAsScreenShot();
    host.setAnswer(5, stage.dataDir() + "album/");
    ASSERT_TRUE(FyxUtils::saveLastScreenShotToSystemAlbum("BrimbleGame", true, false));
    // The folder name serves as the start of the file name, followed by the time. The expected
    // path is built after the save, so it matches only while the clock still reads the same as it
    // did then.
    const std::string path = stage.dataDir() + "album/BrimbleGame" + FyxUtils::getSystemYMDHMS() + ".jpg";
    EXPECT_EQ(host.texts(5), (std::vector<std::string>{"BrimbleGame"}));
    EXPECT_EQ(host.texts(17), (std::vector<std::string>{path}));
    EXPECT_EQ(host.texts(34), (std::vector<std::string>{""}));
    // Reads the file back from disk, so the test proves a complete picture was written and not
    // merely that the host was given a path.
    engine::Ref<engine::Image> saved = engine::Image::createWithFile(path);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->getWidth(), 4);
    // The host's record comes after the file exists.
    EXPECT_EQ(host.requests().back().code, 34);
}

// Each row breaks one step and leaves the others usable. Codes 17 and 34 must stay unsent, because
// they would tell the host about a file that does not exist. Code 5 is not checked, since asking
// for the album folder is allowed before a failure.
TEST_F(FyxBridgeTest, AlbumSaveFailureIsReportedAndTheHostIsToldNothing) {
    struct Case {
        const char* what;
        std::string answer;
        std::string folder;
        bool withPicture;
    };
    // A folder in /proc cannot be created, which covers a path that looks right but fails on disk.
    // The last row matters because the name goes into the file path, where ../ would lead out of
    // the album.
    const Case cases[] = {
        {"no screenshot", stage.dataDir() + "album", "BrimbleGame", false},
        {"empty album answer", "", "BrimbleGame", true},
        {"relative album answer", "album", "BrimbleGame", true},
        {"album answer climbing out", stage.dataDir() + "../x", "BrimbleGame", true},
        {"album answer that cannot be made", "/proc/brimble-album", "BrimbleGame", true},
        {"folder name that is a path", stage.dataDir() + "album", "../BrimbleGame", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the picture of the row before, so a row without one really has none, whatever the
        // order of the table.
        FyxUtils::releaseLastScreenShot();
        if (c.withPicture) keepPictureAsScreenShot();
        host.clear();
        host.setAnswer(5, c.answer);
        EXPECT_FALSE(FyxUtils::saveLastScreenShotToSystemAlbum(c.folder, false, false));
        EXPECT_TRUE(host.requests(17).empty());
        EXPECT_TRUE(host.requests(34).empty());
    }
}

}  // namespace
}  // namespace fyxtest

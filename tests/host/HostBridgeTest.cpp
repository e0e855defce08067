// The desktop host's side of the bridge: the answer to every action code, the effects that run
// on the host thread (analytics, links, ranking), replies and events sent back through the
// entry point, the bridge log, and the whole road through the game library's FyxUtils.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/base/Ref.h"
#include "engine/base/String.h"
#include "engine/notify/NotificationCenter.h"
#include "fyx/utils/FyxUtils.h"
#include "host/HostBridge.h"
#include "support/ScratchFolder.h"
#include "support/Stage.h"
#include "yol/json/Json.h"

namespace {

/// One call of the entry point, as the host thread made it.
struct Sent {
    int value;
    std::string text;
    int action;
    // Taken inside the call, so a test can tell the host thread from its own.
    std::thread::id thread;
};

// Runs a HostBridge whose two outward hooks, the entry point and the launcher, only write down
// what they get. The bridge calls them from its host thread, so both lists are guarded by the
// mutex and read after waitIdle. The bridge is declared last and so destroyed first, while the
// folder, the mutex and the lists its hooks use still exist.
class HostBridgeTest : public ::testing::Test {
protected:
    HostBridge::Config config() {
        HostBridge::Config c;
        c.dataDir = dir.path() + "/";
        c.version = "9.8.7";
        c.bridgeLogPath = dir / "bridge.jsonl";
        c.entryPoint = [this](int value, const std::string& text, int action) {
            std::lock_guard<std::mutex> lock(mutex);
            sent.push_back({value, text, action, std::this_thread::get_id()});
        };
        // Starts no process: the command is kept for comparison and the answer is success.
        c.launcher = [this](const std::vector<std::string>& argv) {
            std::lock_guard<std::mutex> lock(mutex);
            launched.push_back(argv);
            return true;
        };
        return c;
    }
    // Built on first use, so a test can fill the folder beforehand. Later calls return the same
    // bridge.
    HostBridge& bridge() {
        if (!bridge_) bridge_ = std::make_unique<HostBridge>(config());
        return *bridge_;
    }
    std::vector<Sent> replies() {
        // Waits before taking the lock. The other way round, the host thread would block on the
        // mutex while adding a reply and waitIdle could not finish.
        bridge().waitIdle();
        std::lock_guard<std::mutex> lock(mutex);
        return sent;
    }
    std::vector<std::string> logLines() {
        // Lines for replies and events come from the host thread, so the file is read only after
        // that thread has run dry.
        bridge().waitIdle();
        std::ifstream in(dir / "bridge.jsonl");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

    enginetest::ScratchFolder dir;
    enginetest::LogCapture quiet;
    std::mutex mutex;
    std::vector<Sent> sent;
    std::vector<std::vector<std::string>> launched;
    std::unique_ptr<HostBridge> bridge_;
};

TEST_F(HostBridgeTest, ImmediateTextAnswers) {
    const std::vector<std::pair<int, std::string>> table = {
        {18, "9.8.7"},               // version
        {32, "0"},                   // the host does not take the back key
        {33, "tablet"},              // device type
        {36, "N"},                   // no banner visible
        {52, "0"},                   // no reward video ready
        {57, "N"},                   // no ad really visible
        {64, "Y"},                   // network available
        {78, "desktop"}, {79, "0"},  // no more-games
        {102, "0,0"},                // no banner size
        {999, ""},                   // a code with no desktop meaning
    };
    for (const auto& [code, answer] : table) EXPECT_EQ(bridge().requestText(code, ""), answer) << code;
    // These answers are return values; none of them also comes through the entry point.
    EXPECT_TRUE(replies().empty());
}

TEST_F(HostBridgeTest, AlbumAndTemporaryFoldersAreMadeInTheDataFolder) {
    // Asking for the path is what creates the folder; nothing has made it before.
    const std::string album = bridge().requestText(5, "Brimble");
    EXPECT_EQ(album, dir / "Pictures/Brimble");
    EXPECT_TRUE(std::filesystem::is_directory(album));
    const std::string tmp = bridge().requestText(40, "");
    EXPECT_EQ(tmp, dir / "tmp");
    EXPECT_TRUE(std::filesystem::is_directory(tmp));
    struct stat st {};
    ASSERT_EQ(::stat(tmp.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: full access for the owner,
    // read and enter for everyone else.
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}

TEST_F(HostBridgeTest, FolderListingsStayInsideTheDataFolder) {
    // Written out of order, with another suffix and a dot file among them, to show that the
    // listing is sorted, filtered and leaves hidden files out.
    dir.write("Pictures/Brimble/b.png", "x");
    dir.write("Pictures/Brimble/a.png", "x");
    dir.write("Pictures/Brimble/c.jpg", "x");
    dir.write("Pictures/Brimble/.hidden.png", "x");
    // The request is folder, bar, suffix. Every name in the answer is followed by a bar, the last
    // one too, and an empty suffix lets all visible files through.
    EXPECT_EQ(bridge().requestText(28, (dir / "Pictures/Brimble") + "|.png"), "a.png|b.png|");
    EXPECT_EQ(bridge().requestText(28, (dir / "Pictures/Brimble") + "|"), "a.png|b.png|c.jpg|");
    // Four ways to leave the folder: an absolute path elsewhere, a climb through "..", a relative
    // path, and a sibling whose path merely begins with the same text as the data folder's.
    for (const std::string& outside :
         {std::string("/etc|"), (dir / "Pictures/../..") + "|", std::string("Pictures|"), dir.path() + "-other|"})
        EXPECT_EQ(bridge().requestText(28, outside), "") << outside;
}

TEST_F(HostBridgeTest, AnalyticsGoToALocalFileOneEventALine) {
    bridge().request(43, "playGame,p001");
    // The line break in the payload becomes a space, so one event cannot pass for two. Kept as it
    // is, it would give three lines below instead of two.
    bridge().request(43, "ranking,ranking\nforged line");
    bridge().waitIdle();
    std::ifstream in(bridge().analyticsPath());
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 2u);
    // Searched for rather than compared whole, because the event is preceded by other text on its
    // line.
    EXPECT_NE(lines[0].find(" playGame,p001"), std::string::npos);
    EXPECT_NE(lines[1].find(" ranking,ranking forged line"), std::string::npos);
    EXPECT_EQ(bridge().analyticsPath(), dir / "analytics.log");
}

TEST_F(HostBridgeTest, LinksAndMailOpenThroughTheLauncherOnTheHostThread) {
    bridge().request(1, "https://example.com/brimble");
    // A file link is dropped without a launch, which is why three requests leave only two
    // commands.
    bridge().request(1, "file:///etc/passwd");
    // The fields address, subject and body, split at the bars, are put together into one mailto
    // link.
    bridge().request(2, "fb@example.com|Hi|Body|");
    bridge().waitIdle();
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "https://example.com/brimble"}));
    EXPECT_EQ(launched[1], (std::vector<std::string>{"xdg-open", "mailto:fb@example.com?subject=Hi&body=Body"}));
}

TEST_F(HostBridgeTest, RepliesComeFromTheHostThreadWithTheRequestsTag) {
    bridge().requestWithReply(3, 77, "Sure?");         // headless: yes
    bridge().requestWithReply(45, 12, "1,2,3,1,4");    // no voice recording: answered 0
    bridge().requestWithReply(7, 0, "Title|Message");  // a message has no reply
    bridge().requestWithReply(4242, 9, "");            // unknown: still answered, never left waiting
    const auto r = replies();
    // Four requests but three replies, since the message box sends none. The tag given with a
    // request comes back as the action, which is how the game matches a reply to its handler.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].action, 77);
    EXPECT_EQ(r[0].value, 1);
    EXPECT_EQ(r[1].action, 12);
    EXPECT_EQ(r[1].value, 0);
    EXPECT_EQ(r[2].action, 9);
    // The replies arrive off the caller's thread, so a receiver has to carry them over to its own.
    for (const Sent& s : r) EXPECT_NE(s.thread, std::this_thread::get_id());
}

TEST_F(HostBridgeTest, QuitIsSentBackAsTheQuitEvent) {
    bridge().request(16, "");
    const auto r = replies();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].action, 16);
}

TEST_F(HostBridgeTest, EnterRelaysTheNameConfirmationOnlyWhileTheNameEntryIsOpen) {
    EXPECT_FALSE(bridge().keyboardReturn());
    // Request 1029 opens the name entry and 1030 closes it. Of the three Enter presses only the
    // one in between is taken, so exactly one event is sent.
    bridge().request(1029, "612,342");
    EXPECT_TRUE(bridge().isNameEntryOpen());
    EXPECT_TRUE(bridge().keyboardReturn());
    bridge().request(1030, "");
    EXPECT_FALSE(bridge().keyboardReturn());
    const auto r = replies();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].action, 56);
    EXPECT_EQ(r[0].text, "clickEnterNameOk,");
}

TEST_F(HostBridgeTest, RankingRequestsAreAnsweredInOrderAsTheRankingEvent) {
    // Request 1024 enters a player and 1025 uploads the scores, where the fourth number after the
    // id is the one game4 ranks by. These, like 1028, send nothing back; only the two 1027
    // questions do.
    bridge().request(1024, "id1,Alpha,2,0,0,0,0,0,0,0,0,0,0");
    bridge().request(1024, "id2,Beta,1,0,0,0,0,0,0,0,0,0,0");
    bridge().request(1025, "id1,0,0,0,12345,0,0,0,0,0,12345");
    bridge().request(1025, "id2,0,0,0,9000,0,0,0,0,0,9000");
    bridge().request(1028, "id1,4");
    // Asked right after the upload: the host thread stores the upload first.
    bridge().request(1027, "id1,game4");
    bridge().request(1027, "id1,game1");
    const auto r = replies();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].action, 56);
    // 12345 beats 9000, so Alpha comes first, marked as the asking player's own row, and Beta
    // follows with rank 2.
    EXPECT_EQ(r[0].text, "getScoreTopNotification,1,own,1,Alpha,12345,p,2,Beta,9000");
    // Both players have 0 in game1. A score of 0 gives no row, so only the leading 1 is left.
    EXPECT_EQ(r[1].text, "getScoreTopNotification,1");
    EXPECT_TRUE(std::filesystem::exists(dir / "ranking.db"));
    // A second store on the same file shows that the data reached the disk and not just the
    // bridge's memory.
    RankingStore check;
    ASSERT_TRUE(check.open(dir / "ranking.db"));
    EXPECT_EQ(check.player("id1")->petId, 4);
}

TEST_F(HostBridgeTest, OffOnTheDesktopMeansNothingHappens) {
    for (int code : {8, 12, 13, 14, 19, 20, 21, 22, 23, 24, 25, 29, 31, 34, 41, 42, 46, 48, 49, 50, 51, 63, 83, 86, 97})
        bridge().request(code, "x");
    // replies() waits for the host thread first, so the launch list below is final when it is
    // read.
    EXPECT_TRUE(replies().empty());
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_TRUE(launched.empty());
}

TEST_F(HostBridgeTest, TheBridgeLogHasEveryRequestAndReplyAsJsonLines) {
    // A quote, a line break and a control byte: unescaped, they would break the JSON or split the
    // entry over two lines.
    bridge().request(43, "say \"hi\"\n\x01");
    EXPECT_EQ(bridge().requestText(33, ""), "tablet");
    bridge().requestWithReply(3, 5, "Q?");
    bridge().request(1027, "id,game2");
    const auto lines = logLines();
    // One line for the plain request, then two each for the text question, the yes/no question and
    // the ranking request, which are logged with their answers: 1 + 2 + 2 + 2 = 7.
    ASSERT_EQ(lines.size(), 7u);
    struct Expect {
        const char* dir;
        const char* kind;
        int code;
        const char* text;
    };
    // The game thread's lines come in order; the host thread's (the yes/no reply and the ranking
    // event) may fall between the later requests, so those are matched by content below.
    const Expect expect[] = {
        {"request", "void", 43, "say \"hi\"\n\x01"}, {"request", "text", 33, ""}, {"reply", "text", 33, "tablet"}};
    for (size_t i = 0; i < lines.size(); ++i) {
        yol::JsonPtr json(yol::Json_create(lines[i].c_str()));
        ASSERT_TRUE(json) << lines[i];
        // The null default makes a missing key show up, where a text default would hide it.
        EXPECT_NE(yol::Json_getString(json.get(), "dir", nullptr), nullptr);
    }
    for (size_t i = 0; i < 3; ++i) {
        yol::JsonPtr json(yol::Json_create(lines[i].c_str()));
        EXPECT_STREQ(yol::Json_getString(json.get(), "dir", ""), expect[i].dir) << lines[i];
        EXPECT_STREQ(yol::Json_getString(json.get(), "kind", ""), expect[i].kind) << lines[i];
        EXPECT_EQ(yol::Json_getInt(json.get(), "code", -1), expect[i].code) << lines[i];
        // The default "?" tells a missing text from an empty one, which the second entry expects.
        EXPECT_STREQ(yol::Json_getString(json.get(), "text", "?"), expect[i].text) << lines[i];
    }
    bool sawReply = false, sawEvent = false;
    for (const std::string& l : lines) {
        yol::JsonPtr json(yol::Json_create(l.c_str()));
        const std::string kind = yol::Json_getString(json.get(), "kind", "");
        // The immediate text answer also has the direction "reply", but its kind is "text".
        // Checking both fields picks out the yes/no answer sent by the host thread.
        if (kind == "reply" && std::string(yol::Json_getString(json.get(), "dir", "")) == "reply") {
            sawReply = true;
            EXPECT_EQ(yol::Json_getInt(json.get(), "action", -1), 5);
            EXPECT_EQ(yol::Json_getInt(json.get(), "value", -1), 1);
        }
        if (kind == "event") {
            sawEvent = true;
            // An event keeps the code of the request that caused it, while its action is the
            // number handed to the entry point. No player was entered here, so the ranking is the
            // bare 1.
            EXPECT_EQ(yol::Json_getInt(json.get(), "code", -1), 1027);
            EXPECT_EQ(yol::Json_getInt(json.get(), "action", -1), 56);
            EXPECT_STREQ(yol::Json_getString(json.get(), "text", ""), "getScoreTopNotification,1");
        }
    }
    EXPECT_TRUE(sawReply);
    EXPECT_TRUE(sawEvent);
}

TEST(HostBridgeLog, EscapesIntoValidJsonStrings) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"plain", "plain"},
        {"a\"b\\c", "a\\\"b\\\\c"},
        {"line\nnext\ttab\r", "line\\nnext\\ttab\\r"},
        {std::string("\x01\x1f\x7f", 3), "\\u0001\\u001f\\u007f"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x9f", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x9f"},
        {"bad \xff byte \xc3", "bad \\ufffd byte \\ufffd"},
        {"overlong \xc0\xaf", "overlong \\ufffd\\ufffd"},
        {"surrogate \xed\xa0\x80", "surrogate \\ufffd\\ufffd\\ufffd"},
    };
    for (const auto& [in, out] : table) EXPECT_EQ(BridgeLog::escape(in), out) << in;
}

// --- The whole road: the game library's FyxUtils calls the bridge as its host port ---------------

/// Listens to one notification name for as long as it lives.
class Heard : public engine::Object {
public:
    explicit Heard(const std::string& name) : name_(name) {
        engine::NotificationCenter::shared().addObserver(
            this,
            engine::NotificationCenter::Callback(this,
                                                 [this](engine::Object* o) {
                                                     // A payload of another type is recorded as a marker
                                                     // text, so the comparison fails readably instead of
                                                     // reading through a null pointer.
                                                     auto* s = dynamic_cast<engine::String*>(o);
                                                     payloads.push_back(s ? s->value() : "<not a string>");
                                                 }),
            name_);
    }
    // The callback captures this object, so it must be unregistered before the object is gone.
    ~Heard() override { engine::NotificationCenter::shared().removeAllObservers(this); }
    std::vector<std::string> payloads;

private:
    std::string name_;
};

// Puts a real bridge behind FyxUtils as its host port. With no entry point in the config, replies
// take the game's own way in and wait there until the stage runs a frame.
class HostBridgeThroughTheGame : public ::testing::Test {
protected:
    void SetUp() override {
        FyxUtils::resetBridge();
        HostBridge::Config c;
        c.dataDir = dir.path() + "/";
        c.version = "1.2.3";
        c.launcher = [](const std::vector<std::string>&) { return true; };
        bridge = std::make_unique<HostBridge>(c);  // replies go to the real entry point
        FyxUtils::setHostPort(bridge.get());
    }
    void TearDown() override {
        // The host thread finishes first, so no late reply can reach the game after its bridge
        // state has been reset. The port is cleared before the bridge it points to is destroyed.
        bridge->waitIdle();
        FyxUtils::setHostPort(nullptr);
        FyxUtils::resetBridge();
    }

    test::Stage stage;
    enginetest::ScratchFolder dir;
    enginetest::LogCapture quiet;
    std::unique_ptr<HostBridge> bridge;
};

TEST_F(HostBridgeThroughTheGame, TheGameReadsTheDesktopAnswersAsMeant) {
    EXPECT_EQ(FyxUtils::getDeviceType(), "tablet");
    EXPECT_FALSE(FyxUtils::isSmallScreen());
    EXPECT_TRUE(FyxUtils::isNetworkAvailable());
    EXPECT_FALSE(FyxUtils::isAdsVisible());
    EXPECT_FALSE(FyxUtils::isAdsReallyVisible());
    EXPECT_FALSE(FyxUtils::isGetFreeRewardVideoReady());
    EXPECT_FALSE(FyxUtils::isMoreGameEnabled());
    EXPECT_FALSE(FyxUtils::backPressed());
    // The bridge answers "0,0", which the game splits into width and height.
    EXPECT_EQ(FyxUtils::getAdsSize('b').width, 0.f);
    // The bridge's own answer has no slash at the end; the game's path has one, so a file name can
    // be added directly.
    EXPECT_EQ(FyxUtils::getTemporaryFolderPath(), dir / "tmp/");
    EXPECT_EQ(FyxUtils::callaction_retstr(18, ""), "1.2.3");
}

TEST_F(HostBridgeThroughTheGame, TheRankingArrivesAsItsNotificationOnTheGameThread) {
    engine::Ref<Heard> heard = engine::Ref<Heard>::adopt(new Heard(HostBridge::kRankingNotification));
    FyxUtils::callaction_void(1024, "u1,Alpha,2,0,0,0,0,0,0,0,0,0,0");
    FyxUtils::callaction_void(1025, "u1,0,0,0,12345,0,0,0,0,0,12345");
    FyxUtils::callaction_void(1027, "u1,game4");
    bridge->waitIdle();
    // The host thread has already delivered the ranking, but observers run on the game thread, so
    // nothing may be heard before a frame.
    EXPECT_TRUE(heard->payloads.empty());  // not before the game thread's next frame
    stage.frame();
    ASSERT_EQ(heard->payloads.size(), 1u);
    // The event text starts with the notification's name. The game posts under that name, and only
    // the part after the first comma is the payload.
    EXPECT_EQ(heard->payloads[0], "1,own,1,Alpha,12345");
}

TEST_F(HostBridgeThroughTheGame, AYesNoReplyReachesItsHandler) {
    std::vector<std::pair<int, std::string>> got;
    // Only gives the handler an object to belong to; the name it listens to plays no part here.
    engine::Ref<Heard> target = engine::Ref<Heard>::adopt(new Heard("unused"));
    FyxUtils::showMessageYesNo("Sure?", 31, FyxReplyHandler(target.get(), [&got](int v, const std::string& t) {
                                   got.push_back({v, t});
                               }));
    bridge->waitIdle();
    // The second frame gives a reply that stayed queued the chance to arrive twice, which the
    // count of 1 rules out.
    stage.frame();
    stage.frame();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, 1);
}

}  // namespace

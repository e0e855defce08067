/*
 * Answers the game's numbered requests on the desktop. The three public request methods log the
 * call and pass it to handle, a switch over the code that answers at once, shows a dialog, or
 * posts a job to one worker thread. Replies and events go back through send, which logs them and
 * calls the game's entry point; sendLater does this from the worker, so the game is not called
 * back from inside its own request. Links, mail, analytics and the ranking store are used from
 * worker jobs, while dialogs and folder work run on the calling thread.
 */
#include "host/HostBridge.h"

#include <filesystem>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "fyx/bridge/HostEntryPoints.h"
#include "host/DataFolder.h"
#include "host/HostDialogs.h"

namespace {

const char* const kTag = "host";

// Events the host raises (the action of an entry-point call that is not a reply).
constexpr int kEventQuit = 16;
constexpr int kEventRelay = 56;

/// True when path lies inside root (both made absolute and normal; root itself counts).
bool inside(const std::string& path, const std::string& root) {
    std::error_code ec;
    // Resolves links and dots in the part of the path that exists, so a path that leaves root
    // through ".." or a link is compared by where it really leads. A path that cannot be resolved
    // counts as outside.
    const std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    const std::filesystem::path r = std::filesystem::weakly_canonical(root, ec);
    if (ec) return false;
    auto pi = p.begin();
    // Compared name by name rather than as text: with root /d/brimble, the path /d/brimble2/x
    // fails at brimble2 although the text begins the same way.
    for (auto ri = r.begin(); ri != r.end(); ++ri, ++pi) {
        if (ri->empty()) continue;  // the trailing "/" of root
        if (pi == p.end() || *pi != *ri) return false;
    }
    return true;
}

}  // namespace

// The later initialisers read config_, since the parameter has been moved from, so config_ must
// stay declared ahead of those members.
HostBridge::HostBridge(Config config)
    : config_(std::move(config)),
      entry_(config_.entryPoint),
      analytics_(config_.dataDir + "analytics.log"),
      links_(config_.launcher),
      worker_(std::make_unique<engine::WorkerThread>("host-bridge")) {
    if (!entry_)
        entry_ = [](int value, const std::string& text, int action) {
            // The C string belongs to text and is valid only during this call.
            FyxUtils_cppcallback(value, text.c_str(), action);
        };
    // Without a path the log stays closed and its writes do nothing, so the other methods call it
    // without asking.
    if (!config_.bridgeLogPath.empty()) log_.open(config_.bridgeLogPath);
    store_.setRowLimit(config_.rankingRows);
}

HostBridge::~HostBridge() {
    // Queued jobs capture this and use the log, the store and the entry point, so the worker has
    // to finish and go while those members still exist.
    if (worker_) worker_->waitIdle();
    worker_.reset();
}

void HostBridge::waitIdle() { worker_->waitIdle(); }

std::string HostBridge::albumFolder() const {
    // dataDir is joined as text and so must end with "/": "/d/" gives /d/Pictures/Brimble, while a
    // picturesDir of "/p" gives /p/Brimble.
    const std::string base = config_.picturesDir.empty() ? config_.dataDir + "Pictures" : config_.picturesDir;
    return (std::filesystem::path(base) / "Brimble").lexically_normal().string();
}

std::string HostBridge::analyticsPath() const { return analytics_.path(); }

std::string HostBridge::rankingPath() const { return config_.dataDir + "ranking.db"; }

const HostDialogs& HostBridge::dialogs() const {
    static const HostDialogs none;  // no window: questions answered yes, messages logged
    return config_.dialogs ? *config_.dialogs : none;
}

RankingStore& HostBridge::store() {
    // Opened on first use and tried once; after a failure the same store is still handed out,
    // without another attempt. The calls in handle all sit inside worker jobs, so the flag is
    // touched on that thread alone and has no lock.
    if (!storeTried_) {
        storeTried_ = true;
        store_.open(rankingPath());
    }
    return store_;
}

void HostBridge::request(int code, const std::string& text) {
    // Logged before handling, because a worker job may send the reply before handle returns and
    // the log must show the request first.
    log_.request("void", code, 0, text);
    handle("void", code, 0, text);
}

void HostBridge::requestWithReply(int code, int tag, const std::string& text) {
    log_.request("reply", code, tag, text);
    handle("reply", code, tag, text);
}

std::string HostBridge::requestText(int code, const std::string& text) {
    log_.request("text", code, 0, text);
    const std::string answer = handle("text", code, 0, text);
    log_.textReply(code, answer);
    return answer;
}

bool HostBridge::keyboardReturn() {
    // The flag follows requests 1029 and 1030. It is not cleared here, so Return keeps being taken
    // until the game sends 1030.
    if (!nameEntryOpen_) return false;
    sendLater("event", 1029, kEventRelay, 0, std::string(kEnterNameNotification) + ",");
    return true;
}

void HostBridge::send(const char* kind, int code, int action, int value, const std::string& text) {
    // Logged before the call, so that requests the game makes from inside its entry point appear
    // after the reply that led to them.
    log_.reply(kind, code, action, value, text);
    entry_(value, text, action);
}

void HostBridge::sendLater(const char* kind, int code, int action, int value, std::string text) {
    // kind is captured as a bare pointer and read later on the worker, so it must be a string
    // literal; the text is moved into the job.
    worker_->post([this, kind, code, action, value, text = std::move(text)] { send(kind, code, action, value, text); });
}

std::string HostBridge::listFolder(const std::string& request) const {
    const size_t bar = request.find('|');
    // "/d/x|.png" splits into the folder /d/x and the suffix .png. With no bar, the whole request
    // is the folder and the suffix is empty.
    const std::string folder = request.substr(0, bar);
    const std::string suffix = bar == std::string::npos ? "" : request.substr(bar + 1);
    // The album is checked separately because picturesDir may place it outside the data folder.
    if (!engine::FileUtils::isAbsolutePath(folder) ||
        !(inside(folder, config_.dataDir) || inside(folder, albumFolder()))) {
        engine::log(engine::LogLevel::Warning, kTag, "folder listing refused outside the data folder: %s",
                    folder.c_str());
        return "";
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return "";
    std::string answer;
    // Each name is followed by a bar, the last one too: "a.png|b.png|". An empty folder therefore
    // gives the same "" as a missing one.
    for (const std::string& name : engine::FileUtils::shared().listFiles(folder, suffix)) answer += name + "|";
    return answer;
}

std::string HostBridge::handle(const char* kind, int code, int tag, const std::string& text) {
    const bool isReply = std::string(kind) == "reply";
    switch (code) {
        // --- Links and mail ------------------------------------------------------------------
        case 1:
            // text is copied into the job, since the caller's string may be gone when the worker
            // runs it.
            worker_->post([this, text] { links_.open(text); });
            return "";
        case 2:
            worker_->post([this, text] { links_.sendMail(text); });
            return "";
        // --- Message boxes and quitting -------------------------------------------------------
        case 3: {
            // The answer is known here but still travels through the worker, with the request's
            // tag as the action, so the game gets it as a separate call.
            const bool yes = dialogs().askYesNo("Brimble", text, true);
            sendLater("reply", code, tag, yes ? 1 : 0, "");
            return "";
        }
        case 7: {
            // "title|message"; the game's handler is cleared, so nothing is sent back.
            const size_t bar = text.find('|');
            // Only the first bar divides: "Saved|a|b" shows a|b under Saved. With no bar, or with
            // one at the very start, the title falls back to Brimble.
            const std::string title = bar == std::string::npos || bar == 0 ? "Brimble" : text.substr(0, bar);
            const std::string message = bar == std::string::npos ? text : text.substr(bar + 1);
            dialogs().inform(title, message);
            return "";
        }
        case 16: {
            const bool leave = dialogs().askYesNo("Brimble", "Leave the game?", true);
            // A refusal sends nothing, so the game simply carries on.
            if (leave) sendLater("event", code, kEventQuit, 0, "");
            return "";
        }
        // --- Album, folders, version ----------------------------------------------------------
        case 5: {
            const std::string album = albumFolder();
            std::string error;
            // Used to create the folder and to test for failure; the path that prepare returns
            // ends with "/", while the answer below does not.
            if (DataFolder::prepare(album, error).empty()) {
                engine::log(engine::LogLevel::Warning, kTag, "no album folder: %s", error.c_str());
                return "";
            }
            return album;
        }
        case 17:
            engine::log(engine::LogLevel::Info, kTag, "picture saved to the album: %s", text.c_str());
            return "";
        case 18:
            return config_.version;
        case 28:
            return listFolder(text);
        case 40:
            return DataFolder::prepareSub(config_.dataDir, "tmp");
        // --- Device and platform ---------------------------------------------------------------
        case 32:
        case 52:
        case 79:
            return kFalse;
        case 33:
            return kDeviceType;
        case 36:
        case 57:
            return kNo;
        case 64:
            return kNetworkAvailable;
        case 78:
            return kStoreName;
        case 102:
            return kNoAdSize;
        // --- Analytics -------------------------------------------------------------------------
        case 43: {
            // Stamped here: the clock belongs to the game thread.
            const std::string stamp = engine::Clock::current().formatLocal("%Y-%m-%d %H:%M:%S");
            worker_->post([this, stamp, text] { analytics_.append(stamp, text); });
            return "";
        }
        // --- Requests that wait for a reply but have nothing on a desktop ----------------------
        case 30:  // AR camera
        case 45:  // voice recording
        case 47:  // playing the recording
            // Value 0 is sent at once with the caller's tag, so the game's wait ends without a
            // result.
            sendLater("reply", code, tag, 0, "");
            return "";
        // --- Ranking ---------------------------------------------------------------------------
        case 1024:
            worker_->post([this, text] { store().registerPlayer(text); });
            return "";
        case 1025:
            worker_->post([this, text] { store().uploadScores(text); });
            return "";
        case 1027:
            worker_->post([this, code, text] {
                // This already runs on the worker, so it calls send directly instead of posting a
                // second job.
                send("event", code, kEventRelay, 0, std::string(kRankingNotification) + "," + store().ranking(text));
            });
            return "";
        case 1028:
            worker_->post([this, text] { store().updatePet(text); });
            return "";
        case 1029:
            // Lets keyboardReturn act while the name entry is up.
            nameEntryOpen_ = true;
            return "";
        case 1030:
            nameEntryOpen_ = false;
            return "";
        // --- Off on the desktop: ads, more games, rating, sharing, notifications, videos -------
        case 8:   // photo to Facebook
        case 12:  // banner ad
        case 13:
        case 14:  // the title scene is up
        case 19:  // more-games button
        case 20:
        case 21:
        case 22:  // rating prompts
        case 23:
        case 24:
        case 25:
        case 29:  // award page
        case 31:  // interstitial ad
        case 34:
        case 41:  // full-screen ad
        case 42:
        case 46:
        case 48:
        case 49:  // local notifications
        case 50:
        case 51:  // reward video: never ready (52), so never played
        case 63:
        case 83:
        case 86:
        case 97:
            // Listed one by one so that these known codes skip the log line of the default case.
            return "";
        default:
            engine::log(engine::LogLevel::Info, kTag, "host action %d has no desktop meaning", code);
            // A request that waits for a reply is never left waiting.
            if (isReply) sendLater("reply", code, tag, 0, "");
            return "";
    }
}

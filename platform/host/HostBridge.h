#pragma once
/// @file HostBridge.h
/// The host side of the game's bridge on the desktop: a HostPort that answers every action
/// code the game sends with what makes sense on a computer (the table is in
/// platform/host/README.md). Nothing leaves the machine: analytics go to a local file, ads are
/// off, only http(s) and mailto links open, the online ranking is a local SQLite store.
///
/// Threads, as on a phone: the game calls the port on its thread; immediate text answers are
/// computed there (they are cheap and touch no disk beyond making a folder). Everything else
/// with an effect (analytics lines, links, the ranking store) and every reply or event runs on
/// the bridge's own host thread (an engine::WorkerThread), which sends replies and events into
/// the game through the library's entry point FyxUtils_cppcallback (or the EntryPoint given in
/// the config). Jobs run in the order the requests came, so an upload (1025) is stored before
/// the ranking request (1027) that follows it is answered. Message boxes are modal and shown on
/// the game thread (the window's thread); their answers are then sent from the host thread.
///
/// Ownership: the bridge owns its thread, the ranking store, the analytics log and the bridge
/// log; it does not own the dialogs. Destroying it waits for the queued jobs, then joins the
/// thread. Uninstall it from FyxUtils (setHostPort(nullptr)) before destroying it.

#include <functional>
#include <memory>
#include <string>

#include "engine/base/WorkerThread.h"
#include "fyx/bridge/HostPort.h"
#include "host/AnalyticsLog.h"
#include "host/BridgeLog.h"
#include "host/LinkOpener.h"
#include "host/RankingStore.h"

class HostDialogs;

class HostBridge : public HostPort {
public:
    /// Receives a reply or event as the game's entry point would: (value, text, action).
    using EntryPoint = std::function<void(int value, const std::string& text, int action)>;

    // Answers of the immediate text requests.
    static constexpr const char* kDeviceType = "tablet";   ///< 33
    static constexpr const char* kStoreName = "desktop";   ///< 78
    static constexpr const char* kNetworkAvailable = "Y";  ///< 64: the game reads "Y" as yes
    static constexpr const char* kNo = "N";                ///< 36, 57: no ad is visible
    static constexpr const char* kFalse = "0";             ///< 32, 52, 79
    static constexpr const char* kNoAdSize = "0,0";        ///< 102
    /// The notification a ranking answer is relayed as (event 56).
    static constexpr const char* kRankingNotification = "getScoreTopNotification";
    /// The notification Enter relays while the name entry is open (event 56).
    static constexpr const char* kEnterNameNotification = "clickEnterNameOk";

    struct Config {
        /// The data folder, ending with "/": analytics.log, ranking.db and tmp/ live here.
        std::string dataDir;
        /// The folder the album folder "Brimble" is made in; "" is dataDir + "Pictures".
        std::string picturesDir;
        /// The --bridge-log file, or "".
        std::string bridgeLogPath;
        /// The version text of host action 18.
        std::string version;
        /// Message boxes; null answers questions as --headless does (yes) and logs messages.
        const HostDialogs* dialogs = nullptr;
        /// Where replies and events go; empty: FyxUtils_cppcallback.
        EntryPoint entryPoint;
        /// How links open; empty: xdg-open.
        LinkOpener::Launcher launcher;
        /// Rows of a ranking answer (RankingStore::setRowLimit).
        int rankingRows = RankingStore::kDefaultRowLimit;
    };

    explicit HostBridge(Config config);
    ~HostBridge() override;
    HostBridge(const HostBridge&) = delete;
    HostBridge& operator=(const HostBridge&) = delete;

    // HostPort (game thread)
    void request(int code, const std::string& text) override;
    void requestWithReply(int code, int tag, const std::string& text) override;
    std::string requestText(int code, const std::string& text) override;

    /// Enter was pressed in a text field (game thread). While the name entry is open (host
    /// action 1029 came and 1030 has not) this relays "clickEnterNameOk", the phone keyboard's
    /// done key. Answers whether it did.
    bool keyboardReturn();
    /// True between host actions 1029 and 1030.
    bool isNameEntryOpen() const { return nameEntryOpen_; }

    /// Blocks until the host thread has finished every job queued so far (tests, shutdown).
    void waitIdle();

    /// The album folder (host action 5), the analytics log and the ranking database.
    std::string albumFolder() const;
    std::string analyticsPath() const;
    std::string rankingPath() const;

private:
    /// Runs the effect of a request of any kind; for kind "text" answers its text.
    std::string handle(const char* kind, int code, int tag, const std::string& text);
    /// Host thread: logs and sends a reply ("reply") or event ("event").
    void send(const char* kind, int code, int action, int value, const std::string& text);
    /// Queues send on the host thread.
    void sendLater(const char* kind, int code, int action, int value, std::string text);
    std::string listFolder(const std::string& request) const;
    /// The configured dialogs, or headless ones.
    const HostDialogs& dialogs() const;
    /// The store, opened on first use (host thread only).
    RankingStore& store();

    Config config_;
    EntryPoint entry_;
    BridgeLog log_;
    AnalyticsLog analytics_;
    LinkOpener links_;
    RankingStore store_;
    bool storeTried_ = false;
    bool nameEntryOpen_ = false;
    // Last: its thread is joined first when the bridge goes, while everything above still exists.
    std::unique_ptr<engine::WorkerThread> worker_;
};

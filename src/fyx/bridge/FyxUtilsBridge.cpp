// The host bridge of FyxUtils: the three request primitives, one operation per request, the
// remembered answers, the interstitial counter, the album save, and the handling of the host's
// replies and events.
//
// Threads: every function here runs on the game thread, except the two entry points at the end,
// which the host may call from any thread. They only copy what they were given and post it to the
// game thread (Director::runOnGameThread); all state below is therefore touched by one thread
// only and needs no lock.
//
// Replies: one pending request at a time. A reply is taken only when its action equals the tag
// of the pending request; it is delivered once, from the scheduler (FyxUtilsTimer), to a handler
// whose target is held weakly, and the request is then done. A reply for an older request, a
// second reply, or one arriving after its handler's target died reaches nothing.

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "engine/base/Integer.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/String.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/settings/SettingsStore.h"
#include "engine/textures/TextureCache.h"
#include "fyx/bridge/FyxUtilsTimer.h"
#include "fyx/bridge/HostEntryPoints.h"
#include "fyx/bridge/HostPort.h"
#include "fyx/utils/FyxUtils.h"

namespace {

const char* const kTag = "FyxUtils";

// Host events (the action of a callback that is not a reply).
constexpr int kEventQuit = 16;
// Do not use one of these event numbers as a request tag: handleHostCallback() matches events
// before it looks at the pending request, so such a reply would be taken for the event.
constexpr int kEventRewardVideoWatched = 53;
constexpr int kEventAudioTaken = 54;
constexpr int kEventAudioGivenBack = 55;
constexpr int kEventRelayNotification = 56;
constexpr int kEventAudioBack = 76;
// The reply integer that asks for a purge of unused textures (kept as the host protocol has it).
constexpr int kValuePurgeTextures = 15;

/// The only notifications the host may post by name (event 56); every other name is dropped,
/// so the host cannot reach the game's internal notifications or hand them a wrong payload.
const char* const kRelayableNotifications[] = {"getScoreTopNotification", "clickEnterNameOk"};

// The one request that may still get a reply. Replies are matched by tag, not by code, and active
// is a field of its own because 0 is a valid tag.
struct PendingRequest {
    bool active = false;
    int code = 0;
    int tag = 0;
    FyxReplyHandler handler;
};

// All that the bridge remembers between calls. The initial values matter twice: resetBridge()
// assigns a fresh BridgeState and carries over just the port and the timer. The two Known flags
// tell a question not yet asked from one whose answer was empty.
struct BridgeState {
    HostPort* port = nullptr;
    PendingRequest pending;
    engine::Ref<FyxUtilsTimer> timer;
    std::string lastRewardVideoLockKey;
    std::map<std::string, bool> getFreeUnlocked;
    bool deviceTypeKnown = false;
    std::string deviceType;
    bool storeNameKnown = false;
    std::string storeName;
    bool adsDisabled = false;
    int interstitialOpportunities = 0;
};

// A function-local static is built on first use, so the state is ready even when a static
// initializer elsewhere calls the bridge.
BridgeState& state() {
    static BridgeState s;
    return s;
}

/// printf into a string of whatever length the result needs.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Formats twice: the first pass measures, the second writes. Measuring uses up a va_list, so it
// works on a copy and leaves args for the real pass.
std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    // The extra byte makes room for the terminator vsnprintf writes and is then cut off: for
    // "12,5" n is 4, the string grows to 5 and ends at 4. An error (negative n) gives an empty
    // string.
    if (n > 0) {
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, args);
        out.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

// Two forms of the same answer: flag() fits a %c in format(), flagText() fits string joining.
char flag(bool b) { return b ? '1' : '0'; }
std::string flagText(bool b) { return b ? "1" : "0"; }

/// A design x or y for the host: converted when not negative (negative values are the host's own
/// placement codes and pass unchanged).
int hostX(float x, int alignment) { return x >= 0.f ? FyxUtils::design2RuntimeX(x, alignment) : static_cast<int>(x); }
// The cast cuts a negative fraction toward zero, so -2.7 is sent as -2.
int hostY(float y, int alignment) { return y >= 0.f ? FyxUtils::design2RuntimeY(y, alignment) : static_cast<int>(y); }

/// A folder named by the host: absolute, no "..", no control characters. Answers it without
/// trailing "/" (the root itself is refused), or "" when unusable.
std::string validHostFolder(const std::string& answer, const char* what) {
    // Trailing slashes go first, so the checks below see one spelling of the folder. The loop
    // stops at one character: "///" shrinks to "/" and then fails the length test.
    std::string folder = answer;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    bool ok = folder.size() > 1 && folder[0] == '/';
    for (char c : folder)
        if (static_cast<unsigned char>(c) < 0x20) ok = false;
    // With the trailing slashes gone, a final "/.." no longer matches "/../" and needs its own
    // test. A name that merely starts with dots, as in "/a/..b", passes both.
    const bool endsInParent = folder.size() >= 3 && folder.compare(folder.size() - 3, 3, "/..") == 0;
    if (folder.find("/../") != std::string::npos || endsInParent) ok = false;
    if (!ok) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", what, "the host named no usable folder");
        return "";
    }
    return folder;
}

/// Reads one number of a size answer: digits with an optional fraction, surrounded by spaces.
bool readSizeNumber(const std::string& text, float& out) {
    // strtof skips leading spaces and leaves end at the first character it could not use; end
    // still at begin means there was no number at all.
    const char* begin = text.c_str();
    char* end = nullptr;
    const float v = std::strtof(begin, &end);
    if (end == begin) return false;
    while (*end == ' ') ++end;
    // strtof would accept "50px" as 50 and also reads "inf" and "nan", so leftover text and values
    // that are not finite are refused here. out is written on success alone.
    if (*end != '\0' || !std::isfinite(v) || v < 0.f) return false;
    out = v;
    return true;
}

}  // namespace

// =============================================================================================
// Port and primitives
// =============================================================================================

void FyxUtils::setHostPort(HostPort* port) { state().port = port; }

HostPort* FyxUtils::getHostPort() { return state().port; }

void FyxUtils::callaction_void(int code, const std::string& text) {
    engine::log(engine::LogLevel::Debug, kTag, "%s: %s %d", "callaction_void", "actiontype", code);
    // The disabled-ads test for interstitials sits here, at the primitive, so the counting
    // overload and the direct one are both covered. The counter in showChartboost() still runs
    // meanwhile.
    if (code == 31 && state().adsDisabled) return;
    if (HostPort* port = state().port) port->request(code, text);
}

void FyxUtils::callaction_void_callback(int code, int tag, const std::string& text, FyxReplyHandler handler) {
    engine::log(engine::LogLevel::Debug, kTag, "%s: %s %d", "callaction_void_callback", "actiontype", code);
    BridgeState& s = state();
    // The new request replaces any earlier one, and a reply already waiting for its tick belongs
    // to that earlier request.
    if (s.timer) s.timer->cancel();
    // Cleared even when the new request has no handler. Otherwise a reply meant for the earlier
    // request could still be delivered after it was replaced.
    s.pending = PendingRequest();
    if (handler) {
        s.pending.active = true;
        s.pending.code = code;
        s.pending.tag = tag;
        s.pending.handler = std::move(handler);
    }
    // Called last, so the pending request is already in place however early the host answers.
    if (HostPort* port = s.port) port->requestWithReply(code, tag, text);
}

std::string FyxUtils::callaction_retstr(int code, const std::string& text) {
    HostPort* port = state().port;
    // Without a port a question gets an empty answer at once, so callers must cope with that as
    // well as with what the host sends.
    if (!port) return "";
    return port->requestText(code, text);
}

// =============================================================================================
// Requests
// =============================================================================================

void FyxUtils::openURL(const std::string& url) { callaction_void(1, url); }

void FyxUtils::sendEMail(const std::string& recipient, const std::string& subject, const std::string& body,
                         const std::string& attachment) {
    // The bars are written whether or not a field is empty, so a mail without an attachment still
    // ends in a bar and the other fields keep their places.
    callaction_void(2, recipient + "|" + subject + "|" + body + "|" + attachment);
}

void FyxUtils::showMessageYesNo(const std::string& text, int tag, FyxReplyHandler handler) {
    callaction_void_callback(3, tag, text, std::move(handler));
}

// Uses the reply primitive with an empty handler: nothing waits for the answer, but an earlier
// request that was still waiting is dropped.
void FyxUtils::showMessage(const std::string& text) { callaction_void_callback(7, 0, text, FyxReplyHandler()); }

void FyxUtils::facebookUploadPhoto(const std::string& photo, const std::string& caption, const std::string& appId) {
    // The order sent differs from the parameter order: appId goes first.
    callaction_void(8, appId + "|" + photo + "|" + caption);
}

void FyxUtils::showAds(const std::string& adUnit, char position, float x, float y, float width, float height,
                       int alignment, engine::Vec2 offset) {
    if (state().adsDisabled) return;
    // Sizes of zero or less skip the conversion and go out as plain integers, in the same way as
    // negative positions.
    const int w = width > 0.f ? design2RuntimeW(width) : static_cast<int>(width);
    const int h = height > 0.f ? design2RuntimeH(height) : static_cast<int>(height);
    // The offset is a distance, not a place, so it is scaled like a width and a height and the
    // alignment plays no part in it.
    callaction_void(12, format("%c,%d,%d,%d,%d,%s,%d,%d", position, hostX(x, alignment), hostY(y, alignment), w, h,
                               adUnit.c_str(), design2RuntimeW(offset.x), design2RuntimeH(offset.y)));
}

// Not blocked by adsDisabled, so a banner that was already up can still be taken down after ads
// are switched off.
void FyxUtils::hideAds() { callaction_void(13, ""); }

void FyxUtils::showMoreGameButton(float x, float y, float width, float height, const std::string& id,
                                  const std::string& url, int alignment, char style) {
    // Only x and y can carry negative placement codes here. Width and height are converted
    // whatever their sign, unlike in showAds().
    callaction_void(19, format("%d,%d,%d,%d,%c", hostX(x, alignment), hostY(y, alignment), design2RuntimeW(width),
                               design2RuntimeH(height), style) +
                            "," + id + "," + url);
}

void FyxUtils::hideMoreGameButton() { callaction_void(20, ""); }

void FyxUtils::updateMoreGameData(const std::string& data, bool on, const std::string& id) {
    callaction_void(21, data + "," + flagText(on) + "," + id);
}

void FyxUtils::checkRatingOnStartup(const std::string& title, const std::string& message,
                                    const std::string& storeUrl, bool on) {
    callaction_void(22, title + "," + message + "," + storeUrl + "," + flagText(on));
}

void FyxUtils::promptForRating(const std::string& title, const std::string& message, const std::string& storeUrl,
                               bool on) {
    callaction_void(23, title + "," + message + "," + storeUrl + "," + flagText(on));
}

void FyxUtils::setMoreGameFolder(const std::string& folder) { callaction_void(24, folder); }

void FyxUtils::showMoreGameDialog(const std::string& id, const std::string& url) {
    callaction_void(25, id + "," + url);
}

void FyxUtils::showAwardDialog(const std::string& a, const std::string& b) { callaction_void(29, a + "|" + b); }

void FyxUtils::showARCamera(int tag, const std::string& text, bool f1, bool f2, bool f3, bool f4,
                            FyxReplyHandler handler, bool f5, const std::string& extra) {
    // f5 follows f4 in the text although the handler stands between them in the parameter list.
    // With text "cat", f1 and f5 set and extra "x", the host gets cat|1|0|0|0|1|x.
    const std::string arg = text + "|" + flagText(f1) + "|" + flagText(f2) + "|" + flagText(f3) + "|" +
                            flagText(f4) + "|" + flagText(f5) + "|" + extra;
    callaction_void_callback(30, tag, arg, std::move(handler));
}

// Sends the request at once and leaves the opportunity counter alone; the overload with a count
// calls this when an interstitial is due.
void FyxUtils::showChartboost(int location) { callaction_void(31, format("%d", location)); }

// rfind with position 0 can match at the first character alone, so this is a prefix test: "1,x"
// means yes, "01" means no.
bool FyxUtils::backPressed() { return callaction_retstr(32, "").rfind('1', 0) == 0; }

std::string FyxUtils::getDeviceType() {
    BridgeState& s = state();
    // The answer is remembered only if a port was there to ask. A call made before setHostPort()
    // therefore does not fix an empty type for the rest of the run.
    if (!s.deviceTypeKnown && s.port) {
        s.deviceType = callaction_retstr(33, "");
        s.deviceTypeKnown = true;
    }
    return s.deviceType;
}

bool FyxUtils::isAdsVisible() { return callaction_retstr(36, "") == "Y"; }

std::string FyxUtils::getTemporaryFolderPath() {
    const std::string folder = validHostFolder(callaction_retstr(40, ""), "getTemporaryFolderPath");
    // validHostFolder() removed the trailing slashes, so exactly one is added: "/tmp//" comes back
    // as "/tmp/". A refused folder must stay empty, since adding a slash would turn it into the
    // root.
    return folder.empty() ? "" : folder + "/";
}

void FyxUtils::prepareAdsFullScreen(const std::string& adUnit) {
    if (state().adsDisabled) return;
    callaction_void(41, adUnit);
}

void FyxUtils::showAdsFullScreen() {
    if (state().adsDisabled) return;
    callaction_void(42, "");
}

void FyxUtils::umengEvent(const std::string& event, const std::vector<std::string>& values) {
    std::string text = event;
    // Each value brings its own comma: event "level" with values "3" and "win" becomes
    // level,3,win, and an event without values is sent bare.
    for (const std::string& v : values) text += "," + v;
    callaction_void(43, text);
}

void FyxUtils::umengEvent0(const std::string& event) { umengEvent(event, std::vector<std::string>{}); }

void FyxUtils::umengEvent1(const std::string& event, const std::string& value) {
    umengEvent(event, std::vector<std::string>{value});
}

void FyxUtils::talkingStartRecord(float a, float b, float c, bool on, float d, int tag, FyxReplyHandler handler) {
    // %f writes six decimals, so 0.5 is sent as 0.500000.
    callaction_void_callback(45, tag, format("%f,%f,%f,%c,%f", a, b, c, flag(on), d), std::move(handler));
}

void FyxUtils::talkingStopRecord() { callaction_void(46, ""); }

void FyxUtils::talkingStartPlayLast(float x, int tag, FyxReplyHandler handler) {
    callaction_void_callback(47, tag, format("%f", x), std::move(handler));
}

void FyxUtils::talkingStopPlaying(bool on) { callaction_void(48, flagText(on)); }

void FyxUtils::clearAllLocalNotifications() { callaction_void(49, ""); }

void FyxUtils::addLocalNotification(const std::string& text, float seconds, bool on, const std::string& extra) {
    callaction_void(50, text + "|" + format("%f", seconds) + "|" + flagText(on) + "|" + extra);
}

void FyxUtils::playGetFreeRewardVideo(const std::string& lockKey) {
    // The watched event is handled without looking at its text, so the key has to be kept here
    // until then. A second call before the event replaces the first key.
    state().lastRewardVideoLockKey = lockKey;
    callaction_void(51, "");
}

bool FyxUtils::isGetFreeRewardVideoReady() { return callaction_retstr(52, "") == "1"; }

bool FyxUtils::isAdsReallyVisible() { return callaction_retstr(57, "") == "Y"; }

void FyxUtils::showForParentDialog(const std::string& a, const std::string& b) { callaction_void(63, a + "|" + b); }

bool FyxUtils::isNetworkAvailable() { return callaction_retstr(64, "") == "Y"; }

std::string FyxUtils::getPlatformStoreName() {
    BridgeState& s = state();
    // Asked once and then kept, as with the device type. Installing another port does not refresh
    // it; resetBridge() does.
    if (!s.storeNameKnown && s.port) {
        s.storeName = callaction_retstr(78, "");
        s.storeNameKnown = true;
    }
    return s.storeName;
}

// Only "0" means disabled, so an unexpected answer counts as enabled. isNetworkAvailable() leans
// the other way and accepts nothing but "Y".
bool FyxUtils::isMoreGameEnabled() { return callaction_retstr(79, "") != "0"; }

void FyxUtils::setMoreGameDialogClickCallbackEnabled(bool on) { callaction_void(83, flagText(on)); }

void FyxUtils::setRateClickCallbackEnabled(bool on) { callaction_void(86, flagText(on)); }

void FyxUtils::setChartboostParentControlEnabled() { callaction_void(97, ""); }

engine::Size FyxUtils::getAdsSize(char position) {
    // An answer of "{320, 50}" loses its braces, is split at the comma into "320" and " 50", and
    // both numbers are then converted from runtime to design units.
    const std::string answer = callaction_retstr(102, std::string(1, position));
    // The host may answer "w,h" or "{w,h}"; anything else is no banner.
    std::string body = answer;
    while (!body.empty() && body.front() == ' ') body.erase(body.begin());
    while (!body.empty() && body.back() == ' ') body.pop_back();
    if (body.size() >= 2 && body.front() == '{' && body.back() == '}') body = body.substr(1, body.size() - 2);
    const size_t comma = body.find(',');
    float w = 0.f, h = 0.f;
    // The comma test must come first: without a comma, comma + 1 would wrap round to 0 and the
    // second read would start at the beginning of the text.
    if (comma == std::string::npos || !readSizeNumber(body.substr(0, comma), w) ||
        !readSizeNumber(body.substr(comma + 1), h)) {
        if (!answer.empty())
            engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "getAdsSize", "unreadable answer from the host");
        return engine::Size(0.f, 0.f);
    }
    return engine::Size(runtime2DesignW(w), runtime2DesignH(h));
}

// =============================================================================================
// Aliases and remembered values
// =============================================================================================

void FyxUtils::adColonyPlayVideo(const std::string&) { playGetFreeRewardVideo(""); }

bool FyxUtils::adColonyIsReady() { return isGetFreeRewardVideoReady(); }

bool FyxUtils::isIPhone5() { return getDeviceType() == "iPhone5"; }

bool FyxUtils::isSmallScreen() { return startWith(getDeviceType(), "iPhone"); }

std::string FyxUtils::getLastRewardVideoLockKey() { return state().lastRewardVideoLockKey; }

void FyxUtils::setGetFreeUnlocked(const std::string& key, bool unlocked) { state().getFreeUnlocked[key] = unlocked; }

bool FyxUtils::isGetFreeUnlocked(const std::string& key) {
    // Looks the key up with find, because operator[] would add an entry for each key asked about.
    // An unknown key counts as locked.
    const auto& keys = state().getFreeUnlocked;
    auto it = keys.find(key);
    return it != keys.end() && it->second;
}

void FyxUtils::clearGetFreeUnlocked() { state().getFreeUnlocked.clear(); }

// Sets the flag and nothing more: later banner, full-screen and interstitial requests are held
// back, but a banner already on screen stays until hideAds().
void FyxUtils::setAdsDisabled(bool disabled) { state().adsDisabled = disabled; }

bool FyxUtils::isAdsDisabled() { return state().adsDisabled; }

// =============================================================================================
// Interstitials
// =============================================================================================

void FyxUtils::showChartboost(int count, bool force, bool force2, int location) {
    BridgeState& s = state();
    // One counter serves startup, resume and the play button together. With count 3, the first two
    // calls only count and the third shows an interstitial and starts again from 0.
    ++s.interstitialOpportunities;
    // At least count (not exactly): a count lowered between calls must not stop the ads for good.
    if (s.interstitialOpportunities >= count || force || force2) {
        showChartboost(location);
        // A forced interstitial also restarts the count, so the next unforced one is a full count
        // away.
        s.interstitialOpportunities = 0;
    }
}

void FyxUtils::showChartboostOnAppStartup(bool skip, bool force, bool force2, int count) {
    // A skipped startup does not count as an opportunity either.
    if (!skip) showChartboost(count, force, force2, FyxChartboostLocationStartup);
}

void FyxUtils::showChartboostOnAppResume(bool force, bool force2, int count) {
    showChartboost(count, force, force2, FyxChartboostLocationResume);
}

void FyxUtils::showChartboostOnPlayButton(bool, bool force, bool force2, int count) {
    // Tested before the first-play setting is read, so a refused click does not use up the free
    // first play.
    if (!canClick("playClick", 3000)) return;
    engine::SettingsStore& store = engine::SettingsStore::shared();
    // The first accepted press shows nothing and returns before the counter is raised. The setting
    // lives in the store rather than in BridgeState, so resetBridge() does not bring the free play
    // back.
    if (store.getBool("isFirstPlay", true)) {
        store.setBool("isFirstPlay", false);
        store.flush();
        return;
    }
    showChartboost(count, force, force2, FyxChartboostLocationStartup);
}

// =============================================================================================
// Album
// =============================================================================================

bool FyxUtils::saveLastScreenShotToSystemAlbum(const std::string& folder, bool jpeg, bool unblend) {
    // The name is used twice, in the question to the host and as the start of the file name below,
    // where a slash would add a directory level.
    if (folder.find("..") != std::string::npos || folder.find('/') != std::string::npos) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "saveLastScreenShotToSystemAlbum",
                    "the album name must be a plain name");
        return false;
    }
    // Each step needs the one before it: the host names the folder, the folder is made, the
    // picture is written, and the host is told last. A failure returns false before the host hears
    // of a picture.
    const std::string album = validHostFolder(callaction_retstr(5, folder), "saveLastScreenShotToSystemAlbum");
    if (album.empty()) return false;
    if (!engine::FileUtils::shared().createDirectories(album)) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "saveLastScreenShotToSystemAlbum",
                    "the album folder cannot be made");
        return false;
    }
    // With folder "Pets" and the host's answer "/album/Pets", the path is /album/Pets/Pets, then
    // the time text, then .jpg or .png.
    const std::string path = album + "/" + folder + getSystemYMDHMS() + (jpeg ? ".jpg" : ".png");
    if (!saveLastScreenShot(path, jpeg, unblend)) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "saveLastScreenShotToSystemAlbum",
                    "the picture was not written");
        return false;
    }
    callaction_void(17, path);
    callaction_void(34, "");
    return true;
}

// =============================================================================================
// Host input
// =============================================================================================

void FyxUtils::handleHostCallback(int value, const std::string& text, int action) {
    BridgeState& s = state();
    // Tested ahead of the action, so a value of 15 means a purge whatever comes with it. It never
    // reaches a handler, and a pending request goes on waiting.
    if (value == kValuePurgeTextures) {
        engine::TextureCache::shared()->removeUnusedTextures();
        return;
    }
    switch (action) {
        case kEventRelayNotification: {
            // Only the first comma separates, so the payload may contain more:
            // "clickEnterNameOk,a,b" posts clickEnterNameOk with "a,b". A text without a comma, or
            // with nothing before it, has no name to post.
            const size_t comma = text.find(',');
            if (comma == std::string::npos || comma == 0) {
                engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "cppcallback", "event 56 without a name");
                return;
            }
            const std::string name = text.substr(0, comma);
            bool allowed = false;
            for (const char* n : kRelayableNotifications) allowed = allowed || name == n;
            if (!allowed) {
                engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "cppcallback",
                            "event 56 names a notification the host may not post");
                return;
            }
            // The Ref keeps the payload alive until posting has returned.
            engine::Ref<engine::String> payload = engine::String::create(text.substr(comma + 1));
            engine::NotificationCenter::shared().postNotification(name, payload.get());
            return;
        }
        case kEventQuit:
            engine::Director::getInstance()->end();
            return;
        case kEventRewardVideoWatched: {
            // The key is unlocked before the notification goes out, so an observer that asks
            // isGetFreeUnlocked() already gets the new answer.
            if (!s.lastRewardVideoLockKey.empty()) setGetFreeUnlocked(s.lastRewardVideoLockKey, true);
            engine::Ref<engine::Integer> payload = engine::Integer::create(value);
            engine::NotificationCenter::shared().postNotification("yolAdColonyNotif", payload.get());
            return;
        }
        case kEventAudioTaken:
            pauseAllAudio();
            return;
        case kEventAudioGivenBack:
            // Audio is resumed first, so whatever an observer does to the sound comes after it and
            // is not undone.
            resumeAllAudio();
            engine::NotificationCenter::shared().postNotification("yolGetFreeClosedNotif", nullptr);
            return;
        case kEventAudioBack:
            restoreAudio();
            return;
        default:
            break;
    }
    // A reply: only to the pending request, only once.
    if (!s.pending.active) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s %d", "cppcallback", "reply with no request waiting",
                    action);
        return;
    }
    // The pending request is left as it is, so its own reply can still arrive.
    if (s.pending.tag != action) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s %d", "cppcallback", "reply to another request", action);
        return;
    }
    // The request is finished before its reply is handed on. A second reply with the same tag then
    // finds nothing active and is dropped.
    FyxReplyHandler handler = std::move(s.pending.handler);
    s.pending = PendingRequest();
    // A handler was present when the request was made, but its target is held weakly and may have
    // died since.
    if (!handler) {
        engine::log(engine::LogLevel::Debug, kTag, "%s: %s %d", "cppcallback", "reply for a handler that is gone",
                    action);
        return;
    }
    // Made on the first reply and reused after that. adopt takes over the reference that new
    // created, so the Ref is the sole owner.
    if (!s.timer) s.timer = engine::Ref<FyxUtilsTimer>::adopt(new FyxUtilsTimer());
    s.timer->start(std::move(handler), value, text);
}

void FyxUtils::resetBridge() {
    BridgeState& s = state();
    HostPort* port = s.port;
    if (s.timer) s.timer->cancel();
    // The timer is cancelled, moved out and put back, so the same object outlives the assignment
    // and no waiting reply survives it. Unlock keys, the counter, the disabled-ads flag and the
    // remembered answers all return to their initial values.
    engine::Ref<FyxUtilsTimer> timer = std::move(s.timer);
    s = BridgeState();
    s.port = port;
    s.timer = std::move(timer);
}

// =============================================================================================
// Entry points (any thread)
// =============================================================================================

void FyxUtils_cppcallback(int value, const char* text, int action) {
    // Reading stops one byte past the limit, which is enough to tell the cases apart: a text of
    // exactly FyxHostTextLimit bytes passes, a longer one measures one more and is dropped. A null
    // text counts as empty.
    const size_t length = text ? strnlen(text, FyxHostTextLimit + 1) : 0;
    if (length > FyxHostTextLimit) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s %d", "cppcallback", "text too long, dropped", action);
        return;
    }
    engine::Director* director = engine::Director::getInstanceIfAlive();
    if (!director) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s %d", "cppcallback", "no game running, dropped", action);
        return;
    }
    // The job runs later, when the host's buffer may be gone, so it must own its text.
    std::string copy(text ? text : "", length);
    director->runOnGameThread(
        [value, copy = std::move(copy), action] { FyxUtils::handleHostCallback(value, copy, action); });
}

// The answer depends on the code alone. Keep it free of bridge state, because the host may call
// this from any thread and that state has no lock.
std::string FyxUtils_javaActionRetString(int code) { return code == 39 ? "0" : ""; }

#pragma once
/// @file FyxUtils.h
/// The framework's static services, in three groups:
///
/// - Host bridge: one operation per request the host application serves (ads, analytics,
///   rating, more-games, e-mail, album, network, device type, voice recording, reward videos,
///   message boxes), on three primitives: fire-and-forget, request with a later reply, and
///   request with an immediate text answer. The host is reached through a HostPort
///   (setHostPort); without one every request is a no-op and text requests answer "".
///   Replies and events come back through the entry points of HostEntryPoints.h, from any
///   thread, and are handled on the game thread.
/// - Sound: music and effects by key over engine::AudioEngine, with the two mute switches kept
///   in the settings store ("isBGMusicMute", "isEffectMute").
/// - Utilities: numbered file names, string and list helpers, parsing, design/screen
///   conversions, angles and boxes, files and folders, screenshots, time stamps, the click guard
///   and the reader of Bézier path property lists.
///
/// Everything here belongs to the game thread except the entry points of HostEntryPoints.h.
/// Implementation is split by concern: bridge/FyxUtilsBridge.cpp, sound/FyxUtilsSound.cpp,
/// utils/FyxUtils.cpp.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/base/Handler.h"
#include "engine/base/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {
class Array;
class FiniteTimeAction;
class Image;
class Node;
class Object;
class RenderTexture;
class Scene;
class String;
class Texture2D;
class TransitionFade;
}  // namespace engine

class HostPort;

/// How a design coordinate is placed on screen (design2RuntimeX/Y and the ad requests):
/// the viewport offset is added once (centred), never (start edge) or twice (far edge).
enum FyxAlignment {
    FyxAlignmentCenter = 0,
    FyxAlignmentStart = 1,
    FyxAlignmentEnd = 2,
};

/// Where an interstitial is shown, sent with host request 31.
enum FyxChartboostLocation {
    FyxChartboostLocationStartup = 1,  ///< start-up and the play button
    FyxChartboostLocationResume = 2,   ///< coming back from the background
};

/// A handler of a host reply: (the host's integer, the host's text). The target is held weakly.
using FyxReplyHandler = engine::Handler<void(int, const std::string&)>;

/// One point of a Bézier path property list.
struct FyxBezierPoint {
    engine::Vec2 anchor;     ///< the point the path passes through
    engine::Vec2 inHandle;   ///< the control point leading into the anchor
    engine::Vec2 outHandle;  ///< the control point leading out of the anchor
};

/// One path: a place action at its start, then one Bézier move per further point.
using FyxActionList = std::vector<engine::Ref<engine::FiniteTimeAction>>;

class FyxUtils {
public:
    FyxUtils() = delete;

    // =========================================================================================
    // Host bridge
    // =========================================================================================

    // --- Port and primitives -----------------------------------------------------------------

    /// Installs the host (not owned; null removes it, after which requests are no-ops).
    static void setHostPort(HostPort* port);
    /// The installed host, or null.
    static HostPort* getHostPort();

    /// Fire-and-forget request: logs the code, then sends it. Code 31 is dropped while ads are
    /// disabled.
    static void callaction_void(int code, const std::string& text);
    /// Request with a later reply: handler becomes the pending handler (an empty handler clears
    /// it), then the request (code, tag, text) is sent. The host's reply, delivered through
    /// FyxUtils_cppcallback with action == tag, calls the handler once on the game thread,
    /// provided the handler is still the pending one and its target is alive. One request waits
    /// at a time: a new one replaces it (and drops a reply of the old one not yet delivered).
    /// Tags must not be host event codes (16, 53 to 56, 76), and a reply whose integer is 15 is
    /// taken as the host's request to purge unused textures, never as a reply.
    static void callaction_void_callback(int code, int tag, const std::string& text, FyxReplyHandler handler);
    /// The same with a target and its member function.
    template <class T>
    static void callaction_void_callback(int code, int tag, const std::string& text, T* target,
                                         void (T::*handler)(int, const std::string&)) {
        callaction_void_callback(code, tag, text, makeReplyHandler(target, handler));
    }
    /// Request with an immediate text answer; "" without a host.
    static std::string callaction_retstr(int code, const std::string& text);

    // --- Requests (the codes are in the comments) -----------------------------------------------

    /// 1: opens url.
    static void openURL(const std::string& url);
    /// 2: recipient|subject|body|attachment.
    static void sendEMail(const std::string& recipient, const std::string& subject, const std::string& body,
                          const std::string& attachment);
    /// 3: a yes/no box; the handler gets the host's integer and text.
    static void showMessageYesNo(const std::string& text, int tag, FyxReplyHandler handler);
    template <class T>
    static void showMessageYesNo(const std::string& text, int tag, T* target,
                                 void (T::*handler)(int, const std::string&)) {
        showMessageYesNo(text, tag, makeReplyHandler(target, handler));
    }
    /// 7: a message box (text is title|message); clears the pending handler.
    static void showMessage(const std::string& text);
    /// 8: appId|photo|caption.
    static void facebookUploadPhoto(const std::string& photo, const std::string& caption, const std::string& appId);
    /// 12: the banner: "%c,%d,%d,%d,%d,%s,%d,%d" (position, x, y, width, height, ad unit,
    /// offset x, offset y). x, y >= 0 are converted with design2RuntimeX/Y(alignment); width and
    /// height > 0 and the offset with design2RuntimeW/H. Skipped while ads are disabled.
    static void showAds(const std::string& adUnit, char position, float x, float y, float width, float height,
                        int alignment, engine::Vec2 offset);
    /// 13.
    static void hideAds();
    /// 19: "%d,%d,%d,%d,%c" (x, y converted as for showAds when not negative, width and height
    /// converted, style), then "," id "," url.
    static void showMoreGameButton(float x, float y, float width, float height, const std::string& id,
                                   const std::string& url, int alignment, char style);
    /// 20.
    static void hideMoreGameButton();
    /// 21: data,1|0,id.
    static void updateMoreGameData(const std::string& data, bool flag, const std::string& id);
    /// 22: title,message,storeUrl,1|0.
    static void checkRatingOnStartup(const std::string& title, const std::string& message,
                                     const std::string& storeUrl, bool flag);
    /// 23: as 22.
    static void promptForRating(const std::string& title, const std::string& message, const std::string& storeUrl,
                                bool flag);
    /// 24.
    static void setMoreGameFolder(const std::string& folder);
    /// 25: id,url.
    static void showMoreGameDialog(const std::string& id, const std::string& url);
    /// 29: a|b.
    static void showAwardDialog(const std::string& a, const std::string& b);
    /// 30: text|f1|f2|f3|f4|f5|extra (flags as 1/0); the handler gets the reply.
    static void showARCamera(int tag, const std::string& text, bool f1, bool f2, bool f3, bool f4,
                             FyxReplyHandler handler, bool f5, const std::string& extra);
    template <class T>
    static void showARCamera(int tag, const std::string& text, bool f1, bool f2, bool f3, bool f4, T* target,
                             void (T::*handler)(int, const std::string&), bool f5, const std::string& extra) {
        showARCamera(tag, text, f1, f2, f3, f4, makeReplyHandler(target, handler), f5, extra);
    }
    /// 31: an interstitial at location (decimal). Dropped while ads are disabled.
    static void showChartboost(int location);
    /// 32: true when the host's answer starts with "1" (the host handled the back key).
    static bool backPressed();
    /// 33: the device type, asked once and remembered.
    static std::string getDeviceType();
    /// 36: true for "Y".
    static bool isAdsVisible();
    /// 40: a writable temporary folder, always ending in "/"; "" when the host gives none or an
    /// unusable answer.
    static std::string getTemporaryFolderPath();
    /// 41: skipped while ads are disabled.
    static void prepareAdsFullScreen(const std::string& adUnit);
    /// 42: skipped while ads are disabled.
    static void showAdsFullScreen();
    /// 43: event, then "," and each value.
    static void umengEvent(const std::string& event, const std::vector<std::string>& values);
    /// 43 in the host's call style: values are texts (const char* or std::string) read until the
    /// first null: umengEvent("ranking", "ranking", nullptr) sends "ranking,ranking".
    template <class... V, class = std::enable_if_t<(sizeof...(V) > 0) &&
                                                 ((std::is_convertible_v<const V&, std::string> ||
                                                   std::is_same_v<V, std::nullptr_t>) && ...)>>
    static void umengEvent(const std::string& event, const V&... values) {
        std::vector<std::string> list;
        bool stopped = false;
        (collectEventValue(list, stopped, values), ...);
        umengEvent(event, list);
    }
    /// 43 with the event alone.
    static void umengEvent0(const std::string& event);
    /// 43 with one value.
    static void umengEvent1(const std::string& event, const std::string& value);
    /// 45: "%f,%f,%f,%c,%f" (a, b, c, flag as 1/0, d); the handler gets the reply.
    static void talkingStartRecord(float a, float b, float c, bool flag, float d, int tag, FyxReplyHandler handler);
    template <class T>
    static void talkingStartRecord(float a, float b, float c, bool flag, float d, int tag, T* target,
                                   void (T::*handler)(int, const std::string&)) {
        talkingStartRecord(a, b, c, flag, d, tag, makeReplyHandler(target, handler));
    }
    /// 46.
    static void talkingStopRecord();
    /// 47: "%f"; the handler gets the reply.
    static void talkingStartPlayLast(float x, int tag, FyxReplyHandler handler);
    template <class T>
    static void talkingStartPlayLast(float x, int tag, T* target, void (T::*handler)(int, const std::string&)) {
        talkingStartPlayLast(x, tag, makeReplyHandler(target, handler));
    }
    /// 48: 1|0.
    static void talkingStopPlaying(bool flag);
    /// 49.
    static void clearAllLocalNotifications();
    /// 50: text|seconds ("%f")|1|0|extra.
    static void addLocalNotification(const std::string& text, float seconds, bool flag, const std::string& extra);
    /// 51: remembers lockKey, then asks for a reward video (""); completion comes as event 53.
    static void playGetFreeRewardVideo(const std::string& lockKey);
    /// 52: true for "1".
    static bool isGetFreeRewardVideoReady();
    /// 57: true for "Y".
    static bool isAdsReallyVisible();
    /// 63: a|b.
    static void showForParentDialog(const std::string& a, const std::string& b);
    /// 64: true for "Y".
    static bool isNetworkAvailable();
    /// 78: the store's name, asked once and remembered.
    static std::string getPlatformStoreName();
    /// 79: false only for "0".
    static bool isMoreGameEnabled();
    /// 83: 1|0.
    static void setMoreGameDialogClickCallbackEnabled(bool flag);
    /// 86: 1|0.
    static void setRateClickCallbackEnabled(bool flag);
    /// 97.
    static void setChartboostParentControlEnabled();
    /// 102: the ad's size on the design canvas; the host answers "w,h" or "{w,h}" in screen
    /// pixels. (0, 0) for an empty or unreadable answer.
    static engine::Size getAdsSize(char position);

    // --- Aliases ---------------------------------------------------------------------------

    /// playGetFreeRewardVideo("").
    static void adColonyPlayVideo(const std::string& id);
    /// isGetFreeRewardVideoReady().
    static bool adColonyIsReady();
    /// The device type is exactly "iPhone5".
    static bool isIPhone5();
    /// The device type starts with "iPhone".
    static bool isSmallScreen();

    // --- Remembered values -------------------------------------------------------------------

    /// The key given to the last playGetFreeRewardVideo.
    static std::string getLastRewardVideoLockKey();
    /// Get-free unlocks (memory only, empty at start).
    static void setGetFreeUnlocked(const std::string& key, bool unlocked);
    /// False for a key never set.
    static bool isGetFreeUnlocked(const std::string& key);
    static void clearGetFreeUnlocked();
    /// While disabled, requests 12, 31, 41 and 42 are not sent. False at start.
    static void setAdsDisabled(bool disabled);
    static bool isAdsDisabled();

    // --- Interstitials -------------------------------------------------------------------------

    /// Counts an opportunity; once count opportunities were seen, or with force or force2, sends
    /// request 31 with location and starts counting again.
    static void showChartboost(int count, bool force, bool force2, int location);
    /// Unless skip: showChartboost(count, force, force2, 1).
    static void showChartboostOnAppStartup(bool skip, bool force, bool force2, int count);
    /// showChartboost(count, force, force2, 2).
    static void showChartboostOnAppResume(bool force, bool force2, int count);
    /// At most once per 3 s (click key "playClick"); the very first press after install
    /// (settings "isFirstPlay") shows nothing, later ones showChartboost(count, force, force2, 1).
    static void showChartboostOnPlayButton(bool ignored, bool force, bool force2, int count);

    // --- Album -----------------------------------------------------------------------------

    /// Saves the last screenshot into the album folder the host names (request 5), as
    /// <album>/<folder><YYYYmmddHHMMSS>.jpg|.png, then tells the host (17 with the path, 34).
    /// Answers true only when the file was written; on failure nothing is reported to the host.
    static bool saveLastScreenShotToSystemAlbum(const std::string& folder, bool jpeg, bool unblend);

    // --- Host input (game thread; the entry points of HostEntryPoints.h post here) ----------------

    /// Handles one reply or event from the host. Game thread only.
    static void handleHostCallback(int value, const std::string& text, int action);
    /// Forgets the pending request, remembered answers, get-free keys, counters and flags
    /// (a fresh run; used by tests). The host port stays installed.
    static void resetBridge();

    // =========================================================================================
    // Sound
    // =========================================================================================

    // --- Music -----------------------------------------------------------------------------

    /// Plays file looping as the current track (silently at volume 0 when music is muted and
    /// volume 0 means mute; not at all when muted otherwise).
    static void playBackgroundMusic(const std::string& file);
    static void stopBackgroundMusic();
    /// Going to the background: stops the music (unless muted) and all effects.
    static void pauseMusic();
    /// Coming back: restarts the current track from its start unless music is muted.
    static void resumeMusic();
    /// Pause and resume the engine's music directly, ignoring the switches.
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    /// The music volume used when not muted (0..1).
    static void setBackgroundMusicVolume(float volume);
    static float getBackgroundMusicVolume();
    /// The saved switch "isBGMusicMute".
    static bool getIsBGMusicMute();
    /// Saves (and flushes) the switch and mutes or unmutes the music.
    static void setIsBGMusicMute(bool mute);
    /// Mute by volume 0 (true, the default) or by pausing.
    static void setVolume0ToMute(bool volume0);
    static bool getVolume0ToMute();

    // --- Effects ---------------------------------------------------------------------------

    /// Registers file under key (duplicates are not checked) and preloads it.
    static void addEffect(const std::string& key, const std::string& file);
    /// Registers file under its name without folder and extension ("sound/button.mp3" → "button").
    static void addEffect(const std::string& file);
    /// As addEffect(file), unless that key is registered already.
    static void addEffectOnce(const std::string& file);
    /// The index of the first effect with key, or -1.
    static int getEffectIndexByKey(const std::string& key);
    /// The key addEffect(file) would use.
    static std::string effectKeyForFile(const std::string& file);
    /// Plays the effect of key honouring the effects switch; answers the sound id or
    /// engine::kInvalidSoundId (-1 as unsigned).
    static engine::SoundId playEffect(const std::string& key, bool loop = false);
    /// Plays the effect of key whatever the switch.
    static engine::SoundId playEffectForce(const std::string& key, bool loop = false);
    static engine::SoundId playEffectByIndex(int index, bool loop = false);
    static engine::SoundId playEffectForceByIndex(int index, bool loop = false);
    static void stopEffect(engine::SoundId id);
    static void stopAllEffect();
    static void releaseEffect(const std::string& file);
    /// Unloads every registered file and empties the registry.
    static void clearEffect();
    /// The saved switch "isEffectMute".
    static bool getIsEffectMute();
    /// Saves (and flushes) the switch and mutes or unmutes the effects.
    static void setIsEffectMute(bool mute);
    /// The host paused the app's audio (ads): pauses music and effects.
    static void pauseAllAudio();
    /// Resumes music and effects, each only when not muted.
    static void resumeAllAudio();
    /// Audio comes back after the host took it: volumes (volume-0 mode) or resume, each only
    /// when not muted.
    static void restoreAudio();
    /// Forgets the registry and the in-memory switches and music state (tests; a fresh run).
    static void resetSound();

    // =========================================================================================
    // Utilities
    // =========================================================================================

    // --- Scenes ----------------------------------------------------------------------------

    /// Replaces the running scene; with a duration other than 0 through a fade of that length.
    static void showScene(engine::Scene* scene, float duration);
    /// Replaces the running scene with a ready fade (its incoming scene, duration and colour).
    static void showScene(engine::TransitionFade* transition);

    // --- Time and random ---------------------------------------------------------------------

    /// Milliseconds on the monotonic clock (for intervals; never goes back).
    static int64_t millisecond();
    /// Seeds the shared generator with the current wall time.
    static void randomize();
    /// Seeds the shared generator with seed (tests, --seed).
    static void randomSeed(uint64_t seed);
    /// A random integer in 0 .. n-1; 0 for n <= 0.
    static int randomInt(int n);
    /// count letters A-Z or a-z from the operating system's random source (for identities that
    /// must not be guessable): per letter a draw of 0/1 picks upper/lower case, then 0..25.
    static std::string randomLetters(int count);
    /// Local time as "%Y%m%d%H%M%S" and "%Y%m%d".
    static std::string getSystemYMDHMS();
    static std::string getSystemYMD();
    /// True for the first click of key and whenever more than interval ms passed since its last
    /// accepted click (which then becomes the last). Refused clicks are not remembered.
    static bool canClick(const std::string& key, int64_t interval);
    /// canClick("_default_", interval).
    static bool canClick(int64_t interval);
    /// Forgets every click time (tests).
    static void resetClickGuard();

    // --- File names ----------------------------------------------------------------------------

    /// count names: prefix + (first + i) zero-padded to digits + ".png".
    static std::vector<std::string> createFileList(const std::string& prefix, int count, int first, int digits);
    /// Empties a list made by createFileList (kept for callers written against the pair).
    static void deleteFileList(std::vector<std::string>& list, int count);
    /// prefix + number zero-padded to digits + extension (".png" when null).
    static std::string createFileName(const std::string& prefix, int number, int digits,
                                      const char* extension = nullptr);
    /// prefix + a-b (each zero-padded to digits) + ".png".
    static std::string createFileNameSuffix(const std::string& prefix, int a, int b, int digits);
    /// text + number zero-padded to digits ("layer", 1, 3 → "layer001").
    static std::string stringAddInt(const std::string& text, int number, int digits);
    /// Appends number zero-padded to digits to *text.
    static void stringAddInt(std::string* text, int number, int digits);
    /// Removes suffix as removeFileSuffix does, then inserts suffix + extra before the last ".";
    /// a file whose name has no "." is answered without any suffix.
    static std::string addFileSuffix(const std::string& file, const std::string& suffix, const std::string& extra);
    static std::string addFileSuffix(const std::string& file, const std::string& suffix, int extra);
    /// When the last occurrence of suffix is in the name part and the name has a ".", removes
    /// from that occurrence up to the last ".".
    static std::string removeFileSuffix(const std::string& file, const std::string& suffix);

    // --- Strings -------------------------------------------------------------------------------

    /// Replaces the first occurrence in *text; answers whether one was found.
    static bool replace(std::string* text, const std::string& from, const std::string& to);
    /// The text with its first occurrence replaced.
    static std::string replace(const std::string& text, const std::string& from, const std::string& to);
    /// Replaces every occurrence, scanning left to right past each replacement (so it ends even
    /// when to contains from); answers whether any was found.
    static bool replaceAll(std::string* text, const std::string& from, const std::string& to);
    static std::string replaceAll(const std::string& text, const std::string& from, const std::string& to);
    /// Cuts text at any of the delimiter characters into out (appended); a run of delimiters is
    /// one cut; a leading delimiter gives an empty first part.
    static void split(const std::string& text, const std::string& delimiters, std::vector<std::string>& out);
    static bool startWith(const std::string& text, const std::string& prefix);
    /// True when text ends with suffix.
    static bool endWith(const std::string& text, const std::string& suffix);
    static bool equals(const std::string& a, const std::string& b);
    /// Up to and including the last "/", or "".
    static std::string getFilePath(const std::string& path);
    /// After the last "/" (all of it without "/").
    static std::string getFileName(const std::string& path);
    /// The integer value of the name between the last "/" and the last "."; -1 without either.
    static int getFileNameNo(const std::string& path);

    // --- Lists ---------------------------------------------------------------------------------

    /// An autoreleased array holding the objects (nulls skipped).
    static engine::Array* vectorToArray(const std::vector<engine::Object*>& list);
    /// The array's objects in order (empty for null).
    static std::vector<engine::Object*> arrayToVector(engine::Array* array);
    /// Appends from to to, or (append false) puts all of from in front of to, in from's order.
    template <class T>
    static void vectorCopy(const std::vector<T>& from, std::vector<T>& to, bool append) {
        to.insert(append ? to.end() : to.begin(), from.begin(), from.end());
    }
    /// Copies of point and colour lists; clear/release empty them.
    static std::vector<engine::Vec2> cloneCcpArray(const std::vector<engine::Vec2>& points);
    static void clearCcpArray(std::vector<engine::Vec2>& points);
    static void releaseCcpArray(std::vector<engine::Vec2>& points);
    static std::vector<engine::Color4B> cloneColorArray(const std::vector<engine::Color4B>& colors);
    static void deleteColorArray(std::vector<engine::Color4B>& colors);

    // --- Parsing -------------------------------------------------------------------------------

    /// "{x,y}": x from after the first character to the first ",", y from after the "," to
    /// before the last character. x and y are unchanged when there is no ",".
    static void parsePositionCString(const std::string& text, float& x, float& y);
    static void parsePositionString(const engine::String* text, float& x, float& y);
    /// parsePositionCString into a point (0, 0 when unreadable).
    static engine::Vec2 parsePosition(const std::string& text);
    /// "r|g|b", each taken modulo 256; black when a "|" is missing.
    static engine::Color3B parseColorString(const std::string& text);
    static engine::Color3B parseColorString(const engine::String* text);
    /// Appends every comma-separated integer of text.
    static void parseIntString(const std::string& text, std::vector<int>& list);

    // --- Design canvas and screen --------------------------------------------------------------

    /// x × view scale x + viewport origin x (added 0, 1 or 2 times by alignment), truncated.
    static int design2RuntimeX(float x, int alignment);
    static int design2RuntimeY(float y, int alignment);
    /// w × view scale x, h × view scale y, truncated.
    static int design2RuntimeW(float w);
    static int design2RuntimeH(float h);
    /// w ÷ view scale x, h ÷ view scale y.
    static float runtime2DesignW(float w);
    static float runtime2DesignH(float h);

    // --- Geometry --------------------------------------------------------------------------

    static float radianToDegree(float r);
    static float degreeToRadian(float d);
    /// atan((a.y - b.y) / (a.x - b.x)); π/2 for a vertical pair, 0 for a horizontal one.
    static float twoPointRadian(engine::Vec2 a, engine::Vec2 b);
    /// The direction from b to a in [0, 2π); π when they coincide.
    static float twoPointRadianNormal(engine::Vec2 a, engine::Vec2 b);
    /// |a - b| in degrees, brought into [0, 180].
    static float subDegree(float a, float b);
    /// The rectangle scaled by factor about its centre.
    static engine::Rect zoomRect(const engine::Rect& rect, float factor);
    /// a += b.
    static void ccpAdd(engine::Vec2& a, engine::Vec2 b);
    /// The node's bounding box in world space (through its parent; the box itself without one).
    static engine::Rect calculateAABBInWorld(engine::Node* node);
    /// The smallest rectangle around rect and the node's world box.
    static engine::Rect combineAABBInWorld(const engine::Rect& rect, engine::Node* node);
    /// The world box around the nodes, up to the first null.
    static engine::Rect combineAABBInWorld(std::initializer_list<engine::Node*> nodes);
    /// Changes the anchor point and moves the node so it stays in place.
    static void setNodeAnchorPoint(engine::Node* node, engine::Vec2 anchor);
    /// The node and all its ancestors are visible.
    static bool isVisibleInParent(engine::Node* node);

    // --- Files and folders -------------------------------------------------------------------

    static bool fileExists(const std::string& path);
    static bool deleteFile(const std::string& path);
    /// Copies byte by byte; answers success.
    static bool copyFile(const std::string& from, const std::string& to);
    /// The engine's writable folder + sub (made, mode 0755, when missing).
    static std::string getWritableFolderPath(const std::string& sub);
    static std::string getCachesFolderPath(const std::string& sub);
    /// Files of folder whose names end with suffix, as folder + "/" + name. A folder inside
    /// private storage ("/data/data/…") or the writable folder is listed here; any other by the
    /// host (request 28). order 1 sorts ascending, 2 reverses.
    static void getFolderFiles(const std::string& folder, std::vector<std::string>& out, const std::string& suffix,
                               int order);

    // --- Device ----------------------------------------------------------------------------

    /// The device type is "iPhone" or starts with "Android".
    static bool isLowPerformanceDevice();
    /// The device type is "iPad1" or "iPhone".
    static bool isIosLowPerformanceDevice();
    static bool isIosRetina();
    static int getIOSDisplayScaleTimes();

    // --- Screenshots -----------------------------------------------------------------------

    /// Draws node into an off-screen target of rect's size (the visible area when rect's width
    /// is 0) and keeps the picture as the last screenshot. fullResolution draws at the screen's
    /// own pixels. Answers success (false without GL, a node or a size).
    static bool captureScreen(engine::Node* node, const engine::Rect& rect, bool fullResolution);
    static bool captureScreen(engine::Node* node, bool fullResolution);
    /// Keeps the render texture's picture as the last screenshot.
    static bool captureScreenFromRender(engine::RenderTexture* renderTexture);
    /// Keeps the file as the last screenshot (texture through the texture cache).
    static bool captureScreenFromFile(const std::string& path);
    /// The last screenshot's texture ("_K_FYX_SC" in the texture cache, or the file's), or null.
    static engine::Texture2D* getLastScreenShotTexture();
    /// The last screenshot's image, or null (also for one taken from a file).
    static engine::Image* getLastScreenShotImage();
    static void releaseLastScreenShot();
    /// Writes the last screenshot to path as JPEG or PNG (unblend removes premultiplied alpha).
    /// For one taken from a file: a ".png" source is converted when JPEG is asked, otherwise the
    /// file is copied. False when there is none or writing failed.
    static bool saveLastScreenShot(const std::string& path, bool jpeg, bool unblend);
    /// The same into the temporary folder as "screenshot.jpg"/".png"; the path, or "".
    static std::string saveLastScreenShot(bool jpeg, bool unblend);
    /// True while captureScreen draws (clipping layers read it).
    static bool isCapturingScreen();
    /// The texture cache key of the last screenshot.
    static const char* const kScreenShotTextureKey;

    // --- Bézier paths ----------------------------------------------------------------------

    /// Reads a path property list ("points", "curves") into one action list per curve: a place
    /// at the first index's anchor, then a Bézier move of duration seconds per further index k
    /// to k's anchor, controls = the previous index's out-handle and k's in-handle. relative
    /// shifts every point by start - the first point's anchor; close ends each curve's last
    /// step at the first point of the file. Bad indices are skipped (logged).
    static std::vector<FyxActionList> readBezierActionPlist(const std::string& file, float duration,
                                                            engine::Vec2 start, bool relative, bool close = false);
    static std::vector<FyxActionList> readBezierActionPlist(const std::string& file, float duration, bool close);
    /// The points of a path property list (for tests and tools); empty when unreadable.
    static std::vector<FyxBezierPoint> readBezierPoints(const std::string& file);

private:
    template <class T>
    static FyxReplyHandler makeReplyHandler(T* target, void (T::*handler)(int, const std::string&)) {
        if (!target || !handler) return FyxReplyHandler();
        return FyxReplyHandler(target, handler);
    }
    static void collectEventValue(std::vector<std::string>& list, bool& stopped, const char* v) {
        if (stopped || !v) { stopped = true; return; }
        list.emplace_back(v);
    }
    static void collectEventValue(std::vector<std::string>& list, bool& stopped, const std::string& v) {
        if (!stopped) list.push_back(v);
    }
    static void collectEventValue(std::vector<std::string>&, bool& stopped, std::nullptr_t) { stopped = true; }
    static void setCapturingScreen(bool capturing);
};

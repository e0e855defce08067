/*
 * Builds the list of start-up sounds and registers it, switches the background music, sends the ad
 * requests and keeps an integer on a node. The sound list is built at first use and shared by
 * loadEffect and startupEffects. The ad choice for a return to the park depends on videoCount,
 * which lasts across scenes until it wraps or is reset.
 */
#include "app/Common.h"

#include <string>
#include <vector>

#include "app/BuildSettings.h"
#include "engine/base/Integer.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"
#include "fyx/utils/FyxUtils.h"

namespace {

/// Builds the start-up list once, in registration order.
std::vector<std::string> makeStartupEffects() {
    // The order of the pushes is the registration order. The total is 5 + 12 + 26 keys here, then
    // 18 + 18 + 12 voices, which makes 91.
    std::vector<std::string> keys = {
        // Buttons and general.
        "button", "button2", "button3", "close", "camera"};
    // The last argument is the least number of digits, so 1 becomes sfx_general_01.
    for (int i = 1; i <= 12; ++i) keys.push_back(FyxUtils::stringAddInt("sfx_general_", i, 2));
    for (const char* k : {"sfx_badge_01", "getstar", "stareach",
                          // Background loops.
                          "abovewater_background", "underwater_background", "welcome_background",
                          "ground_background",
                          // Results and popups. "timeup_star0" is the no-star result, which the
                          // results dialog plays like the other three.
                          "timeup_star0", "timeup_star1", "timeup_star2", "timeup_star3", "timeup_laugh1",
                          "timeup_laugh2", "player_makeup", "popup_backtomakeup", "popup_rank", "popup_timeup",
                          "popup_normal", "popup_congratulations", "bonus_getgold", "bubble1", "bubble2", "bubble3",
                          "getonestar", "hitbomb", "usetooleffect"})
        keys.push_back(k);
    // Voices.
    for (int i = 1; i <= 18; ++i) keys.push_back(FyxUtils::stringAddInt("DUB_Narratage_", i, 1));
    for (const char* pet : {"DUB_Teenie_", "DUB_Vickie_", "DUB_Andie_", "DUB_Jeffie_", "DUB_Jackie_", "DUB_Robbie_"})
        for (int i = 1; i <= 3; ++i) keys.push_back(FyxUtils::stringAddInt(pet, i, 1));
    for (int i = 1; i <= 6; ++i) keys.push_back(FyxUtils::stringAddInt("DUB_dress_", i, 1));
    for (int i = 1; i <= 6; ++i) keys.push_back(FyxUtils::stringAddInt("DUB_clothes_", i, 1));

    std::vector<std::string> files;
    files.reserve(keys.size());
    // Keys carry neither folder nor extension; both are added here, so "button" becomes
    // "sound/button.mp3". A new key whose file is not an .mp3 needs its own case, as "camera" has.
    for (const std::string& key : keys) files.push_back("sound/" + key + (key == "camera" ? ".wav" : ".mp3"));
    return files;
}

const std::vector<std::string>& startupList() {
    // Built on the first call and never changed afterwards, so the pointer that startupEffects
    // hands out stays valid while the program runs.
    static const std::vector<std::string> list = makeStartupEffects();
    return list;
}

/// Returns to the park counted by playChartBoostOrVedio(true): 0, 1, 2, back to 0 on the ad.
int videoCount = 0;

}  // namespace

void Common::loadEffect() {
    // Clearing first means a repeated call starts from an empty registry.
    FyxUtils::clearEffect();
    for (const std::string& file : startupList()) FyxUtils::addEffect(file);
}

const std::string* Common::startupEffects(int* count) {
    const std::vector<std::string>& list = startupList();
    // The count is optional; pass null when only the list is wanted.
    if (count) *count = static_cast<int>(list.size());
    return list.data();
}

void Common::stopAndPlayBgMusic(int n) {
    FyxUtils::stopBackgroundMusic();
    FyxUtils::playBackgroundMusic(FyxUtils::stringAddInt("sound/background", n, 1) + ".mp3");
}

void Common::stopBgMusic() { FyxUtils::stopBackgroundMusic(); }

// Both flags are unnamed because nothing depends on them.
void Common::showChartBoost(bool, bool) {
    engine::log(engine::LogLevel::Debug, "FyxUtils", "%s: %s", "showChartBoost", "show chart boost integration.");
    FyxUtils::callaction_void(31, "");
}

void Common::playChartBoostOrVedio(bool backToPark) {
    // Trips away from the park leave the counter alone, so they do not shift the video and ad
    // rhythm of the returns.
    if (!backToPark) {
        FyxUtils::playGetFreeRewardVideo("loading");
        return;
    }
    // The counter is tested before it grows: the first two returns find 0 and 1 and play a video,
    // the third finds 2, sets it back to 0 and requests the ad.
    if (videoCount < 2) {
        FyxUtils::playGetFreeRewardVideo("loading");
        ++videoCount;
    } else {
        videoCount = 0;
        showChartBoost(false, false);
    }
}

void Common::showAds() {
    FyxUtils::showAds(build::kBannerAdUnit, '5', -2.f, -2.f, 0.f, 0.f, 0, engine::Vec2(0.f, 0.f));
}

int Common::videoCounter() { return videoCount; }

void Common::resetVideoCounter() { videoCount = 0; }

int Common::getUserDataAsInt(engine::Node* node) {
    if (!node) return 0;
    // The slot may hold another kind of object set by other code: only an integer counts.
    auto* value = dynamic_cast<engine::Integer*>(node->getUserObject());
    // A stored 0 and an empty slot give the same answer, so a caller cannot tell them apart.
    return value ? value->value() : 0;
}

void Common::setUserDataAsInt(engine::Node* node, int n) {
    if (!node) return;
    // The slot retains the new integer and releases the one it held.
    node->setUserObject(engine::Integer::create(n));
}

// PBase: the upload of the best scores after a new record, and the attraction's ranking on the
// results dialog, both through the host.

#include <algorithm>
#include <cstdint>

#include "app/ScreenScale.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/labels/LabelBMFont.h"
#include "engine/labels/LabelTTF.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/scenefile/FyxLayerJson.h"
#include "minigame/PBase.h"
#include "state/GameManager.h"
#include "yol/dialog/YolModalDialog.h"

// scene-file: game/json/timeUp.json

namespace {

// The text sent with this request is the player id, one best score per game in game order, and the
// total as the last field.
constexpr int kScoreUploadRequest = 1025;
constexpr int kRankingRequest = 1027;
// A row whose marker field equals this text gets kOwnRowPicture as its background in resetLayer.
constexpr const char* kOwnRowMarker = "own";
constexpr const char* kOwnRowPicture = "game/common/timeUp/frame_2.png";

/// True for a whole number above 0 written in plain digits.
bool isRankNumber(const std::string& text) {
    // Nine digits at most, because 999999999 still fits in an int, while a longer number could
    // make std::stoi throw. Longer text therefore counts as no rank.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    // Leading zeros pass, so "007" is accepted and shown as it stands, while "0" and "000" are
    // refused.
    return std::stoi(text) > 0;
}

}  // namespace

// Builds the record as id,best1,best2 and so on, in one pass that also sums the scores. Bests of
// 100, 0 and 250 in the first three games give "id,100,0,250", and a game with a best of 0 keeps
// its place because the position tells which game a score belongs to.
void PBase::onGameScoreChangedNotification(engine::Object*) {
    GameManager* gm = GameManager::sharedGameManager();
    // Summed in 64 bits so that many large scores cannot overflow.
    long long total = 0;
    std::string record = gm->getUserUniqueId();
    for (int g = 1; g <= GameManager::kScoreGames; ++g) {
        const int best = gm->getGameFractionByGameNum(g);
        total += best;
        record += "," + std::to_string(best);
    }
    // The stored total is capped at INT32_MAX, while the uploaded one is the full sum.
    gm->setTotalGameFraction(static_cast<int>(std::min<long long>(total, INT32_MAX)));
    // Only a registered player (a name entered, an identity made) has a place in the ranking.
    if (!gm->getFirstPlayGame() && !gm->getUserUniqueId().empty())
        FyxUtils::callaction_void(kScoreUploadRequest, record + "," + std::to_string(total));
    // Set even when nothing was uploaded. The badges and the ranking request both depend on this
    // flag.
    newRecord = true;
}

// Called by onPlayTimeOutAni once the stars have had their turns. The sound, the record effects
// and the panel's move are started side by side, each with its own delays: with a new record the
// music resumes at 0.6 s and the badges start at 0.9 s.
void PBase::onSetRankGame() {
    runFlow({engine::DelayTime::create(1.f), call([] { onPlayPopupSound(); })});
    if (newRecord) {
        runFlow({engine::DelayTime::create(0.6f), call([] { onResumeBgMusic(); }), engine::DelayTime::create(0.3f),
                 call([this] { onPlayNewRecordEffect(); })});
    }
    FyxLayerJson* panel = timesUpJson.get();
    // With no panel there is no move to wait for, so the network check is made directly.
    if (!panel) {
        onCheckNetWork();
        return;
    }
    // The panel rises, leaving room for the ranking rows below it.
    const float s = TO_SCALE_HEIGHT;
    // Both moves use absolute targets worked out from this starting point. At a scale of 1 the
    // panel shoots up by 145 and then settles at 95 above the start, not at the sum of the two.
    const engine::Vec2 p = panel->getPosition();
    panel->runAction(engine::Sequence::create(
        {engine::EaseOut::create(engine::MoveTo::create(0.1f, engine::Vec2(p.x, p.y + 145.f * s)), 3.f),
         engine::EaseElasticOut::create(engine::MoveTo::create(0.5f, engine::Vec2(p.x, p.y + 95.f * s)), 0.3f),
         call([this] { onCheckNetWork(); })}));
}

void PBase::onPlayPopupSound() { FyxUtils::playEffect("popup_rank"); }

// The badges were hidden, and their scales saved, by initTimesUpPop. A badge the file does not
// have is skipped without affecting the other.
void PBase::onPlayNewRecordEffect() {
    if (!newRecord) return;
    FyxLayerJson* panel = timesUpJson.get();
    if (!panel) return;
    // scene-keys: new record
    const char* const badges[] = {"new", "record"};
    const float delays[] = {0.f, 0.35f};
    for (int i = 0; i < 2; ++i) {
        FyxSprite* badge = panel->getSubSpriteByKey(badges[i]);
        if (!badge) continue;
        const float s = badge->getSavedScale();
        // The first badge appears at once. The second stays hidden until its 0.35 s delay is over
        // and the Show step runs.
        badge->setVisible(i == 0);
        // The scales are multiples of the saved one, so a badge ends at its layout size: a saved
        // scale of 0.8 goes to 2.4, then 0.4, then back to 0.8.
        badge->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delays[i]), engine::Show::create(), engine::ScaleTo::create(0.08f, 3.f * s),
             engine::ScaleTo::create(0.3f, 0.5f * s), engine::ScaleTo::create(0.1f, s)}));
    }
}

// The ranking is asked for only after a new record; otherwise this returns without a request or a
// message.
void PBase::onCheckNetWork() {
    if (!newRecord) return;
    if (FyxUtils::isNetworkAvailable()) requestGameTopNum();
    else FyxUtils::showMessage(kNoNetworkMessage);
}

void PBase::requestGameTopNum() {
    const std::string id = GameManager::sharedGameManager()->getUserUniqueId();
    // For game 3 the text is "id,game3". The rows are filled in later, by
    // onGetGameScoreTopNotification and onGetGameScoreTop.
    FyxUtils::callaction_void(kRankingRequest, id + ",game" + std::to_string(getGameNo()));
}

void PBase::onGetGameScoreTopNotification(engine::Object* answer) {
    // An answer can arrive after the player has left the results. onClickTimesUp clears both
    // references, so such an answer is dropped here.
    if (!timesUpDialog.get() || !timesUpJson.get()) return;
    if (!dynamic_cast<engine::String*>(answer)) {
        engine::log(engine::LogLevel::Warning, "FyxUtils", "%s: %s", "onGetGameScoreTopNotification",
                    "the ranking answer is not a text");
        return;
    }
    // Kept alive by the action and applied at the next step of the scene.
    runFlow({engine::CallFunc::create(this, &PBase::onGetGameScoreTop, answer)});
}

// Looks the panel up again, because it may have gone between the notification and this step. In
// "ok,x,1,abc,9000,own,2,def,12500" fields 1 to 4 fill row 1, and fields 5 to 8 fill row 2 and
// mark it as the player's own.
void PBase::onGetGameScoreTop(engine::Node*, engine::Object* answer) {
    FyxLayerJson* panel = timesUpJson.get();
    auto* text = dynamic_cast<engine::String*>(answer);
    if (!panel || !text) return;
    if (engine::Node* loading = panel->getSubNodeByKey("loading")) loading->setVisible(false);
    const std::vector<std::string> fields = GameManager::split(text->value(), ',');
    // Held from the first field of a row until its fourth, when the background is set. A row cut
    // off before its score keeps its background as it was.
    std::string marker;
    // Field 0 is the status; then four fields a row: marker, rank, name, score.
    for (size_t i = 1; i < fields.size(); ++i) {
        // Integer division groups the fields: i = 4 gives row 1 and i = 5 gives row 2. Rows past
        // kMaxRankRows are ignored, since the panel has no labels for them.
        const int row = static_cast<int>((i - 1) / 4) + 1;
        if (row > kMaxRankRows) break;
        // scene-keys: rank%03d 1..5
        // scene-keys: name%03d 1..5
        // scene-keys: score%03d 1..5
        switch ((i - 1) % 4) {
            case 0:
                marker = fields[i];
                break;
            case 1:
                // The host sends the row's rank; anything that is not one shows "-".
                resetScoreLable(FyxUtils::stringAddInt("rank", row, 3), isRankNumber(fields[i]) ? fields[i] : "-");
                break;
            case 2:
                resetScoreLable(FyxUtils::stringAddInt("name", row, 3), fields[i]);
                break;
            case 3:
                resetLayer(row, marker);
                // The score stays text all the way, so its size is not limited by an integer type.
                resetNumberWithCommaScoreLable(FyxUtils::stringAddInt("score", row, 3), fields[i]);
                break;
        }
    }
}

void PBase::resetLayer(int row, const std::string& marker) {
    FyxLayerJson* panel = timesUpJson.get();
    if (!panel) return;
    // scene-keys: layer%d 1..5
    FyxSprite* background = panel->getSubSpriteByKey("layer" + std::to_string(row));
    if (!background) return;
    background->setVisible(true);
    // Other rows keep the picture they already have.
    if (marker == kOwnRowMarker) background->loadSpriteTexture(kOwnRowPicture, false);
}

// Accepts either kind of label, so the results file may use both. The node is made visible only
// after its text is set.
void PBase::resetScoreLable(const std::string& labelName, const std::string& text) {
    FyxLayerJson* panel = timesUpJson.get();
    engine::Node* node = panel ? panel->getSubNodeByKey(labelName) : nullptr;
    if (auto* ttf = dynamic_cast<engine::LabelTTF*>(node)) ttf->setString(text);
    else if (auto* bm = dynamic_cast<engine::LabelBMFont*>(node)) bm->setString(text);
    else return;  // a row the results file does not have
    node->setVisible(true);
}

void PBase::resetNumberWithCommaScoreLable(const std::string& labelName, const std::string& text) {
    // Only a leading run of digits is grouped; text without one, such as a dash, is shown
    // unchanged.
    resetScoreLable(labelName, formatNumberWithComma(text, ","));
}

// PBase: the clock, the score with its pop-ups and combo rule, stars and the progress bar, the
// double-score marquee, coins, bonus time, the end of the game and the results numbers.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "app/Common.h"
#include "app/ScreenScale.h"
#include "dressup/Model.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelBMFont.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/settings/SettingsStore.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/scenefile/FyxLayerJson.h"
#include "fyx/skeleton/FyxSkeletonAnimation.h"
#include "minigame/PBase.h"
#include "state/GameManager.h"
#include "state/Gold.h"
#include "yol/dialog/YolModalDialog.h"

namespace {

constexpr const char* kTag = "FyxUtils";
constexpr const char* kScoreFont = "game/common/number/score.fnt";
constexpr const char* kScoreParticles = "particles/score.plist";
constexpr const char* kScoreShine = "game/common/effect_3.png";
constexpr const char* kFlyingClock = "game/common/clock.png";
constexpr const char* kStarLit = "game/common/ui/bar003.png";
constexpr const char* kStarUnlit = "game/common/ui/bar004.png";
constexpr const char* kTimesUpFile = "game/json/timeUp.json";
constexpr const char* kBonusFile = "game/json/bounsTime.json";
constexpr const char* kTimesUpJson = "game/skeleton/end/timesup.json";
constexpr const char* kTimesUpAtlas = "game/skeleton/end/timesup.atlas";
constexpr const char* kStarJson = "game/skeleton/end/star.json";
constexpr const char* kStarAtlas = "game/skeleton/end/star.atlas";
constexpr const char* kFractionChanged = "fractionChanged";

// Ties the length of a bar movement to its distance, so the speed is constant: going from 20 to 70
// percent takes 1.5 s.
constexpr float kBarSecondsPerPercent = 0.03f;
constexpr float kPopRise = 50.f;
constexpr float kPopStep = 0.5f;
constexpr float kPlusRise = 35.f;
constexpr float kPlusFade = 0.7f;
// The results count up in seven ticks of 0.1 s, starting 0.5 s after the dialog is set up.
constexpr int kRollTicks = 7;
constexpr float kRollInterval = 0.1f;
constexpr float kRollDelay = 0.5f;
constexpr float kTimeOutAniDelay = 0.6f;
constexpr float kStarStep = 0.5f;
constexpr float kDoubleScoreSecondsGame1 = 8.f;
constexpr float kDoubleScoreSeconds = 3.f;
constexpr int kLeaveBonusTag = 0x5B01;
constexpr int kGoldNeededForOffer = PBase::kBonusOfferMinGold;

// The point (0, 0) stands for "no place given": the methods that add score, time or coins still
// change the value, but show nothing flying.
bool isZero(engine::Vec2 p) { return p.x == 0.f && p.y == 0.f; }

// Returns -1 for a node that is not a FyxBase, which matches neither of the button tags 1 and 2
// used by the dialogs.
int userTagOf(engine::Node* node) {
    FyxBase* base = FyxBase::convertToFyxBase(node);
    return base ? static_cast<int>(base->getUserTag()) : -1;
}

}  // namespace

// =============================================================================================
// Formatting
// =============================================================================================

std::string PBase::stringAddFloat(const std::string& prefix, float value, int precision, int width) {
    char buffer[64];
    // The width is a minimum, filled with spaces on the left: 5 with precision 1 and width 5
    // becomes two spaces and "5.0". Output beyond the buffer is cut off, not written past its end.
    std::snprintf(buffer, sizeof buffer, "%*.*f", width, precision, static_cast<double>(value));
    return prefix + buffer;
}

// One decimal, at least three characters: "9.5" or "62.0".
std::string PBase::formatClock(float seconds) { return stringAddFloat("", seconds, 1, 3); }

// Splits the text into an optional sign, a run of digits and the rest, and groups just the digits:
// "-1234567.5" becomes "-1,234,567.5". Empty text comes back empty.
std::string PBase::formatNumberWithComma(const std::string& text, const std::string& separator) {
    size_t begin = 0;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) begin = 1;
    size_t end = begin;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    const std::string digits = text.substr(begin, end - begin);
    std::string grouped;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A separator goes in wherever the digits still to come are a multiple of three. With
        // seven digits that is before index 1 and index 4; the test for i > 0 keeps "123456" from
        // starting with one.
        if (i > 0 && (n - i) % 3 == 0) grouped += separator;
        grouped += digits[i];
    }
    return text.substr(0, begin) + grouped + text.substr(end);
}

// =============================================================================================
// Clock
// =============================================================================================

float PBase::getRemainTime() const { return static_cast<float>(clockTenths_) / 10.f; }

// The label is always written from the whole-tenths counter, so it and getRemainTime cannot drift
// apart.
void PBase::writeClockLabel() {
    if (timeLabel) timeLabel->setString(formatClock(getRemainTime()));
}

// Takes one tenth off per tick. Reaching zero only updates the label, and the following tick ends
// play: from 0.3 the label shows 0.2, 0.1 and 0.0, and the fourth tick gets past the first branch.
void PBase::changeClockTimeLabel(float) {
    if (clockTenths_ > 0) {
        --clockTenths_;
        writeClockLabel();
        return;
    }
    // The first tick that reads zero ends play.
    unschedule(engine::Handler<void(float)>(this, &PBase::changeClockTimeLabel));
    const int gold = GameManager::sharedGameManager()->getGoldSum();
    // Play stops before either dialog opens. Afterwards addTimeAfterDeath resumes it, or
    // showTimesUpPop restarts the scheduler and actions for the results.
    pauseGame(false);
    // The offer needs all three: it is still open, the player has enough gold, and its dialog was
    // built. Otherwise the game goes straight to the results.
    if (bonusTimeOffered && gold >= kGoldNeededForOffer && bonusTimeDialog.get()) {
        // Cleared before the dialog opens, so when the bought seconds run out the results follow,
        // unless the flag has been set again.
        bonusTimeOffered = false;
        showBounsTimePop();
    } else {
        showTimesUpPop();
    }
    FyxUtils::playEffect("DUB_Narratage_1");
}

// The time is added first and the flying clock is decoration, so a zero point or an absent clock
// sprite still changes the clock. The point is in world coordinates.
void PBase::addRemainTime(float seconds, engine::Vec2 point) {
    // Rounded, not truncated: 2.3f times 10 is slightly below 23 and would otherwise lose a tenth.
    const long tenths = std::lround(static_cast<double>(seconds) * 10.0);
    // Negative seconds can bring the clock down to zero but not below it, and the upper bound
    // keeps the result within an int.
    clockTenths_ = static_cast<int>(std::clamp<long>(clockTenths_ + tenths, 0, 1000000000L));
    writeClockLabel();
    if (isZero(point) || !clockSprite) return;

    // The clock sprite's position is in its parent's space, while the flying clock is a child of
    // this layer, so the target is converted through world coordinates.
    const engine::Vec2 target =
        convertToNodeSpace(clockSprite->getParent()->convertToWorldSpace(clockSprite->getPosition()));
    engine::Sprite* clock = engine::Sprite::create(kFlyingClock);
    clock->setPosition(convertToNodeSpace(point));
    clock->setScale(0.7f);
    addChild(clock, kFlyingZOrder);
    clock->runAction(engine::Sequence::create({engine::MoveTo::create(1.f, target), engine::FadeOut::create(0.3f),
                                                engine::RemoveSelf::create()}));
    // The label shows whole seconds: adding 2.5 displays "+2".
    playAddTimeIntoScene(static_cast<int>(seconds));
}

// The text waits 0.5 s while the clock is in flight, then rises by 35 as it fades in and by
// another 35 as it fades out. It removes itself after about 1.9 s.
void PBase::playAddTimeIntoScene(int seconds) {
    if (!clockSprite) return;
    const engine::Vec2 at =
        convertToNodeSpace(clockSprite->getParent()->convertToWorldSpace(clockSprite->getPosition()));
    engine::LabelTTF* plus = engine::LabelTTF::create("+" + std::to_string(seconds), Gold::kRewardFont,
                                                      Gold::kRewardFontSize);
    plus->setPosition(at);
    plus->setOpacity(0);
    addChild(plus, kFlyingZOrder);
    plus->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.5f),
         engine::Spawn::create({engine::FadeIn::create(kPlusFade), engine::MoveBy::create(kPlusFade, {0.f, kPlusRise})}),
         engine::Show::create(),
         engine::Spawn::create({engine::FadeOut::create(kPlusFade), engine::MoveBy::create(kPlusFade, {0.f, kPlusRise})}),
         engine::Hide::create(), engine::RemoveSelf::create()}));
}

// Continues a game whose clock had run out; onAddTimeSkeletonCompleted calls it after the bought
// countdown. A game without a timer is only resumed.
void PBase::addTimeAfterDeath(float seconds) {
    state_ = PBaseState::Playing;
    resumeGame();
    if (!hasTimer) return;
    addRemainTime(seconds, engine::Vec2());
    // The clock took itself off the schedule when it ended play, so it has to be scheduled again
    // or the new seconds would never count down.
    schedule(engine::Handler<void(float)>(this, &PBase::changeClockTimeLabel), kClockTick);
}

// =============================================================================================
// Score
// =============================================================================================

void PBase::writeScoreLabels() {
    // One label gets the plain digits and the other the grouped form: 12345 is written as "12345"
    // and "12,345".
    const std::string plain = std::to_string(score_);
    if (fractionLabel) fractionLabel->setString(plain);
    if (fractionShowLabel) fractionShowLabel->setString(formatNumberWithComma(plain, ","));
}

// The adding and subtracting methods all end here, so the labels and the notification follow each
// change. The score is stored before the notification goes out, because listeners such as the
// progress bar read it.
void PBase::resetFractionLable(int score) {
    score_ = std::max(0, score);
    writeScoreLabels();
    engine::NotificationCenter::shared().postNotification(kFractionChanged);
}

// Adds in 64 bits and clamps before narrowing: 2147483000 plus 1000 stops at 2147483647, and a
// subtraction larger than the score stops at 0.
void PBase::addToScore(int64_t points) {
    resetFractionLable(static_cast<int>(std::clamp<int64_t>(int64_t{score_} + points, 0, INT32_MAX)));
}

// The pop-up shows the points passed in, even if the clamp let the score grow by less.
void PBase::addFractionLable(int points, engine::Vec2 point) {
    addToScore(points);
    if (!isZero(point)) onPlayShowScoreAni(points, point);
}

// Only the total is added to the score; the unit serves the pop-up text, as in "20*5".
void PBase::addFractionLableBonus(int total, int unit, engine::Vec2 point) {
    addToScore(total);
    if (!isZero(point)) onPlayShowScoreAniBonus(total, unit, point);
}

// Its pop-up shows the whole score, not the points just won, and appears only when a milestone is
// passed.
void PBase::addFractionLableOther(int points, engine::Vec2 point) {
    const int before = score_;
    addToScore(points);
    if (isZero(point) || score_ <= before) return;
    // The score must exceed the milestone; being equal is not enough. The milestone moves up by
    // one per call, so after a jump across several of them later gains catch up one at a time. The
    // product is taken in 64 bits to avoid overflow.
    if (static_cast<int64_t>(score_) > int64_t{milestone_} * kMilestonePoints) {
        ++milestone_;
        onPlayShowScoreAni(score_, point);
    }
}

// Widened before negating, so that even the lowest int can be negated. No pop-up is shown.
void PBase::subFractionLable(int points) { addToScore(-int64_t{points}); }

// Below a combo of 3 the plain points are added. From 3 on they are multiplied by the combo less
// one: 10 points at combo 4 give 30, or 60 while the score is doubled.
void PBase::addFractonLableWithBonus(int points, engine::Vec2 point) {
    const int c = comboCount;
    const int64_t unit = doubleScore ? 2 * int64_t{points} : points;
    if (c < 3) {
        addFractionLable(points, point);
        return;
    }
    // The products are 64-bit and are clamped to the int range before being passed on as ints.
    auto clampInt = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    // True for each combo of 3 or more except 6, 11, 16 and so on, where the combo less one is a
    // multiple of five.
    if ((c - 1) % 5 != 0) {
        addFractionLableBonus(clampInt(unit * (c - 1)), clampInt(unit), point);
        return;
    }
    // Combos 6, 11, 16 ...: a double-score period with the marquee.
    doubleScore = true;
    playBonusWholeEffect();
    // A new period replaces the end of one still running rather than being cut short by it. On the
    // base layer, so the period waits while the game is paused.
    stopActionByTag(kLeaveBonusTag);
    // The delay is 8 s in game 1 and 3 s in the others, after which leaveBonusModel ends both the
    // doubling and the lights.
    engine::Action* leave = runAction(engine::Sequence::create(
        {engine::DelayTime::create(getGameNo() == 1 ? kDoubleScoreSecondsGame1 : kDoubleScoreSeconds),
         call([this] { leaveBonusModel(); })}));
    leave->setTag(kLeaveBonusTag);
    // Doubles the points directly instead of using unit, which was worked out before doubleScore
    // was set and may still be the single value. 10 points at combo 6 give a unit of 20 and a
    // total of 100.
    addFractionLableBonus(clampInt(2 * int64_t{points} * (c - 1)), clampInt(2 * int64_t{points}), point);
}

void PBase::onPlayShowScoreAni(int points, engine::Vec2 point) { flyScoreText("+" + std::to_string(points), point); }

void PBase::onPlayShowScoreAniBonus(int total, int unit, engine::Vec2 point) {
    // Recovers the factor from the two amounts: 100 and 20 give "20*5". A unit of zero would
    // divide by zero, so the factor is then taken as 0.
    const int times = unit != 0 ? total / unit : 0;
    flyScoreText(std::to_string(unit) + "*" + std::to_string(times), point);
}

// The point is in world coordinates and is converted into the scene file's space, where the label
// is added. Without a loaded scene there is no pop-up.
void PBase::flyScoreText(const std::string& text, engine::Vec2 point) {
    if (!sceneJson) return;
    const engine::Vec2 p = sceneJson->convertToNodeSpace(point);
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, kScoreFont);
    label->setPosition(p);
    label->setOpacity(0);
    label->setScale(0.01f);
    sceneJson->addChild(label, kFlyingZOrder);
    // The label grows from nearly nothing while rising 50 in 0.5 s, then fades out over the next
    // 50 and removes itself.
    label->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::FadeIn::create(kPopStep), engine::MoveBy::create(kPopStep, {0.f, kPopRise}),
                                engine::ScaleTo::create(kPopStep, 1.f)}),
         engine::Spawn::create({engine::FadeOut::create(kPopStep), engine::MoveBy::create(kPopStep, {0.f, kPopRise})}),
         engine::Hide::create(), engine::RemoveSelf::create()}));

    // The shine and the sparks start from an invisible carrier of the label's size that rises
    // beside it, once the label is fully shown.
    engine::Node* carrier = engine::Node::create();
    carrier->setContentSize(label->getContentSize());
    carrier->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    carrier->setPosition(p);
    sceneJson->addChild(carrier, kFlyingZOrder);
    // The callbacks belong to an action that the carrier itself runs, so they point back to it
    // weakly; a strong reference would have the two keep each other alive.
    engine::WeakRef<engine::Node> weak(carrier);
    carrier->runAction(engine::Sequence::create(
        {engine::MoveBy::create(kPopStep, {0.f, kPopRise}), call([this, weak] {
             if (engine::Node* c = weak.get()) addLabelBMFontEffect(c);
         }),
         call([this, weak] {
             if (engine::Node* c = weak.get()) onCreatEffectIntoLabel(c);
         }),
         engine::MoveBy::create(kPopStep, {0.f, kPopRise}), engine::RemoveSelf::create()}));
}

// The shine is a child of the carrier, so it rises with it. It slides from the centre to the right
// edge while fading out.
void PBase::addLabelBMFontEffect(engine::Node* carrier) {
    if (!carrier) return;
    const engine::Size size = carrier->getContentSize();
    engine::Sprite* shine = engine::Sprite::create(kScoreShine);
    shine->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f));
    carrier->addChild(shine, 3);
    shine->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::MoveBy::create(kPopStep, {size.width / 2.f, 0.f}),
                                engine::FadeOut::create(kPopStep)}),
         engine::Hide::create(), engine::RemoveSelf::create()}));
}

void PBase::onCreatEffectIntoLabel(engine::Node* carrier) {
    if (!carrier || !sceneJson) return;
    engine::ParticleSystem* particles = engine::ParticleSystem::create(kScoreParticles);
    if (!particles) return;
    particles->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The sparks join the scene and not the carrier: they start where it is now, and can last
    // their full second although the carrier is removed after half of that. They are drawn one
    // level below the score text.
    particles->setPosition(carrier->getPosition());
    sceneJson->addChild(particles, kFlyingZOrder - 1);
    particles->runAction(engine::Sequence::create({engine::DelayTime::create(1.f), engine::RemoveSelf::create()}));
}

// =============================================================================================
// Stars and progress bar
// =============================================================================================

// scene-file: game/json/top.json

float PBase::barPercentForScore() const {
    // A bar with no full score set is either empty or full, which avoids dividing by zero.
    // Otherwise 150 of 600 gives 25, and scores beyond the full one stay at 100.
    if (fullBarScore <= 0) return score_ > 0 ? 100.f : 0.f;
    return std::clamp(static_cast<float>(score_) / static_cast<float>(fullBarScore) * 100.f, 0.f, 100.f);
}

void PBase::onFractionChangedNotification(engine::Object*) {
    if (progressBar) {
        // Starts from the percentage now on show and not from the last target, so a score that
        // changes while the bar is moving causes no jump.
        const float from = progressBar->getPercentage();
        const float to = barPercentForScore();
        playProgressTimer(std::fabs(to - from) * kBarSecondsPerPercent, from, to);
    }
    // The stars follow the score at once and do not wait for the bar to reach them.
    playStartVisibleAni();
}

void PBase::playProgressTimer(float duration, float fromPercent, float toPercent) {
    // Remembered even when there is no bar, and before the action starts, so that
    // resumeProgressTimer can complete a movement that was interrupted.
    progressTarget_ = toPercent;
    if (!progressBar) return;
    // A movement still running would otherwise go on writing the percentage against the new one.
    progressBar->stopAllActions();
    progressBar->runAction(engine::ProgressFromTo::create(duration, fromPercent, toPercent));
}

// Freezes the bar where it stands and leaves progressTarget_ alone, so the rest of the movement
// can be made up on resuming.
void PBase::pauseProgressTimer() {
    if (progressBar) {
        savedPercentage = progressBar->getPercentage();
        progressBar->stopAllActions();
        progressBar->setPercentage(savedPercentage);
    }
    // The flag makes repeated pauses count once, and lets the resume undo only a pause made here.
    if (!effectsPaused_) {
        effectsPaused_ = true;
        engine::AudioEngine::shared().pauseAllEffects();
    }
}

void PBase::resumeProgressTimer() {
    if (effectsPaused_) {
        effectsPaused_ = false;
        // Effects muted by pausing stay paused; muted by volume they go on silently.
        if (!FyxUtils::getIsEffectMute() || FyxUtils::getVolume0ToMute()) engine::AudioEngine::shared().resumeAllEffects();
    }
    if (progressBar) {
        const float from = progressBar->getPercentage();
        // Only the remaining distance is timed, at the same speed: a bar stopped at 35 on its way
        // to 50 needs another 0.45 s.
        if (from != progressTarget_)
            playProgressTimer(std::fabs(progressTarget_ - from) * kBarSecondsPerPercent, from, progressTarget_);
    }
}

// Expects the three thresholds in ascending order, because the first one not reached decides.
// Reaching a threshold exactly earns its star: with 100, 200 and 300, a score of 99 gives 0 and
// 200 gives 2.
int PBase::getStarNum() const {
    if (score_ < starScore1) return 0;
    if (score_ < starScore2) return 1;
    if (score_ < starScore3) return 2;
    return 3;
}

// Runs on each score change. The pictures follow the current score, so a star goes dark again if
// the score drops below its threshold.
void PBase::playStartVisibleAni() {
    if (topJson) {
        const int thresholds[] = {starScore1, starScore2, starScore3};
        for (int i = 0; i < 3; ++i) {
            // scene-keys: star_1 star_2 star_3
            FyxSprite* star = topJson->getSubSpriteByKey("star_" + std::to_string(i + 1));
            if (!star) continue;
            const char* picture = score_ >= thresholds[i] ? kStarLit : kStarUnlit;
            // The texture is loaded only when the picture really changes, not for every point
            // scored.
            if (star->getSpriteFileName() != picture) star->loadSpriteTexture(picture, false);
        }
    }
    const int stars = getStarNum();
    // Compares with the highest count so far, which is not lowered here, so a star lost and won
    // back makes no sound. Gaining two stars at once plays it once.
    if (stars > shownStarCount) {
        shownStarCount = stars;
        FyxUtils::playEffect("getonestar");
    }
}

// The thresholds are stored before the markers are placed, since setStartPoint reads them.
void PBase::setStartFaction(int score1, int score2, int score3) {
    starScore1 = score1;
    starScore2 = score2;
    starScore3 = score3;
    setStartPoint();
}

void PBase::setStartPoint() {
    // The third threshold is the divisor for the other two, so nothing is placed until it is above
    // zero.
    if (!topJson || starScore3 <= 0) return;
    engine::Node* layer = topJson->getSubNodeByKey("layer");
    if (!layer) return;
    // The layer's width stands for the third threshold: with thresholds of 300 and 1200 and a
    // width of 400, the first star goes to x = 100. The third star is left where the file puts it.
    const float width = layer->getContentSize().width;
    if (engine::Node* star = topJson->getSubNodeByKey("star_1"))
        star->setPositionX(static_cast<float>(starScore1) / static_cast<float>(starScore3) * width);
    if (engine::Node* star = topJson->getSubNodeByKey("star_2"))
        star->setPositionX(static_cast<float>(starScore2) / static_cast<float>(starScore3) * width);
}

// =============================================================================================
// Double-score marquee
// =============================================================================================

std::string PBase::lightPicture(int kind, int step) {
    // asset-range: game/common/%s_%d.png 01,02 1..3
    char name[64];
    // Kind 100 has its own set of pictures and every other kind shares the second: kind 101 at
    // step 2 gives "game/common/02_2.png".
    std::snprintf(name, sizeof name, "game/common/%s_%d.png", kind == 100 ? "01" : "02", step);
    return name;
}

// Lights are created hidden and wait for playBonusWholeEffect. The kind is kept in the user tag,
// from which the pictures and the blinking interval are chosen later.
void PBase::addSpriteIntoVector(const std::string& file, float x, float y, int kind) {
    FyxSprite* light = FyxSprite::create(file);
    light->setPosition(engine::Vec2(x, y));
    light->setUserTag(static_cast<float>(kind));
    light->setVisible(false);
    addChild(light, kBonusLightZOrder);
    bonusLights.push_back(light);
}

// Like the three methods after it, moves the coordinate passed by reference one step and adds a
// light there. If the step would cross the limit it returns false, changes nothing and adds
// nothing, which ends the caller's loop.
bool PBase::addSpriteIntoSceneBottom(const std::string& file, float& x, float y, float step, int kind) {
    const float limit = engine::Director::getInstance()->getWinSize().width -
                        engine::Director::getInstance()->getVisibleOrigin().x;
    if (x + step > limit) return false;
    x += step;
    addSpriteIntoVector(file, x, y, kind);
    return true;
}

bool PBase::addSpriteIntoSceneRight(const std::string& file, float x, float& y, float step, int kind) {
    // Stops 15 points short of the visible top.
    const float limit = engine::Director::getInstance()->getWinSize().height -
                        engine::Director::getInstance()->getVisibleOrigin().y - 15.f;
    if (y + step > limit) return false;
    y += step;
    addSpriteIntoVector(file, x, y, kind);
    return true;
}

bool PBase::addSpriteIntoSceneTop(const std::string& file, float& x, float y, float step, int kind) {
    // This edge is walked leftwards, so the limit is a lower bound, 30 points in from the visible
    // left side.
    const float limit = engine::Director::getInstance()->getVisibleOrigin().x + 30.f;
    if (x - step < limit) return false;
    x -= step;
    addSpriteIntoVector(file, x, y, kind);
    return true;
}

bool PBase::addSpriteIntoSceneLeft(const std::string& file, float x, float& y, float step, int kind) {
    // Walked downwards, stopping 20 points above the visible bottom.
    const float limit = engine::Director::getInstance()->getVisibleOrigin().y + 20.f;
    if (y - step < limit) return false;
    y -= step;
    addSpriteIntoVector(file, x, y, kind);
    return true;
}

// Goes round the screen anticlockwise from the bottom left. A light that does not fit leaves the
// cycle of kinds where it was, so the next edge starts with the kind that was refused.
void PBase::initBonusEffect() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    const engine::Vec2 o = director->getVisibleOrigin();
    static const int kinds[] = {100, 101, 102};
    int k = 0;  // the cycle of kinds runs on across the corners
    auto kind = [&] { return kinds[k % 3]; };
    auto stepFor = [](int kd) { return kd == 102 ? 32.f : 40.f; };
    // The first light of each later edge stands 50 from that edge's starting point, or 32 for kind
    // 102.
    auto firstStep = [&](int kd) { return kd == 102 ? 32.f : 50.f; };

    // Bottom edge, left to right; its first light (kind 100) is 28 points in.
    float x = o.x;
    float step = 28.f;
    // The step is chosen after the cycle moves on, so the gap depends on the light about to be
    // placed. With the origin at 0 the bottom lights stand at 28, 68, 100 and 140.
    while (addSpriteIntoSceneBottom(lightPicture(kind(), 1), x, o.y + 20.f, step, kind())) {
        ++k;
        step = stepFor(kind());
    }
    // Right edge, upwards.
    float y = o.y + 10.f;
    step = firstStep(kind());
    while (addSpriteIntoSceneRight(lightPicture(kind(), 1), win.width - o.x - 28.f, y, step, kind())) {
        ++k;
        step = stepFor(kind());
    }
    // Top edge, right to left.
    x = win.width - o.x - 28.f;
    step = firstStep(kind());
    while (addSpriteIntoSceneTop(lightPicture(kind(), 1), x, win.height - o.y - 20.f, step, kind())) {
        ++k;
        step = stepFor(kind());
    }
    // Left edge, downwards.
    y = win.height - o.y;
    step = firstStep(kind());
    while (addSpriteIntoSceneLeft(lightPicture(kind(), 1), o.x + 28.f, y, step, kind())) {
        ++k;
        step = stepFor(kind());
    }
}

// Can be called while the lights are already running: each one is stopped and set back to its
// first picture.
void PBase::playBonusWholeEffect() {
    doubleScore = true;
    for (FyxSprite* light : bonusLights) {
        const int kind = static_cast<int>(light->getUserTag());
        // Without this, a second call would leave two endless blinking actions on the same light.
        light->stopAllActions();
        light->loadSpriteTexture(lightPicture(kind, 1), false);
        light->setVisible(true);
        // The different intervals make the three kinds change out of step with one another.
        const float interval = kind == 100 ? 0.2f : kind == 101 ? 0.35f : 0.45f;
        engine::WeakRef<engine::Node> weak(light);
        // Kinds 101 and 102 share one callback, which passes on 101. That works because both use
        // the same set of pictures and differ only in their interval.
        engine::FiniteTimeAction* blink = kind == 100 ? call([this, weak] { onChangeFirstTexture(weak.get()); })
                                                      : call([this, weak] { onChangeSecondTexture(weak.get()); });
        light->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::DelayTime::create(interval), blink})));
    }
}

// Steps through picture 1, 2, 3, hidden and back to 1. The current step is read from the light's
// visibility and file name, so no counter is kept; at 0.2 s a step, kind 100 completes a round in
// 0.8 s.
void PBase::blinkLight(engine::Node* node, int kind) {
    auto* light = dynamic_cast<FyxSprite*>(node);
    if (!light) return;
    const std::string one = lightPicture(kind, 1);
    const std::string two = lightPicture(kind, 2);
    if (!light->isVisible()) {
        light->loadSpriteTexture(one, false);
        light->setVisible(true);
    } else if (light->getSpriteFileName() == one) {
        light->loadSpriteTexture(two, false);
    } else if (light->getSpriteFileName() == two) {
        light->loadSpriteTexture(lightPicture(kind, 3), false);
    } else {
        light->setVisible(false);
    }
}

void PBase::onChangeFirstTexture(engine::Node* light) { blinkLight(light, 100); }
void PBase::onChangeSecondTexture(engine::Node* light) { blinkLight(light, 101); }

// Affects the lights only; the doubling itself is ended by leaveBonusModel.
void PBase::stopBonusWholeEffect() {
    for (FyxSprite* light : bonusLights) {
        light->stopAllActions();
        light->setVisible(false);
    }
}

// Run by the delayed action tagged kLeaveBonusTag, which addFractonLableWithBonus replaces when a
// new period begins.
void PBase::leaveBonusModel() {
    doubleScore = false;
    stopBonusWholeEffect();
}

// =============================================================================================
// Coins
// =============================================================================================

void PBase::addGoldIntoUserDefault(int coins, engine::Vec2 point) {
    // Zero and negative amounts are ignored, so this method cannot be used to take coins away.
    if (coins <= 0) return;
    if (goldView && !isZero(point) && goldView->getSceneJson()) {
        // The widget credits the store at once and animates only its label.
        goldView->playAddGoldAni(coins, goldView->getSceneJson()->convertToNodeSpace(point));
        // Returning here matters: the widget has already credited the coins, and falling through
        // would add them a second time.
        return;
    }
    // Reached when there is no widget, no loaded scene for it or no place to fly from. The coins
    // are then stored without any animation.
    GameManager::sharedGameManager()->saveGold(coins);
}

void PBase::subGoldFromUserDefault(int coins) {
    if (coins <= 0) return;
    GameManager::sharedGameManager()->subGold(coins);
}

// Prepares the two amounts the results count up. It has to run before showTimesUpPop credits
// rollGold.
void PBase::onSetGameScoreAndGold(int score, int coinBase) {
    rollScore = std::max(0, score);
    // Integer division: a base of 34 gives 6 coins, and anything below 5 gives none.
    rollGold = std::max(0, coinBase / 5);
}

// =============================================================================================
// Bonus time
// =============================================================================================

void PBase::initBounsTimePop() {
    // scene-file: game/json/bounsTime.json
    FyxLayerJson* content = loadDialogFile(kBonusFile);
    // If the file cannot be loaded the dialog stays unset, and changeClockTimeLabel then goes to
    // the results without an offer.
    if (!content) return;
    // The 1 here and the 2 for "cancel" are the tags onClickBounsTime tells the buttons apart by.
    wireButton(content, "buy", &PBase::onClickBounsTime, 1, kDialogButtonTouchPriority);
    wireButton(content, "cancel", &PBase::onClickBounsTime, 2, kDialogButtonTouchPriority);
    bonusTimeDialog = wrapDialog(content, kDialogZOrder);
}

void PBase::showBounsTimePop() {
    YolModalDialog* dialog = bonusTimeDialog.get();
    // Without a dialog the player would be left in a paused game with nothing to tap, so the
    // results are shown instead.
    if (!dialog) {
        showTimesUpPop();
        return;
    }
    // onClickBounsTime accepts taps only in this state.
    state_ = PBaseState::BonusOffer;
    FyxUtils::playEffect("popup_timeup");
    Common::showAds();
    dialog->show(YolModalDialogAnimationTypePop);
}

// The first valid tap clears bonusTimeDialog, so a second tap during the closing animation finds
// no dialog and does nothing. This keeps the price from being charged twice.
void PBase::onClickBounsTime(engine::Node* node, engine::Touch*) {
    if (state_ != PBaseState::BonusOffer) return;
    YolModalDialog* dialog = bonusTimeDialog.get();
    if (!dialog || !dialog->isShowing()) return;
    const int tag = userTagOf(node);
    if (tag == 1) {
        dialog->close(true);
        bonusTimeDialog = nullptr;
        GameManager* gm = GameManager::sharedGameManager();
        // Checked here as well, because the gold needed to see the offer and the price are
        // separate constants.
        if (gm->getGoldSum() < kBonusTimePrice) {
            initPopGoldNotEnought(true);
        } else {
            // The gold is taken before the countdown plays. The seconds are added only when the
            // animation completes, in onAddTimeSkeletonCompleted.
            gm->subGold(kBonusTimePrice);
            onPlayAddTimeBeginAni();
            FyxUtils::umengEvent1("gameContinue", getAnalyticsName(getGameNo()));
        }
    } else if (tag == 2) {
        dialog->close(true);
        bonusTimeDialog = nullptr;
        showTimesUpPop();
    }
    // Balances the showAds call made when the offer opened, whichever button was tapped.
    FyxUtils::hideAds();
}

void PBase::onPlayAddTimeBeginAni() {
    // Set before the animation starts, since its completion handler ignores any other state.
    state_ = PBaseState::BonusCountdown;
    addTimeCountdown->setVisible(true);
    addTimeCountdown->playAnimation("animation", false, 0);
    FyxUtils::playEffect("DUB_Narratage_4");
}

void PBase::onAddTimeSkeletonCompleted(engine::Node*, int) {
    // A completion that arrives in another state must not add time or restart the clock.
    if (state_ != PBaseState::BonusCountdown) return;
    addTimeCountdown->setVisible(false);
    addTimeAfterDeath(static_cast<float>(kBonusSeconds));
}

// =============================================================================================
// End of the game and results
// =============================================================================================

// scene-file: game/json/timeUp.json

void PBase::showTimesUpPop() {
    // The results are set up once per game. The state is changed right after this test, so a call
    // made from one of the steps below is turned away too.
    if (gameOver || state_ == PBaseState::Results) return;
    state_ = PBaseState::Results;
    unschedule(engine::Handler<void(float)>(this, &PBase::changeClockTimeLabel));
    setToolDisable();
    stopBonusWholeEffect();
    // Must come before setGameOverHighScore, which reads the best score back and should already
    // include this game.
    saveGameScore();
    onPlayGameOver();
    // The end-of-game coins are the player's from this moment; the results only count them up.
    if (!endCoinsCredited_) {
        // Marked before the coins are stored, so that they are credited at most once.
        endCoinsCredited_ = true;
        if (rollGold > 0) GameManager::sharedGameManager()->saveGold(rollGold);
    }
    initTimesUpPop();
    // The clock may have paused this layer on running out. The delayed steps and the counting
    // timers below run on it and would never advance if it stayed paused.
    resumeSchedulerAndActions();
    setGameOverHighScore();
    playAddGoldAndScoreAni();
    runFlow({engine::DelayTime::create(kTimeOutAniDelay), call([this] { onPlayTimeOutAni(); })});
    gameOver = true;
    GameManager* gm = GameManager::sharedGameManager();
    gm->countFinishedGame();
    const int stars = getStarNum();
    if (stars >= 1 && stars <= 3 && getGameNo() >= 1)
        FyxUtils::umengEvent1("stars", std::string(getAnalyticsName(getGameNo())) + "_" + std::to_string(stars) + "star");
    engine::SettingsStore& store = engine::SettingsStore::shared();
    // Reports the first total of 24 stars or more. The setting counts as true until it is cleared
    // below, and is flushed at once so that the event is not sent again after a restart.
    if (gm->getTotalStar() > 23 && store.getBool(GameManager::kKeyFirstGet24Star, true)) {
        FyxUtils::umengEvent1("24star", "24star");
        store.setBool(GameManager::kKeyFirstGet24Star, false);
        store.flush();
    }
}

void PBase::saveGameScore() {
    // Games that are not timed store neither a best score nor stars.
    if (!isTimedGame()) return;
    GameManager* gm = GameManager::sharedGameManager();
    gm->setBestGameFractionByGameNum(getGameNo(), score_);
    gm->setStar(getGameNo(), getStarNum());
}

// Returns null both when the results are not loaded and when the key is not in the file, so
// callers need a single check.
engine::Node* PBase::resultNode(const std::string& key) const {
    FyxLayerJson* file = timesUpJson.get();
    return file ? file->getSubNodeByKey(key) : nullptr;
}

// Handles both kinds of label, and does nothing when the key is absent or is not a label.
void PBase::setResultText(const std::string& key, const std::string& text) {
    engine::Node* node = resultNode(key);
    if (auto* bm = dynamic_cast<engine::LabelBMFont*>(node)) bm->setString(text);
    else if (auto* ttf = dynamic_cast<engine::LabelTTF*>(node)) ttf->setString(text);
}

// Builds the dialog in its starting state, with the earned stars and the badges hidden and the
// numbers at zero; later steps reveal and fill them. If the file fails to load, the methods that
// use timesUpJson find nothing and do nothing.
void PBase::initTimesUpPop() {
    // scene-file: game/json/timeUp.json
    FyxLayerJson* content = loadDialogFile(kTimesUpFile);
    if (!content) return;
    timesUpJson = content;
    // The tags 1 for "next" and 2 for "again" are read back in onClickTimesUp.
    wireButton(content, "next", &PBase::onClickTimesUp, 1, kDialogButtonTouchPriority);
    wireButton(content, "again", &PBase::onClickTimesUp, 2, kDialogButtonTouchPriority);
    // scene-keys: new record
    for (const char* key : {"new", "record"}) {
        if (FyxSprite* badge = content->getSubSpriteByKey(key)) {
            // Saved now because onPlayNewRecordEffect scales the badge relative to this value and
            // returns it to it at the end.
            badge->saveCurrentScale();
            badge->setVisible(false);
        }
    }
    if (engine::Node* button = content->getSubNodeByKey("button")) button->setVisible(false);

    if (content->getSubNodeByKey("over")) {
        // Takes the place of the file's "over" node but stays still until onPlayTimeOutAni starts
        // it.
        timesUpSkeleton = FyxSkeletonAnimation::createWithFile(kTimesUpJson, kTimesUpAtlas);
        content->replaceSubNode("over", timesUpSkeleton, true);
    }
    resultStars.clear();
    const int stars = getStarNum();
    // Only earned stars get an animation. Each is put over its marker, in the same parent and one
    // level higher, and stays hidden until its turn.
    for (int i = 1; i <= stars; ++i) {
        // scene-keys: star_1 star_2 star_3
        engine::Node* mark = content->getSubNodeByKey("star_" + std::to_string(i));
        if (!mark || !mark->getParent()) continue;
        FyxSkeletonAnimation* star = FyxSkeletonAnimation::createWithFile(kStarJson, kStarAtlas);
        star->setPosition(mark->getPosition());
        star->setVisible(false);
        mark->getParent()->addChild(star, mark->getZOrder() + 1);
        resultStars.push_back(star);
    }
    if (content->getSubNodeByKey("score")) {
        // The plain number, kept hidden; "score_show" shows it with separators.
        engine::LabelBMFont* plain = engine::LabelBMFont::create("0", kScoreFont);
        content->replaceSubNode("score", plain, true);
        plain->setVisible(false);
    }
    if (content->getSubNodeByKey("score_show"))
        content->replaceSubNode("score_show", engine::LabelBMFont::create("0", kScoreFont), true);

    if (engine::Node* petPlace = content->getSubNodeByKey("pet")) {
        if (Model* pet = Model::create(-1)) {
            // The pet is added to the dialog content and not to the marker's parent, so the
            // marker's position is converted from one space to the other.
            const engine::Vec2 at =
                content->convertToNodeSpace(petPlace->getParent()->convertToWorldSpace(petPlace->getPosition()));
            pet->setPosition(at);
            pet->setScale(0.55f);
            content->addChild(pet, 10);
        }
    }
    timesUpDialog = wrapDialog(content, kDialogZOrder);
    if (YolModalDialog* dialog = timesUpDialog.get()) dialog->show(YolModalDialogAnimationTypePop);
    FyxUtils::pauseBackgroundMusic();
    if (engine::Node* word = content->getSubNodeByKey("word_1")) word->setVisible(false);
    if (engine::Node* loading = content->getSubNodeByKey("loading")) loading->setVisible(false);
}

void PBase::setGameOverHighScore() {
    setResultText("gold", "0");
    // saveGameScore has already run, so a record set in this game is included.
    const int best = GameManager::sharedGameManager()->getGameFractionByGameNum(getGameNo());
    setResultText("highscore", formatNumberWithComma(std::to_string(best), ","));
}

void PBase::playAddGoldAndScoreAni() {
    runFlow({engine::DelayTime::create(kRollDelay), call([this] { startPlayGoldAndScoreAni(); })});
}

// The counters and the running sums are reset together, because each tick adds to the sums.
void PBase::startPlayGoldAndScoreAni() {
    goldRollTicks = 0;
    scoreRollTicks = 0;
    resultScoreShown_ = 0;
    resultGoldShown_ = 0;
    // The coins are already in the store (credited when the game ended); this only counts them up.
    schedule(engine::Handler<void(float)>(this, &PBase::onPlayAddScoreNumLabelAni), kRollInterval, kRollTicks - 1);
    // The repeat count leaves out the first run, so kRollTicks - 1 gives seven ticks.
    schedule(engine::Handler<void(float)>(this, &PBase::onPlayAddGoldNumLabelAni), kRollInterval, kRollTicks - 1);
}

void PBase::onPlayAddScoreNumLabelAni(float) {
    ++scoreRollTicks;
    // The integer step loses the remainder, which the last tick makes up: 1000 gives six steps of
    // 142 and a final 148.
    const int step = rollScore / kRollTicks;
    addGameOverScoreOrGold("score", scoreRollTicks < kRollTicks ? step : rollScore - (kRollTicks - 1) * step);
    if (scoreRollTicks >= kRollTicks) unschedule(engine::Handler<void(float)>(this, &PBase::onPlayAddScoreNumLabelAni));
}

// An amount below seven has a step of 0, so 6 coins stay at "0" until the seventh tick shows them
// all.
void PBase::onPlayAddGoldNumLabelAni(float) {
    ++goldRollTicks;
    const int step = rollGold / kRollTicks;
    addGameOverScoreOrGold("gold", goldRollTicks < kRollTicks ? step : rollGold - (kRollTicks - 1) * step);
    if (goldRollTicks >= kRollTicks) unschedule(engine::Handler<void(float)>(this, &PBase::onPlayAddGoldNumLabelAni));
}

// Score and gold keep separate sums, so their timers can run side by side. The score is written to
// the plain label and to the one with separators.
void PBase::addGameOverScoreOrGold(const std::string& name, int amount) {
    if (name == "gold") {
        resultGoldShown_ += amount;
        setResultText("gold", std::to_string(resultGoldShown_));
    } else if (name == "score") {
        resultScoreShown_ += amount;
        setResultText("score", std::to_string(resultScoreShown_));
        setResultText("score_show", formatNumberWithComma(std::to_string(resultScoreShown_), ","));
    }
}

// asset-sounds: timeup_star0 timeup_star1 timeup_star2 timeup_star3
void PBase::onPlayTimeOutAni() {
    FyxUtils::playEffect("getstar");
    if (timesUpSkeleton) timesUpSkeleton->playAnimation("animation", false, 0);
    // The count from 0 to 3 also picks the sound, and the laugh is left out when no star was
    // earned.
    const int stars = getStarNum();
    FyxUtils::playEffect("timeup_star" + std::to_string(stars));
    if (stars >= 1) FyxUtils::playEffect(FyxUtils::randomInt(2) == 0 ? "timeup_laugh1" : "timeup_laugh2");
    for (size_t i = 0; i < resultStars.size(); ++i) {
        // Held weakly because the dialog and its stars may be gone before the delay is over.
        engine::WeakRef<engine::Node> star(resultStars[i]);
        runFlow({engine::DelayTime::create(static_cast<float>(i) * kStarStep), call([this, star] {
                     if (engine::Node* s = star.get()) onPlayStarAniEach(s);
                 })});
    }
    // Leaves time for the stars, which start 0.5 s apart: three stars begin at 0, 0.5 and 1 s and
    // the ranking step follows at 2 s. Without stars it comes after 0.5 s.
    runFlow({engine::DelayTime::create(static_cast<float>(stars + 1) * kStarStep), call([this] { onSetRankGame(); })});
}

// The star was built hidden, so it is shown just before its animation plays once.
void PBase::onPlayStarAniEach(engine::Node* node) {
    auto* star = dynamic_cast<FyxSkeletonAnimation*>(node);
    if (!star) return;
    star->setVisible(true);
    star->playAnimation("aniIdle", false, 0);
    FyxUtils::playEffect("stareach");
}

void PBase::onClickTimesUp(engine::Node* node, engine::Touch*) {
    // Ignores taps outside the results state.
    if (state_ != PBaseState::Results) return;
    const int tag = userTagOf(node);
    if (tag == 1) {
        setPlayGameRealUmengInfo();
        unschedule(engine::Handler<void(float)>(this, &PBase::changeClockTimeLabel));
        if (YolModalDialog* dialog = timesUpDialog.get()) dialog->close(true);
        timesUpDialog = nullptr;
        // With both references cleared, a ranking answer still on its way is ignored.
        timesUpJson = nullptr;
        // Removed before leaving, so the notification no longer calls an object whose scene is
        // being left.
        engine::NotificationCenter::shared().removeObserver(this, "getScoreTopNotification");
        gotoBackSceneBefore();
    } else if (tag == 2) {
        restartGame();
    }
}

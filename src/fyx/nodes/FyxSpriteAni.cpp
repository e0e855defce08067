/*
 * Builds an animation from a numbered row of files and runs it as one tagged action. initAni has
 * to succeed first, since playAni(forever, ...) does nothing while animation_ is null. Both
 * playAni overloads go through stopAni, so at most one action started by them runs at a time.
 */
#include "fyx/nodes/FyxSpriteAni.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/textures/SpriteFrame.h"
#include "fyx/utils/FyxUtils.h"

FyxSpriteAni::FyxSpriteAni() = default;
FyxSpriteAni::~FyxSpriteAni() = default;

FyxSpriteAni* FyxSpriteAni::create(const std::string& fileName) {
    auto* s = new FyxSpriteAni();
    s->initWithFile(fileName);
    s->autorelease();
    return s;
}

void FyxSpriteAni::initAni(const std::string& prefix, int count, float delay, unsigned loops,
                           bool restoreOriginalFrame, int first, int digits) {
    // Drops the old animation before any file is read, so a failed rebuild leaves null and not the
    // previous frames.
    stopAllActions();
    animation_ = nullptr;
    std::vector<engine::SpriteFrame*> frames;
    for (const std::string& file : FyxUtils::createFileList(prefix, count, first, digits)) {
        // One frame of the whole picture per file; a missing file is logged by the engine.
        if (engine::SpriteFrame* frame = engine::SpriteFrame::createWithFile(file)) frames.push_back(frame);
    }
    if (frames.empty()) {
        engine::log(engine::LogLevel::Warning, "FyxUtils", "%s: %s", "initAni", ("no frames for " + prefix).c_str());
        return;
    }
    // Left-out files shorten the pass: 8 frames at 0.08 s take 0.64 s, 7 take 0.56 s.
    engine::Animation* animation = engine::createAnimationWithSpriteFrames(frames, delay, loops);
    animation->setRestoreOriginalFrame(restoreOriginalFrame);
    animation_ = animation;
}

void FyxSpriteAni::playAni(bool forever, bool restoreFirst, bool reverse) {
    stopAni(restoreFirst);
    if (!animation_) return;
    engine::ActionInterval* animate = engine::Animate::create(animation_.get());
    if (reverse) animate = static_cast<engine::Animate*>(animate)->reverse();
    engine::Action* action = animate;
    if (forever) action = engine::RepeatForever::create(animate);
    // The tag goes on the outermost action, the one the sprite runs and stopActionByTag can find.
    action->setTag(kAnimationTag);
    runAction(action);
}

void FyxSpriteAni::playAni(engine::Action* action, bool restoreFirst) {
    stopAni(restoreFirst);
    // A null action therefore just stops the current one.
    if (!action) return;
    action->setTag(kAnimationTag);
    runAction(action);
}

void FyxSpriteAni::stopAni(bool restore) {
    stopActionByTag(kAnimationTag);
    if (restore) restoreToOriginalFrame();
}

void FyxSpriteAni::restoreToOriginalFrame() {
    // A copy, because the initialisers assign to the very string getSpriteFileName refers to.
    const std::string name = getSpriteFileName();
    if (name.empty()) return;
    if (isFromFrameCache()) initWithSpriteFrameName(name);
    else initWithFile(name);
}

bool FyxSpriteAni::isAniPlaying() const { return getActionByTag(kAnimationTag) != nullptr; }

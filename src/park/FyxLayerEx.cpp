/*
 * Builds a layer with two looping skeletons that share one randomly picked skin, and lets the
 * owner choose which of them is visible. The skin is fixed once in initWithPath and applied by
 * addSkeleton, so both directions look like the same visitor.
 */
#include "park/FyxLayerEx.h"

#include "app/ScreenScale.h"
#include "fyx/skeleton/FyxSkeletonAnimation.h"
#include "fyx/utils/FyxUtils.h"

FyxLayerEx* FyxLayerEx::create(const std::string& path, int skins) {
    auto* layer = new FyxLayerEx();
    if (!layer->initWithPath(path, skins)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool FyxLayerEx::initWithPath(const std::string& path, int skins) {
    if (!FyxLayer::init()) return false;
    setContentSize(engine::Size(kWidth, kHeight));
    setScale(TO_SCALE_HEIGHT);
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // A kind with one skin (or a bad count) always wears skin "1".
    skin_ = std::to_string(FyxUtils::randomInt(skins) + 1);
    // Both calls read skin_, so the skin has to be picked before them. A path ending in "cat"
    // loads "cat1.json" with "cat1.atlas", then the same pair for "cat2".
    first_ = addSkeleton(path + "1");
    second_ = addSkeleton(path + "2");
    return true;
}

FyxSkeletonAnimation* FyxLayerEx::addSkeleton(const std::string& file) {
    FyxSkeletonAnimation* skeleton = FyxSkeletonAnimation::createWithFile(file + ".json", file + ".atlas");
    skeleton->setPosition(engine::Vec2(kWidth / 2.f, kHeight / 2.f));
    skeleton->playAnimation("animation", true);
    skeleton->setSlotsToSetupPose();
    // The skin's attachments only show once the slots are set up again with it.
    skeleton->setSkin(skin_);
    skeleton->setSlotsToSetupPose();
    addChild(skeleton, kSkeletonZOrder);
    return skeleton;
}

void FyxLayerEx::setSkeletonVisiible(bool first, bool second) {
    if (first_) first_->setVisible(first);
    if (second_) second_->setVisible(second);
}

void FyxLayerEx::setSkletonRotation(float) {
    // Flips relative to the current state, so a second call restores the first facing.
    for (FyxSkeletonAnimation* s : {first_, second_})
        if (s) s->setScaleX(-s->getScaleX());
}

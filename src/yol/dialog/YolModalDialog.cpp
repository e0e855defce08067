/*
 * Shows one content node as a pop-up over a mask that darkens the window, and takes it away again.
 * The content's enabled flag and the dialog's visibility together hold the state: enabled is
 * showing, visible but disabled is closing, and invisible is closed. Showing and closing each flip
 * that flag, restart the mask's timer and run the content's animation. The delayed hide and
 * removal are actions on the dialog itself, while the animations run on the content's nodes, so
 * each set is stopped separately.
 */
#include "yol/dialog/YolModalDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/LayerColor.h"
#include "fyx/nodes/FyxActionRemove.h"

using engine::Node;
using engine::Vec2;

YolModalDialog::YolModalDialog() = default;
YolModalDialog::~YolModalDialog() = default;

YolModalDialog* YolModalDialog::create(FyxBase* content) {
    auto* d = new YolModalDialog();
    if (!d->initWithContent(content)) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool YolModalDialog::initWithContent(FyxBase* content) {
    if (!content || !content->nodeInstance()) {
        engine::log(engine::LogLevel::Warning, "FyxUtils", "%s: %s", "YolModalDialog", "no content node");
        return false;
    }
    if (!FyxLayer::init()) return false;
    // Starts invisible, since a visible dialog with disabled content would count as closing.
    setVisible(false);

    // The dialog itself: a swallowing click target in front of everything. It ignores the
    // framework's one-drag-at-a-time rule, so a finger landing while another drags is still
    // kept from the scene behind.
    setClickAble(true);
    noClickMoveEffect();
    setSwallowsTouches(true);
    setNewTouchPriority(kDialogTouchPriority);
    setExclusiveTouch(false);

    mask_ = engine::LayerColor::create(engine::Color4B{0, 0, 0, 0});
    addChild(mask_);

    content_ = content;
    contentNode_ = content->nodeInstance();
    // The scale the content has on arrival is its resting size: the animations derive their scales
    // from it and showing ends on it.
    content->saveCurrentScale();
    content->setClickAble(true);
    content->noClickMoveEffect();
    content->setSwallowsTouches(true);
    content->setNewTouchPriority(kContentTouchPriority);
    // While this flag is on, show returns at once, so it has to start off.
    content->setEnabled(false, true);
    addChild(content->nodeInstance());
    return true;
}

// --- Showing and closing -----------------------------------------------------------------------

bool YolModalDialog::isShowing() const { return content_ && content_->isEnabled(); }

bool YolModalDialog::isClosing() const { return isVisible() && !isShowing(); }

void YolModalDialog::show(YolModalDialogAnimationType type) { show(static_cast<int>(type)); }

void YolModalDialog::show(int type) {
    if (!content_) return;
    if (isShowing()) return;
    // Closing: the hide and the removal still pending from close are called off, so the pop-up
    // the caller asked for really appears.
    if (isVisible()) stopAllActions();

    // Kept so that close plays the counterpart of the animation that opened the dialog.
    animationType_ = type;
    content_->nodeInstance()->setVisible(false);
    content_->setEnabled(true, true);
    setVisible(true);

    // Measured at each show, so the mask still fits if the dialog was moved or scaled in between.
    coverWindowWithMask();
    stopMaskTimers();
    // The fade goes on from the mask's present opacity: reopened while closing at 60, it climbs
    // from 60 without a jump.
    maskOpacity_ = static_cast<float>(mask_->getOpacity());
    schedule(engine::Handler<void(float)>(this, &YolModalDialog::fadeInMask), kMaskTick);

    doShowAnimation(type);
}

void YolModalDialog::close(bool remove) {
    // A second close ends here, and its remove flag is not looked at.
    if (!content_ || !content_->isEnabled()) return;
    content_->setEnabled(false, true);

    stopAllActions();
    // The hide and the removal are separate sequences side by side, so both delays count from this
    // call.
    runAction(engine::Sequence::create({engine::DelayTime::create(kHideDelay), engine::Hide::create()}));
    if (remove) {
        runAction(engine::Sequence::create({engine::DelayTime::create(kRemoveDelay),
                                            engine::CallFunc::create(this, &YolModalDialog::removeAfterClose)}));
    }

    stopMaskTimers();
    maskOpacity_ = static_cast<float>(mask_->getOpacity());
    schedule(engine::Handler<void(float)>(this, &YolModalDialog::fadeOutMask), kMaskTick);

    doCloseAnimation(animationType_);
}

void YolModalDialog::removeAfterClose() {
    engine::Ref<Node> keep(this);  // the handler may drop the owner's last reference
    if (onRemoved_) onRemoved_(this);
    runAction(FyxActionRemove::create());
}

// --- Content animations -----------------------------------------------------------------------

void YolModalDialog::doShowAnimation(int type) {
    Node* node = content_->nodeInstance();
    // Has to come first when reopening: the Hide that ends a closing animation would otherwise
    // make the content vanish again.
    node->stopAllActions();
    // A grow-type closing faded the content out; it shows again as it was.
    restoreContentOpacity();
    // The saved scale is used because the current one may be anywhere within an interrupted
    // animation.
    const float sx = content_->getSavedScaleX();
    const float sy = content_->getSavedScaleY();
    node->setScale(sx * 0.5f, sy * 0.5f);
    if (type == YolModalDialogAnimationTypeGrow) {
        node->runAction(engine::Sequence::create(
            {engine::Show::create(), engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, sx, sy))}));
    } else if (type == YolModalDialogAnimationTypePop) {
        // With a saved scale of 0.6 the content goes from 0.3 to 0.72, then 0.48, and rests at 0.6
        // after 0.4 s.
        node->runAction(engine::Sequence::create({engine::Show::create(),
                                                  engine::ScaleTo::create(0.2f, sx * 1.2f, sy * 1.2f),
                                                  engine::ScaleTo::create(0.1f, sx * 0.8f, sy * 0.8f),
                                                  engine::ScaleTo::create(0.1f, sx, sy)}));
    }
}

void YolModalDialog::doCloseAnimation(int type) {
    Node* node = content_->nodeInstance();
    node->stopAllActions();
    const float sx = content_->getSavedScaleX();
    const float sy = content_->getSavedScaleY();
    if (type == YolModalDialogAnimationTypeGrow) {
        // Started after stopAllActions above, which would otherwise stop the content node's own
        // fade.
        fadeOutContent(0.5f);
        node->runAction(engine::Sequence::create(
            {engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 0.5f)), engine::Hide::create()}));
    } else if (type == YolModalDialogAnimationTypePop) {
        node->runAction(engine::Sequence::create({engine::ScaleTo::create(0.2f, sx * 1.3f, sy * 1.3f),
                                                  engine::ScaleTo::create(0.2f, sx * 0.1f, sy * 0.1f),
                                                  engine::Hide::create()}));
    }
}

void YolModalDialog::fadeOutContent(float duration) {
    // Puts back earlier values first, so that a half-faded opacity is never recorded as the
    // original.
    restoreContentOpacity();
    std::vector<Node*> stack{content_->nodeInstance()};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // Weak, because a child may be destroyed before the dialog shows again; restoring then
        // skips it.
        savedOpacities_.push_back({engine::WeakRef<Node>(n), n->getOpacity()});
        engine::FadeOut* fade = engine::FadeOut::create(duration);
        fade->setTag(kContentFadeTag);
        n->runAction(fade);
        for (Node* child : n->getChildren()) stack.push_back(child);
    }
}

void YolModalDialog::restoreContentOpacity() {
    for (const SavedOpacity& s : savedOpacities_) {
        if (Node* n = s.node.get()) {
            // The tag stops just the fade and leaves a child's other actions running. An
            // unfinished fade would overwrite the opacity set next.
            n->stopActionByTag(kContentFadeTag);
            n->setOpacity(s.opacity);
        }
    }
    savedOpacities_.clear();
}

// --- Mask ---------------------------------------------------------------------------------------

void YolModalDialog::coverWindowWithMask() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The window's corners in the dialog's space (the mask's parent space; the mask is a layer,
    // so its position is its bottom-left corner).
    const Vec2 a = convertToNodeSpace(Vec2(0.f, 0.f));
    const Vec2 b = convertToNodeSpace(Vec2(win.width, win.height));
    // The smaller coordinates and absolute differences also suit a mirrored dialog: corners (100,
    // 0) and (-100, 200) give position (-100, 0) and size 200 x 200.
    mask_->setPosition(Vec2(std::min(a.x, b.x), std::min(a.y, b.y)));
    mask_->setContentSize(engine::Size(std::fabs(b.x - a.x), std::fabs(b.y - a.y)));
}

void YolModalDialog::fadeInMask(float dt) {
    // Summed as a float so that fractions survive: three steps of 2.4 make 7.2, shown as 7, where
    // rounding each step would give 6.
    maskOpacity_ += kMaskSpeed * dt;
    if (maskOpacity_ >= kMaskOpacity - 1e-3f) {
        maskOpacity_ = kMaskOpacity;
        unschedule(engine::Handler<void(float)>(this, &YolModalDialog::fadeInMask));
    }
    mask_->setOpacity(static_cast<uint8_t>(std::lround(maskOpacity_)));
}

void YolModalDialog::fadeOutMask(float dt) {
    maskOpacity_ -= kMaskSpeed * dt;
    // Also catches a step that overshoots below zero, before the conversion to an unsigned byte.
    if (maskOpacity_ <= 1e-3f) {
        maskOpacity_ = 0.f;
        unschedule(engine::Handler<void(float)>(this, &YolModalDialog::fadeOutMask));
    }
    mask_->setOpacity(static_cast<uint8_t>(std::lround(maskOpacity_)));
}

// Stops both directions, since a fade-in and a fade-out running together would pull the same
// opacity both ways.
void YolModalDialog::stopMaskTimers() {
    unschedule(engine::Handler<void(float)>(this, &YolModalDialog::fadeInMask));
    unschedule(engine::Handler<void(float)>(this, &YolModalDialog::fadeOutMask));
}

// --- Touch --------------------------------------------------------------------------------------

bool YolModalDialog::containsTouchLocation(engine::Touch* touch) {
    // Inverted on purpose: the dialog claims every point outside the content and leaves those
    // inside to the content's own touch handling.
    return !(content_ && content_->containsTouchLocation(touch));
}

bool YolModalDialog::touchBegan(engine::Touch* touch) {
    // Without the visibility check a hidden dialog would still claim touches nearly everywhere.
    // During closing it stays visible, so it keeps taking them until the hide runs.
    if (!isVisible() || !isEnabled()) return false;
    return FyxLayer::touchBegan(touch);
}

/*
 * Keeps a canvas-sized node's touch and key registrations in step with its life in the running
 * scene. The setters record what is wanted; while the layer runs they also update the dispatcher
 * at once, otherwise onEnter applies the stored settings. onExit takes the registrations back but
 * leaves the flags set, so a layer that enters again is registered again.
 */
#include "engine/nodes/Layer.h"

#include "engine/director/Director.h"
#include "engine/touch/KeypadDispatcher.h"
#include "engine/touch/TouchDispatcher.h"

namespace engine {

Layer* Layer::create() {
    auto* l = new Layer();
    l->autorelease();
    return l;
}

Layer::Layer() {
    // The position places the bottom-left corner, while the centre anchor set next still serves as
    // the pivot for scaling and rotation.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
}

Layer::~Layer() {
    // Normally done in onExit; kept here so a layer can never leave a dangling registration.
    if (Director* d = Director::getInstanceIfAlive()) {
        d->getTouchDispatcher()->removeDelegate(static_cast<TargetedTouchDelegate*>(this));
        d->getTouchDispatcher()->removeDelegate(static_cast<StandardTouchDelegate*>(this));
        d->getKeypadDispatcher()->removeDelegate(this);
    }
}

void Layer::registerWithTouchDispatcher() {
    TouchDispatcher* td = Director::getInstance()->getTouchDispatcher();
    if (touchMode_ == TouchMode::AllAtOnce) td->addStandardDelegate(this, touchPriority_);
    else td->addTargetedDelegate(this, touchPriority_, swallows_);
}

void Layer::unregisterFromTouchDispatcher() {
    TouchDispatcher* td = Director::getInstance()->getTouchDispatcher();
    // Both delegate kinds are removed whatever touchMode_ says, because setTouchMode changes the
    // mode before it calls this. The casts pick which of the two touch bases is meant.
    td->removeDelegate(static_cast<TargetedTouchDelegate*>(this));
    td->removeDelegate(static_cast<StandardTouchDelegate*>(this));
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled) registerWithTouchDispatcher();
    else unregisterFromTouchDispatcher();
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ == mode) return;
    touchMode_ = mode;
    if (touchEnabled_ && isRunning()) {
        // touchMode_ already holds the new mode here, so the old registration must go first or the
        // layer would stay listed under both kinds.
        unregisterFromTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::setTouchPriority(int priority) {
    // Stored even when nothing is registered; registerWithTouchDispatcher passes it on later.
    touchPriority_ = priority;
    if (!touchEnabled_ || !isRunning()) return;
    TouchDispatcher* td = Director::getInstance()->getTouchDispatcher();
    if (touchMode_ == TouchMode::AllAtOnce) td->setPriority(static_cast<StandardTouchDelegate*>(this), priority);
    else td->setPriority(static_cast<TargetedTouchDelegate*>(this), priority);
}

void Layer::setSwallowsTouches(bool swallows) {
    swallows_ = swallows;
    // Only a targeted registration carries a swallow flag. In AllAtOnce mode the value just waits
    // for a switch to OneByOne.
    if (touchEnabled_ && isRunning() && touchMode_ == TouchMode::OneByOne)
        Director::getInstance()->getTouchDispatcher()->setSwallowsTouches(this, swallows);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    KeypadDispatcher* kd = Director::getInstance()->getKeypadDispatcher();
    if (enabled) kd->addDelegate(this);
    else kd->removeDelegate(this);
}

void Layer::onEnter() {
    Node::onEnter();
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
}

void Layer::onExit() {
    if (touchEnabled_) unregisterFromTouchDispatcher();
    if (keypadEnabled_) Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
    Node::onExit();
}

}  // namespace engine

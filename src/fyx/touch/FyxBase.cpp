/*
 * Gives a scene node its touch behaviour: clicks, double clicks, dragging, two-finger scaling and
 * turning, a press look and a selected state. While the node is in a running scene it is
 * registered with the touch dispatcher, and each finger it claims passes from touchBegan through
 * touchMoved to finishTouch, where the click, move-ended and touch-ended events go out. The
 * touches* methods handle a second finger and measure it against the location touchMoved stored
 * last, so the first finger has to be tracked before they do anything. Two statics are shared by
 * all instances: the id of the touch that owns exclusive dragging and the selected member of the
 * toggle group. Handlers run in the middle of these steps and may change the node, which is why
 * flags are read again after calls and the node is held by a reference.
 */
#include "fyx/touch/FyxBase.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/touch/Touch.h"
#include "engine/touch/TouchDispatcher.h"
#include "fyx/nodes/FyxActionRemove.h"
#include "fyx/utils/FyxUtils.h"

using engine::Node;
using engine::Rect;
using engine::Touch;
using engine::Vec2;

// Holds -1 while no touch is claimed. The node that claimed the touch gives it back in finishTouch
// or resetVariable; if it stayed set, nodes with exclusiveTouch_ would refuse other fingers.
int FyxBase::globalMovingTouchId_ = -1;
// A plain pointer that owns nothing. As it is static there is one toggle group for the whole
// program, not one per parent node.
FyxBase* FyxBase::toggleSelectedObj_ = nullptr;

namespace {
/// Corner marks sit above everything else the node draws.
constexpr int kCornerMarkZ = 0x7FFF;
constexpr const char* kCornerMarkFile = "base/frameleft.png";
}  // namespace

FyxBase::FyxBase() = default;

FyxBase::~FyxBase() {
    // Without this the next selection in the group would call setIsSelected(false) on a destroyed
    // object.
    if (toggleSelectedObj_ == this) toggleSelectedObj_ = nullptr;
    // The dispatcher does not own its handlers: never leave it pointing at a dead node.
    unregisterTouchDelegates();
}

// --- Identity ----------------------------------------------------------------------------------

FyxBase* FyxBase::convertToFyxBase(Node* node) { return dynamic_cast<FyxBase*>(node); }

// The dynamic_cast yields null both for a null node and for a node that is not a FyxBase, so both
// answer kFyxTypeNone.
int FyxBase::nodeFyxInstanceType(Node* node) {
    FyxBase* b = convertToFyxBase(node);
    return b ? b->getFyxInstanceType() : kFyxTypeNone;
}

// --- Handlers ----------------------------------------------------------------------------------

void FyxBase::setOnClick(const FyxTouchHandler& handler) {
    onClick_ = handler;
    // Setting a handler also switches the ability on. An empty handler leaves the switch as it
    // was, so clearing the handler does not stop the node from claiming touches; that takes
    // setClickAble(false).
    if (handler.hasTarget() || handler) setClickAble(true);
}

void FyxBase::setOnDblClick(const FyxTouchHandler& handler) {
    onDblClick_ = handler;
    // Double clicks are recognised inside the click branch of finishTouch, so they need clickAble_
    // as well.
    if (handler.hasTarget() || handler) setClickAble(true);
}

void FyxBase::setOnMoving(const FyxEventHandler& handler) {
    onMoving_ = handler;
    // The moving event is sent from the part of touchMoved that requires moveAble_, so the handler
    // would stay silent without this switch.
    if (handler.hasTarget() || handler) setMoveAble(true);
}

void FyxBase::setOnMoveEnded(const FyxEventHandler& handler) {
    onMoveEnded_ = handler;
    if (handler.hasTarget() || handler) setMoveAble(true);
}

// --- Events ------------------------------------------------------------------------------------

void FyxBase::doEventTouchAble(Node* node, Touch* touch) { onTouchAble_(node, touch); }
void FyxBase::doEventClick(Node* node, Touch* touch) { onClick_(node, touch); }
void FyxBase::doEventDblClick(Node* node, Touch* touch) { onDblClick_(node, touch); }
// With no handler the answer is yes. A no makes touchMoved skip the whole drag step, including the
// turn tracking.
bool FyxBase::doEventBeforeMoving(Node* node, Touch* touch) { return onBeforeMoving_ ? onBeforeMoving_(node, touch) : true; }
// The handler may refuse the step or rewrite e->x and e->y; touchMoved places the node at whatever
// the event holds afterwards.
bool FyxBase::doEventWillMoveTo(Node* node, FyxTouchEvent* e) { return onWillMoveTo_ ? onWillMoveTo_(node, e) : true; }
void FyxBase::doEventMoving(Node* node, FyxTouchEvent* e) { onMoving_(node, e); }
void FyxBase::doEventMoveEnded(Node* node, FyxTouchEvent* e) { onMoveEnded_(node, e); }
void FyxBase::doEventSelected(Node* node) { onSelected_(node); }
void FyxBase::doEventTouchEnded(Node* node, FyxTouchEvent* e) { onTouchEnded_(node, e); }
void FyxBase::doEventTouchCancelled(Node* node, FyxTouchEvent* e) { onTouchCancelled_(node, e); }

void FyxBase::doOnEnter() {}

// Drops a touch in progress when the node leaves the scene. No ended or cancelled event is sent
// for it.
void FyxBase::doOnExit() {
    if (autoRegister_) resetVariable();
}

// --- Registration ------------------------------------------------------------------------------

void FyxBase::registerTouchDelegates() {
    engine::TouchDispatcher* td = engine::Director::getInstance()->getTouchDispatcher();
    if (needsTargetedDelegate()) {
        // The casts select the base the dispatcher knows this object by. The two base pointers can
        // differ in address, so removal and priority changes have to use the same casts, and the
        // two flags remember which registrations exist.
        td->addTargetedDelegate(static_cast<engine::TargetedTouchDelegate*>(this), touchPriority_, swallowsTouches_);
        targetedRegistered_ = true;
    }
    if (needsStandardDelegate()) {
        td->addStandardDelegate(static_cast<engine::StandardTouchDelegate*>(this), touchPriority_);
        standardRegistered_ = true;
    }
}

void FyxBase::unregisterTouchDelegates() {
    // A node can be destroyed after the director is gone, so this must not create a new one. The
    // flags and the touch state are cleared in either case.
    if (engine::Director* d = engine::Director::getInstanceIfAlive()) {
        engine::TouchDispatcher* td = d->getTouchDispatcher();
        if (targetedRegistered_) td->removeDelegate(static_cast<engine::TargetedTouchDelegate*>(this));
        if (standardRegistered_) td->removeDelegate(static_cast<engine::StandardTouchDelegate*>(this));
    }
    targetedRegistered_ = standardRegistered_ = false;
    // The dispatcher forgets our claims without a cancel, so forget them here too.
    resetVariable();
}

// doOnEnter comes first, so switches that it sets are already in place when the node is
// registered.
void FyxBase::enterRunningScene() {
    doOnEnter();
    if (autoRegister_) addTouchDelegate();
}

void FyxBase::exitRunningScene() {
    doOnExit();
    if (autoRegister_ && isTouchDelegateRegistered()) unregisterTouchDelegates();
}

// Adds a registration that has become necessary but does not take one away: after
// setClickAble(false) the node may stay registered, and touchBegan turns the touches down. Before
// the node is running nothing happens here, as enterRunningScene registers it later.
void FyxBase::refreshTouchRegistration() {
    if (!autoRegister_) return;
    Node* node = nodeInstance();
    if (!node || !node->isRunning()) return;
    if ((needsTargetedDelegate() && !targetedRegistered_) || (needsStandardDelegate() && !standardRegistered_))
        addTouchDelegate();
}

void FyxBase::setClickAble(bool clickAble) {
    clickAble_ = clickAble;
    refreshTouchRegistration();
}

void FyxBase::setMoveAble(bool moveAble) {
    moveAble_ = moveAble;
    refreshTouchRegistration();
}

void FyxBase::setScaleAble(bool v) {
    scaleAble_ = v;
    refreshTouchRegistration();
}

void FyxBase::setRotateAble(bool v) {
    rotateAble_ = v;
    refreshTouchRegistration();
}

void FyxBase::setNewTouchPriority(int priority) {
    // Stored even while unregistered, because registerTouchDelegates passes it on the next time;
    // existing registrations are updated at once.
    touchPriority_ = priority;
    engine::Director* d = engine::Director::getInstanceIfAlive();
    if (!d) return;
    if (targetedRegistered_)
        d->getTouchDispatcher()->setPriority(static_cast<engine::TargetedTouchDelegate*>(this), priority);
    if (standardRegistered_)
        d->getTouchDispatcher()->setPriority(static_cast<engine::StandardTouchDelegate*>(this), priority);
}

void FyxBase::setSwallowsTouches(bool swallows) {
    swallowsTouches_ = swallows;
    if (targetedRegistered_) {
        if (engine::Director* d = engine::Director::getInstanceIfAlive())
            d->getTouchDispatcher()->setSwallowsTouches(static_cast<engine::TargetedTouchDelegate*>(this), swallows);
    }
    // Swallowing alone can make a node claim touches (the blocker case in touchBegan), so changing
    // it may call for a registration that clicking and moving did not.
    refreshTouchRegistration();
}

// The second argument has no effect here. A finger already down stays tracked, but finishTouch
// reads enabled_ again, so disabling the node during a press suppresses its click.
void FyxBase::setEnabled(bool enabled, bool) { enabled_ = enabled; }

// --- Properties --------------------------------------------------------------------------------

void FyxBase::setCustomizeTouchRect(const Rect& rect, bool inNodeSpace) {
    // A rect in node space follows the node as it moves, scales or turns. One given in world space
    // stays where it is.
    customTouchRect_ = rect;
    customTouchRectInNode_ = inNodeSpace;
    hasCustomTouchRect_ = true;
}

void FyxBase::cancelCustomizeTouchRect() {
    customTouchRect_ = Rect();
    hasCustomTouchRect_ = false;
}

void FyxBase::setSelectedSpriteSuffix(const std::string& suffix, const std::string& name, bool async) {
    if (suffix == "|" && normalFileName_.empty()) {
        // The whole-file form needs a picture to go back to; without one the press would stick.
        if (Node* node = nodeInstance())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) normalFileName_ = sprite->getFileName();
    }
    // Nothing is loaded yet; the picture changes at the next setEffect. A non-empty suffix also
    // counts as a press effect for a click-able or move-able node, even with clickEffect_ and
    // moveEffect_ off.
    selectedSuffix_ = suffix;
    selectedName_ = name;
    selectedAsync_ = async;
}

void FyxBase::setDisabledSpriteSuffix(const std::string& suffix, const std::string& name) {
    // A name captured earlier is kept, so the picture to go back to is not replaced by one that is
    // showing just now.
    if (suffix == "|" && normalFileName_.empty()) {
        if (Node* node = nodeInstance())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) normalFileName_ = sprite->getFileName();
    }
    disabledSuffix_ = suffix;
    disabledName_ = name;
}

FyxBase* FyxBase::getToggleSelectedObj() { return toggleSelectedObj_; }
int FyxBase::getGlobalMovingTouchId() { return globalMovingTouchId_; }

// --- Hit test and coordinates ------------------------------------------------------------------

bool FyxBase::containsTouchLocation(Touch* touch) {
    Node* node = nodeInstance();
    if (!node || !touch) return false;
    const Vec2 world = touch->getLocation();
    if (hasCustomTouchRect_) {
        // The custom rect replaces the content rect altogether; it may be larger or smaller than
        // the node or lie beside it.
        const Vec2 p = customTouchRectInNode_ ? node->convertToNodeSpace(world) : world;
        return customTouchRect_.containsPoint(p);
    }
    // Converting the finger into node space undoes the node's scale and rotation, so the
    // untransformed content rect is the right one to compare with.
    return getContentRectNotTransform().containsPoint(node->convertToNodeSpace(world));
}

Vec2 FyxBase::toParentSpace(Vec2 world) {
    Node* node = nodeInstance();
    Node* parent = node ? node->getParent() : nullptr;
    // Without a parent there is no space to convert into. The last known location is returned, so
    // the parent-space offset stays as it was, for example after a handler took the node out of
    // the tree in mid-drag.
    return parent ? parent->convertToNodeSpace(world) : previousParent_;
}

// Fills in the differences but leaves e.x and e.y to the caller. It has to run before
// previousWorld_ advances, or the step would be zero. With a start at x 100, the last move at 130
// and the finger now at 135, worldOffsetX is 35 and stepX is 5.
void FyxBase::fillEvent(FyxTouchEvent& e, Touch* touch, Vec2 world, Vec2 parent) {
    e.offsetX = parent.x - startParent_.x;
    e.offsetY = parent.y - startParent_.y;
    e.worldOffsetX = world.x - startWorld_.x;
    e.worldOffsetY = world.y - startWorld_.y;
    e.maxWorldOffsetX = maxWorldOffset_.x;
    e.maxWorldOffsetY = maxWorldOffset_.y;
    e.stepX = world.x - previousWorld_.x;
    e.stepY = world.y - previousWorld_.y;
    e.turnOffsetX = world.x - turnWorld_.x;
    e.turnOffsetY = world.y - turnWorld_.y;
    // Monotonic, and never 0: handlers divide by it to throw content.
    e.elapsedMs = std::max<int64_t>(1, FyxUtils::millisecond() - startTime_);
    e.touch = touch;
    e.reserved = 0;
}

// Here x and y are the finger's location in parent space, whereas in a drag step that moves the
// node they are the node's proposed position. A null touch gives a default event.
FyxTouchEvent FyxBase::newTouchEndedEvent(Touch* touch) {
    FyxTouchEvent e;
    if (!touch) return e;
    const Vec2 world = touch->getLocation();
    const Vec2 parent = toParentSpace(world);
    fillEvent(e, touch, world, parent);
    e.x = parent.x;
    e.y = parent.y;
    return e;
}

bool FyxBase::hasClickPressEffect() const { return clickAble_ && (clickEffect_ || !selectedSuffix_.empty()); }

// Decides both in touchBegan and in finishTouch whether the look changes. touchMoved asks the
// click half alone, because a node that can be dragged keeps its press look while it moves.
bool FyxBase::hasPressEffect() const {
    return hasClickPressEffect() || (moveAble_ && (moveEffect_ || !selectedSuffix_.empty()));
}

// --- One finger --------------------------------------------------------------------------------

bool FyxBase::touchBegan(Touch* touch) {
    Node* node = nodeInstance();
    if (!node || !touch) return false;
    // A swallowing node that is neither click-able nor move-able still blocks what lies behind.
    const bool blocker = swallowsTouches_ && !clickAble_ && !moveAble_;
    if (!(moveAble_ || clickAble_ || blocker) || !enabled_) return false;
    if (!invisibleTouchAble_ && !node->isVisibleInTree()) return false;
    // Another finger is refused while one is held, but the same finger is let through: with touch
    // 3 held, touch 5 fails here and touch 3 may be claimed by a second node as well.
    if (exclusiveTouch_ && globalMovingTouchId_ != -1 && globalMovingTouchId_ != touch->getId()) return false;
    // One finger is tracked at a time. A second finger on the node is turned down here and takes
    // part through touchesBegan instead.
    if (touching_ || gestureInProgress_) return false;
    if (!containsTouchLocation(touch)) return false;

    engine::Ref<Node> keep(node);  // a handler may remove the node from the tree
    touchId_ = touch->getId();
    // The first claimant owns the class-wide mark; a node that ignores exclusivity must not
    // take it from the node that is being dragged.
    if (globalMovingTouchId_ == -1) globalMovingTouchId_ = touchId_;
    touching_ = true;
    startPosition_ = node->getPosition();
    const Vec2 world = touch->getLocation();
    if (Node* parent = node->getParent()) previousParent_ = parent->convertToNodeSpace(world);
    else previousParent_ = world;
    startParent_ = previousParent_;
    // Start, previous and turn point begin at the same place, so the first event measures its
    // offsets from the touch-down location.
    startWorld_ = previousWorld_ = turnWorld_ = world;
    maxWorldOffset_ = Vec2();
    startTime_ = FyxUtils::millisecond();
    previousDistance_ = previousAngle_ = 0.0;
    hasPreviousDistance_ = hasPreviousAngle_ = false;
    directionX_ = directionY_ = 0;
    firstMove_ = true;

    if (hasPressEffect()) setEffect(true);
    maybeClick_ = true;
    // Called last, when the tracking state is complete. If the handler resets the touch, the
    // answer is still true, and later moves are ignored because touching_ is false.
    doEventTouchAble(node, touch);
    return true;
}

void FyxBase::touchMoved(Touch* touch) {
    Node* node = nodeInstance();
    if (!node || !touch || !touching_ || touch->getId() != touchId_) return;
    engine::Ref<Node> keep(node);
    const Vec2 world = touch->getLocation();
    const Vec2 parent = toParentSpace(world);

    // While two fingers are at work the drag stands still, yet the previous locations at the end
    // of the method go on advancing, because applyTwoFingerStep takes the first finger's place
    // from them.
    if (!gestureInProgress_) {
        const Vec2 fromStart = world - startWorld_;
        // The maximum does not shrink when the finger returns, so handlers can tell a long
        // excursion from a tap by it, unlike maybeClick_.
        maxWorldOffset_.x = std::max(maxWorldOffset_.x, std::fabs(fromStart.x));
        maxWorldOffset_.y = std::max(maxWorldOffset_.y, std::fabs(fromStart.y));
        // Recomputed on every move: a finger that wanders off and comes back still clicks.
        maybeClick_ = !gestureHappened_ && std::fabs(fromStart.x) < kClickSlop && std::fabs(fromStart.y) < kClickSlop;

        // The handler is asked even on a node that cannot move, and moveAble_ is read after it, so
        // the handler can switch dragging on or off for this very step.
        if (doEventBeforeMoving(node, touch) && moveAble_) {
            FyxTouchEvent e;
            fillEvent(e, touch, world, parent);
            // Turn tracking: a long step sets its axis' direction; a change of direction after
            // the first move makes the location before this step the turn point.
            const Vec2 step = world - previousWorld_;
            const int oldX = directionX_, oldY = directionY_;
            if (step.x > kTurnStep) directionX_ = 1;
            else if (step.x < -kTurnStep) directionX_ = -1;
            if (step.y > kTurnStep) directionY_ = 1;
            else if (step.y < -kTurnStep) directionY_ = -1;
            // The event was filled before this, so a new turn point shows in the offsets from the
            // next event on. The first move is exempt because its direction goes from 0 to a
            // value, which is a start and not a turn.
            if (!firstMove_ && (oldX != directionX_ || oldY != directionY_)) turnWorld_ = previousWorld_;
            firstMove_ = false;

            bool moved = true;
            if (moveAbleX_ || moveAbleY_) {
                Vec2 proposal = node->getPosition();
                const Vec2 base = relativeMove_ ? node->getPosition() : startPosition_;
                // Relative moves add the last step to where the node is now; absolute moves add
                // the whole distance to where it was at touch-down. With the node at x 10 and the
                // finger going 100, 120, 125, the last absolute proposal is 35, while the relative
                // one is the current x plus 5. So a relative node held at its limit turns back as
                // soon as the finger does.
                const Vec2 delta = relativeMove_ ? parent - previousParent_ : parent - startParent_;
                if (moveAbleX_) proposal.x = base.x + delta.x;
                if (moveAbleY_) proposal.y = base.y + delta.y;
                // Limits apply as soon as one side of the rect is not zero, and then to both axes:
                // a rect 200 wide and 0 high holds y at minY, even when moveAbleY_ is off.
                if (moveAbleRect_.size.width != 0.f || moveAbleRect_.size.height != 0.f) {
                    proposal.x = std::min(std::max(proposal.x, moveAbleRect_.minX()), moveAbleRect_.maxX());
                    proposal.y = std::min(std::max(proposal.y, moveAbleRect_.minY()), moveAbleRect_.maxY());
                }
                e.x = proposal.x;
                e.y = proposal.y;
                // moveAble_ is checked again because the handler may have switched it off. Values
                // the handler writes into the event are not limited to moveAbleRect_ again. A
                // refused step sends no moving event either.
                if (!doEventWillMoveTo(node, &e) || !moveAble_) moved = false;
                else node->setPosition(Vec2(e.x, e.y));
            } else {
                // With both axes off the node stays put, but the moving event still goes out and
                // carries the finger's location, so a handler can do its own dragging.
                e.x = parent.x;
                e.y = parent.y;
            }
            if (moved) doEventMoving(node, &e);
        }
        // A pure button lets go of its press look as soon as the finger has left the click area.
        if (touching_ && clickAble_ && !moveAble_ && hasClickPressEffect() && !maybeClick_) setEffect(selected_);
    }
    previousParent_ = parent;
    previousWorld_ = world;
}

void FyxBase::touchEnded(Touch* touch) {
    if (!touch || !touching_ || touch->getId() != touchId_) return;
    finishTouch(touch, false);
}

// Listeners get the cancelled event first and then, through finishTouch, the touch-ended event
// too, with a move-ended event before it on a move-able node. A click is ruled out.
void FyxBase::touchCancelled(Touch* touch) {
    if (!touch || !touching_ || touch->getId() != touchId_) return;
    Node* node = nodeInstance();
    if (!node) return;
    engine::Ref<Node> keep(node);
    engine::log(engine::LogLevel::Debug, "FyxUtils", "%s: %s", "touchCancelled", "touch cancelled");
    FyxTouchEvent e = newTouchEndedEvent(touch);
    doEventTouchCancelled(node, &e);
    if (!touching_ || touch->getId() != touchId_) return;  // the handler reset the touch
    finishTouch(touch, true);
}

void FyxBase::finishTouch(Touch* touch, bool cancelled) {
    Node* node = nodeInstance();
    if (!node) return;
    engine::Ref<Node> keep(node);
    // Goes back to the selected state and not simply to off, so that a node that is selected keeps
    // its look after the finger lifts.
    if (hasPressEffect()) setEffect(selected_);
    // The system took the touch away (a call, the app leaving): the finger never lifted, so
    // nothing may be bought or opened by it.
    if (cancelled) maybeClick_ = false;

    if (clickAble_ && maybeClick_ && !gestureHappened_ && enabled_) {
        // Toggled before the click event, so the click handler already sees the new state.
        if (toggleSelect_) setIsSelected(!selected_);
        const int64_t now = FyxUtils::millisecond();
        // Without a double-click handler every quick click stays a plain one. The first click of a
        // pair has already been reported as a click. The time is renewed on a double click too, so
        // a third click within kDoubleClickMs of the second counts as double again.
        const bool dbl = hasLastClick_ && now - lastClickTime_ <= kDoubleClickMs && static_cast<bool>(onDblClick_);
        lastClickTime_ = now;
        hasLastClick_ = true;
        if (dbl) doEventDblClick(node, touch);
        else doEventClick(node, touch);
    }

    FyxTouchEvent e = newTouchEndedEvent(touch);
    // On a node that both clicks and moves, a touch ends as a click or as a move, not as both. A
    // node that only moves gets this event even when the finger hardly moved.
    if (moveAble_ && (!maybeClick_ || !clickAble_)) {
        if (toggleSelect_) setIsSelected(true);
        doEventMoveEnded(node, &e);
    }

    // Released after the click and move-ended handlers, which still find the touch held, and
    // before the touch-ended handler, which finds the node free for a new one.
    if (globalMovingTouchId_ == touchId_) globalMovingTouchId_ = -1;
    touchId_ = -1;
    touching_ = false;
    gestureInProgress_ = gestureHappened_ = false;
    doEventTouchEnded(node, &e);
}

// --- Two fingers -------------------------------------------------------------------------------

void FyxBase::touchesBegan(const std::vector<Touch*>& touches) {
    // A gesture needs the first finger to be on this node already; the second may be anywhere, as
    // its location is not tested.
    if (!touching_ || !(scaleAble_ || rotateAble_)) return;
    for (Touch* t : touches) {
        if (t && t->getId() != touchId_) {
            // gestureInProgress_ ends when a finger lifts, but gestureHappened_ stays set until
            // the touch is over, so letting go after a pinch is not taken for a click.
            gestureInProgress_ = gestureHappened_ = true;
            maybeClick_ = false;
            return;
        }
    }
}

void FyxBase::touchesMoved(const std::vector<Touch*>& touches) {
    if (!touching_ || !gestureInProgress_ || !(scaleAble_ || rotateAble_)) return;
    for (Touch* t : touches) {
        if (t && t->getId() != touchId_) {
            applyTwoFingerStep(t);
            return;  // only the first other finger counts
        }
    }
}

// Works on the change since the previous step, so the first step of a gesture just records
// distance and angle and leaves the node as it is.
void FyxBase::applyTwoFingerStep(Touch* second) {
    Node* node = nodeInstance();
    if (!node) return;
    // The tracked finger's location as its own move left it in this event.
    const Vec2 first = previousWorld_;
    const Vec2 other = second->getLocation();
    const double dx = static_cast<double>(other.x) - first.x;
    const double dy = static_cast<double>(other.y) - first.y;
    const double distance = std::sqrt(dx * dx + dy * dy);

    if (scaleAble_ && hasPreviousDistance_) {
        double width = engine::Director::getInstance()->getWinSize().width;
        // Written as a negated comparison so that a width that is not a number is caught along
        // with zero, before it is divided by.
        if (!(width > 0.0)) width = 1024.0;
        // The change in distance is measured against half the window width: with a width of 1000,
        // fingers going from 200 to 250 apart give 1 + 2 * 50 / 1000 = 1.1.
        const double factor = 1.0 + 2.0 * (distance - previousDistance_) / width;
        const float lo = std::min(minScale_, maxScale_), hi = std::max(minScale_, maxScale_);
        auto clampKeepingSign = [lo, hi](double s) {
            // The limits apply to the size without its sign, so a mirrored node stays mirrored:
            // -0.5 times 1.1 becomes -0.55, provided 0.55 is within the limits.
            const float m = std::min(std::max(static_cast<float>(std::fabs(s)), lo), hi);
            return s < 0.0 ? -m : m;
        };
        const float sx = node->getScaleX(), sy = node->getScaleY();
        if (sx == sy) node->setScale(clampKeepingSign(sx * factor));
        else node->setScale(clampKeepingSign(sx * factor), clampKeepingSign(sy * factor));
    }

    if (rotateAble_) {
        // Counter-clockwise degrees from the x axis, in [0, 360).
        double angle = 0.0;
        if (dx != 0.0 || dy != 0.0) {
            // The arctangent gives an angle from 0 to 90 within the quadrant, and the signs of dx
            // and dy then place it: dx -1 and dy 1 give 45, which becomes 135. A dx of 0 is
            // handled apart to avoid the division.
            const double a = (dx == 0.0) ? 90.0 : std::atan(std::fabs(dy) / std::fabs(dx)) * 57.29578;
            if (dx >= 0.0 && dy >= 0.0) angle = a;
            else if (dx < 0.0 && dy >= 0.0) angle = 180.0 - a;
            else if (dx < 0.0) angle = 180.0 + a;
            else angle = 360.0 - a;
            if (angle >= 360.0) angle -= 360.0;
        }
        if (hasPreviousAngle_) {
            // The engine turns clockwise: a counter-clockwise twist lowers the rotation.
            double r = node->getRotation() - (angle - previousAngle_);
            // Also evens out the jump where the angle passes 360. With the rotation at 15 and the
            // angle going from 359 to 1, r is 15 + 358 = 373, which folds to 13, the result of a
            // 2-degree twist.
            if (r < 0.0) r += 360.0;
            else if (r > 360.0) r -= 360.0;
            node->setRotation(static_cast<float>(r));
        }
        previousAngle_ = angle;
        hasPreviousAngle_ = true;
    }
    previousDistance_ = distance;
    hasPreviousDistance_ = true;
}

// The tracked finger may still be down, in which case dragging goes on. Clearing the two flags
// keeps the next gesture from comparing itself with the distance and angle of this one.
void FyxBase::touchesEnded(const std::vector<Touch*>&) {
    gestureInProgress_ = false;
    previousDistance_ = previousAngle_ = 0.0;
    hasPreviousDistance_ = hasPreviousAngle_ = false;
}

void FyxBase::touchesCancelled(const std::vector<Touch*>&) {
    engine::log(engine::LogLevel::Debug, "FyxUtils", "%s: %s", "touchesCancelled", "touches cancelled");
    resetVariable();
}

// Forgets the touch without telling the handlers. The shared mark is released just when it belongs
// to this node's touch, so another node's drag is not disturbed. Start locations are left alone
// because touchBegan writes them anew.
void FyxBase::resetVariable() {
    if (touchId_ != -1 && globalMovingTouchId_ == touchId_) globalMovingTouchId_ = -1;
    touchId_ = -1;
    touching_ = false;
    gestureInProgress_ = gestureHappened_ = false;
    previousDistance_ = previousAngle_ = 0.0;
    hasPreviousDistance_ = hasPreviousAngle_ = false;
}

// --- Press effect, selection, corner marks ----------------------------------------------------

void FyxBase::setEffect(bool on) {
    if (!selectedSuffix_.empty()) {
        if (on) loadSpriteTextureAddSuffix(selectedSuffix_, selectedName_, selectedAsync_);
        else loadSpriteTextureRemoveSuffix(selectedSuffix_, selectedAsync_);
    }
    if (selectedFrameEnabled_) showSelectedFrame(on);
    // Off means plain white, and full opacity below, not the values the node had before the press.
    if (colorEffect_) setColor2(on ? effectColor_ : engine::Color3B::white());
    if (opacityEffect_) setOpacity2(on ? effectOpacity_ : 255);
}

void FyxBase::setIsSelected(bool selected) {
    selected_ = selected;
    setEffect(selected);
    if (selected && toggleSelect_ && selectGroup_) {
        FyxBase* previous = toggleSelectedObj_;
        // Stored before the previous node is deselected, so that node's selected handler already
        // sees the new member. If B is chosen while A is selected, A's event comes first and then
        // B's. The nested call passes false and so does not come back into this branch.
        toggleSelectedObj_ = this;
        if (previous && previous != this) previous->setIsSelected(false);
    }
    if (Node* node = nodeInstance()) doEventSelected(node);
}

void FyxBase::showSelectedFrame(bool visible) {
    Node* node = nodeInstance();
    if (!node) return;
    // The four marks are made together at the first showing, so testing the first one stands for
    // all of them.
    if (!marks_[0]) {
        if (!visible) return;  // nothing to hide yet
        for (int i = 0; i < 4; ++i) {
            engine::Sprite* mark = engine::Sprite::create(kCornerMarkFile);
            // The picture is a top-left corner; the others are its mirror images.
            mark->setFlipX(i == 1 || i == 2);
            // The index order is the one resetSelectedFramePos uses for its corners. Mark 2, at
            // the bottom right, is mirrored both ways.
            mark->setFlipY(i == 2 || i == 3);
            marks_[i] = mark;
        }
    }
    for (auto& mark : marks_) {
        // The marks outlive their removal from the node, for instance when its children were
        // cleared, and are attached again here.
        if (mark->getParent() != node) {
            if (mark->getParent()) mark->removeFromParent(false);
            node->addChild(mark.get(), kCornerMarkZ);
        }
        mark->setVisible(visible);
    }
    marksVisible_ = visible;
    // resetSelectedFramePos skips hidden marks, so they may be out of date after a change of size
    // and are placed anew at each showing. marksVisible_ has to be set before the call.
    if (visible) resetSelectedFramePos();
}

void FyxBase::resetSelectedFramePos() {
    if (!marksVisible_ || !marks_[0]) return;
    const Rect r = getContentRectNotTransform();
    // Top-left, top-right, bottom-right, bottom-left; each anchored to lie inside its corner.
    const Vec2 corners[4] = {{r.minX(), r.maxY()}, {r.maxX(), r.maxY()}, {r.maxX(), r.minY()}, {r.minX(), r.minY()}};
    // For a content rect of 100 by 50 from the origin, the bottom-right mark sits at (100, 0) with
    // anchor (1, 0) and so reaches inwards.
    const Vec2 anchors[4] = {{0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}};
    for (int i = 0; i < 4; ++i) {
        marks_[i]->setAnchorPoint(anchors[i]);
        marks_[i]->setPosition(corners[i]);
    }
}

bool FyxBase::isCornerMark(const Node* node) const {
    for (const auto& mark : marks_)
        if (mark && mark.get() == node) return true;
    return false;
}

// The suffix picture and the corner frame are not touched, so a node with a selected suffix still
// has a press effect afterwards.
void FyxBase::noClickMoveEffect() {
    moveEffect_ = clickEffect_ = colorEffect_ = opacityEffect_ = false;
    effectColor_ = engine::Color3B::white();
    effectOpacity_ = 255;
}

void FyxBase::defaultClickMoveEffect() {
    moveEffect_ = clickEffect_ = colorEffect_ = opacityEffect_ = true;
    effectColor_ = engine::Color3B{166, 166, 166};
    effectOpacity_ = 180;
}

// Looks at direct children and passes over plain nodes, so a FyxBase below a plain node is not
// found and the recursive save and restore of enabled_ does not reach it.
std::vector<FyxBase*> FyxBase::frameworkChildren() {
    std::vector<FyxBase*> out;
    Node* node = nodeInstance();
    if (!node) return out;
    for (Node* child : node->getChildren()) {
        if (isCornerMark(child)) continue;
        if (FyxBase* b = convertToFyxBase(child)) out.push_back(b);
    }
    return out;
}

// --- Copying -----------------------------------------------------------------------------------

void FyxBase::copyProperties(FyxBase* from, FyxBase* to, bool copyAll) {
    if (!from || !to || from == to) return;
    Node* f = from->nodeInstance();
    Node* t = to->nodeInstance();
    if (f && t) {
        t->setScale(f->getScaleX(), f->getScaleY());
        t->setRotation(f->getRotation());
        t->setAnchorPoint(f->getAnchorPoint());
        t->setPosition(f->getPosition());
        t->setVisible(f->isVisible());
    }
    if (from->hasCustomTouchRect_) to->setCustomizeTouchRect(from->customTouchRect_, from->customTouchRectInNode_);
    to->toggleSelect_ = from->toggleSelect_;
    to->selectGroup_ = from->selectGroup_;
    to->selectedFrameEnabled_ = from->selectedFrameEnabled_;
    // A target that already knows its own normal picture keeps it.
    if (to->normalFileName_.empty()) to->normalFileName_ = from->normalFileName_;
    to->setSelectedSpriteSuffix(from->selectedSuffix_, from->selectedName_, false);
    // Follows the toggle, group, frame and suffix settings because setIsSelected acts on them. If
    // the source was the group's selected node, the selection passes to the target and the source
    // is deselected. The target's own selected handler hears of it, since handlers are copied
    // further down.
    to->setIsSelected(from->selected_);
    to->enabled_ = from->enabled_;
    to->userData2_ = from->userData2_;
    to->invisibleTouchAble_ = from->invisibleTouchAble_;
    to->relativeMove_ = from->relativeMove_;
    to->userTag_ = from->userTag_;
    if (!copyAll) return;
    // Handlers are assigned directly and not through setOnClick and its like, which would switch
    // abilities on; the abilities come from the source at the end.
    to->onTouchAble_ = from->onTouchAble_;
    to->onClick_ = from->onClick_;
    to->onDblClick_ = from->onDblClick_;
    to->onMoveEnded_ = from->onMoveEnded_;
    to->onTouchEnded_ = from->onTouchEnded_;
    to->onTouchCancelled_ = from->onTouchCancelled_;
    to->onMoving_ = from->onMoving_;
    to->onBeforeMoving_ = from->onBeforeMoving_;
    to->onWillMoveTo_ = from->onWillMoveTo_;
    to->onSelected_ = from->onSelected_;
    to->moveAbleX_ = from->moveAbleX_;
    to->moveAbleY_ = from->moveAbleY_;
    to->setNewTouchPriority(from->touchPriority_);
    to->setSwallowsTouches(from->swallowsTouches_);
    to->moveEffect_ = from->moveEffect_;
    to->clickEffect_ = from->clickEffect_;
    to->effectColor_ = from->effectColor_;
    to->effectOpacity_ = from->effectOpacity_;
    to->colorEffect_ = from->colorEffect_;
    to->opacityEffect_ = from->opacityEffect_;
    to->minScale_ = from->minScale_;
    to->maxScale_ = from->maxScale_;
    // The abilities go through their setters so that a target already in a running scene gets the
    // registration it now needs.
    to->setScaleAble(from->scaleAble_);
    to->setRotateAble(from->rotateAble_);
    to->setMoveAble(from->moveAble_);
    to->setClickAble(from->clickAble_);
}

// --- Saved values ------------------------------------------------------------------------------

void FyxBase::saveCurrentPosition() {
    if (Node* n = nodeInstance()) savedPosition_ = n->getPosition();
}

void FyxBase::restoreSavedPosition(float duration) {
    Node* n = nodeInstance();
    if (!n) return;
    // Without a positive duration the node is placed at once; otherwise an action brings it there.
    if (duration <= 0.f) n->setPosition(savedPosition_);
    else n->runAction(engine::MoveTo::create(duration, savedPosition_));
}

void FyxBase::saveCurrentScale() {
    if (Node* n = nodeInstance()) {
        savedScaleX_ = n->getScaleX();
        savedScaleY_ = n->getScaleY();
    }
}

void FyxBase::restoreSavedScale(float duration) {
    Node* n = nodeInstance();
    if (!n) return;
    if (duration <= 0.f) n->setScale(savedScaleX_, savedScaleY_);
    else n->runAction(engine::ScaleTo::create(duration, savedScaleX_, savedScaleY_));
}

void FyxBase::saveCurrentZOrder() {
    if (Node* n = nodeInstance()) savedZOrder_ = n->getZOrder();
}

void FyxBase::restoreSavedZOrder() {
    if (Node* n = nodeInstance()) n->setZOrder(savedZOrder_);
}

void FyxBase::saveCurrentRotate() {
    if (Node* n = nodeInstance()) savedRotate_ = n->getRotation();
}

void FyxBase::restoreSavedRotate(float duration) {
    Node* n = nodeInstance();
    if (!n) return;
    if (duration <= 0.f) n->setRotation(savedRotate_);
    else n->runAction(engine::RotateTo::create(duration, savedRotate_));
}

void FyxBase::saveCurrentEnabled(bool recursive) { saveEnabledTree(recursive); }
void FyxBase::restoreSavedEnabled(bool recursive) { restoreEnabledTree(recursive); }

void FyxBase::saveEnabledTree(bool recursive) {
    // Each node keeps its own value, so a tree with some nodes disabled gets back the same
    // mixture. There is one slot per node, and a second save overwrites the first.
    savedEnabled_ = enabled_;
    if (recursive)
        for (FyxBase* child : frameworkChildren()) child->saveEnabledTree(true);
}

void FyxBase::restoreEnabledTree(bool recursive) {
    enabled_ = savedEnabled_;
    if (recursive)
        for (FyxBase* child : frameworkChildren()) child->restoreEnabledTree(true);
}

// --- Action helpers ----------------------------------------------------------------------------

engine::Action* FyxBase::runActionMoveTo(float duration, Vec2 point, float delay) {
    Node* n = nodeInstance();
    if (!n) return nullptr;
    engine::FiniteTimeAction* move = engine::MoveTo::create(duration, point);
    // With a delay, the action returned is the sequence and not the move inside it.
    if (delay > 0.f) return n->runAction(engine::Sequence::create({engine::DelayTime::create(delay), move}));
    return n->runAction(move);
}

engine::Action* FyxBase::runActionMoveTo(float duration, float x, float y, float delay) {
    return runActionMoveTo(duration, Vec2(x, y), delay);
}

engine::Action* FyxBase::runActionMoveIn(float duration, Vec2 offset, float delay) {
    Node* n = nodeInstance();
    if (!n) return nullptr;
    // The present position is the destination. With home (100, 50) and offset (0, -200) the node
    // jumps to (100, -150) unseen, waits, appears and slides back to (100, 50). As home is read at
    // the call, the node should be at rest by then.
    const Vec2 home = n->getPosition();
    n->setPosition(home + offset);
    n->setVisible(false);
    return n->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::Show::create(), engine::MoveTo::create(duration, home)}));
}

engine::Action* FyxBase::runActionMoveOut(float duration, Vec2 offset, float delay) {
    Node* n = nodeInstance();
    if (!n) return nullptr;
    const Vec2 home = n->getPosition();
    // Placing the hidden node back at home leaves its position as it was before, so a later
    // runActionMoveIn finds the right destination.
    return n->runAction(engine::Sequence::create({engine::DelayTime::create(delay),
                                                  engine::MoveTo::create(duration, home + offset),
                                                  engine::Hide::create(), engine::Place::create(home)}));
}

engine::Action* FyxBase::runActionScaleTo(float duration, float scale) {
    Node* n = nodeInstance();
    return n ? n->runAction(engine::ScaleTo::create(duration, scale)) : nullptr;
}

engine::Action* FyxBase::runActionScaleTo(float duration, float scaleX, float scaleY) {
    Node* n = nodeInstance();
    return n ? n->runAction(engine::ScaleTo::create(duration, scaleX, scaleY)) : nullptr;
}

engine::Action* FyxBase::runActionRotateForever(float secondsPerTurn) {
    Node* n = nodeInstance();
    // One turn of 360 degrees is repeated without end, so the action has to be stopped from
    // outside.
    return n ? n->runAction(engine::RepeatForever::create(engine::RotateBy::create(secondsPerTurn, 360.f))) : nullptr;
}

engine::Action* FyxBase::runActionDelayRemove(float delay) {
    Node* n = nodeInstance();
    if (!n) return nullptr;
    return n->runAction(engine::Sequence::create({engine::DelayTime::create(delay), FyxActionRemove::create()}));
}

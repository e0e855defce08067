#pragma once
/// @file FyxBase.h
/// The touch behaviour every framework node shares: the second base class of FyxSprite,
/// FyxLayer and the skeleton node, next to their engine node class.
///
/// A framework node can be
/// - click-able: single and double click (a second click at most 250 ms after the previous
///   one, when a double-click handler is set);
/// - move-able: it follows the finger, optionally on one axis only and clamped into a
///   rectangle, with a will-move-to step the owner may refuse or correct;
/// - scale-able and rotate-able with a second finger (pinch and twist);
/// - pressed: while touched it shows a press effect (a tint, an opacity, a swapped picture,
///   corner marks);
/// - selected or toggled, one selection at a time across the select group;
/// - enabled or disabled, alone or with its framework children.
/// Each step is reported to a handler the owner registers (a target object and one of its
/// member functions, held weakly, one target per handler) and is also a virtual `doEvent…`
/// operation that subclasses (scroll layers, dialogs) override.
///
/// Touch dispatch: the node registers with the engine's TouchDispatcher when it enters the
/// running scene and unregisters when it leaves (unless auto register is off). It registers a
/// one-touch handler, with `touchPriority` (smaller is asked first) and `swallowsTouches`,
/// when it is click-able, move-able, or swallows touches: a visible swallowing node that is
/// neither click-able nor move-able (a curtain over a changing scene) claims every touch that
/// lands on it and raises only touch-able and touch-ended. It registers for all-at-once touches
/// too when it is scale-able or rotate-able. Registration follows later changes of these flags
/// while the node is running.
///
/// Coordinates: points of the 1024 × 768 design canvas. World means the running scene's space
/// (where touches are); parent space is the space of the node's parent, where its position is.
/// Rotations are the engine's: degrees, clockwise.
///
/// Ownership: FyxBase owns no node; it reaches its node through `nodeInstance()`. It retains
/// its four corner-mark sprites. Handlers never keep their targets alive. Game thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Handler.h"
#include "engine/base/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/touch/TouchDelegate.h"
#include "fyx/touch/FyxTouchEvent.h"

namespace engine {
class Action;
class Node;
class Sprite;
class Touch;
}  // namespace engine

/// A handler of a plain touch step: (the node, the engine touch).
using FyxTouchHandler = engine::Handler<void(engine::Node*, engine::Touch*)>;
/// A handler that answers whether a touch step may go on.
using FyxTouchQuery = engine::Handler<bool(engine::Node*, engine::Touch*)>;
/// A handler of a drag or end step: (the node, the event record, valid during the call).
using FyxEventHandler = engine::Handler<void(engine::Node*, FyxTouchEvent*)>;
/// A handler that answers whether the proposed move may happen (and may rewrite it).
using FyxEventQuery = engine::Handler<bool(engine::Node*, FyxTouchEvent*)>;
/// A handler of a node-only event (selection).
using FyxNodeHandler = engine::Handler<void(engine::Node*)>;

class FyxBase : public engine::TargetedTouchDelegate, public engine::StandardTouchDelegate {
public:
    /// What `nodeFyxInstanceType` answers.
    static constexpr int kFyxTypeNone = -1;
    static constexpr int kFyxTypeSprite = 1;
    static constexpr int kFyxTypeLayer = 2;
    static constexpr int kFyxTypeSkeleton = 3;

    /// A click this soon after the node's previous click (milliseconds, inclusive) is a double
    /// click, when a double-click handler is set.
    static constexpr int64_t kDoubleClickMs = 250;
    /// A touch stays a possible click while it is less than this far (points, each axis) from
    /// where it began.
    static constexpr float kClickSlop = 15.f;
    /// A single move step longer than this (points) against the current direction is a turn.
    static constexpr float kTurnStep = 20.f;

    /// Defaults as documented on each property.
    FyxBase();
    FyxBase(const FyxBase&) = delete;
    FyxBase& operator=(const FyxBase&) = delete;
    /// Unregisters from the dispatcher and forgets any class-wide reference to this node.
    ~FyxBase() override;

    // --- Identity ----------------------------------------------------------------------------

    /// The framework part of a framework sprite, layer or skeleton node; null for any other
    /// node or null.
    static FyxBase* convertToFyxBase(engine::Node* node);
    /// 1 framework sprite, 2 framework layer, 3 skeleton node, -1 anything else or null.
    static int nodeFyxInstanceType(engine::Node* node);
    /// This node's kind (kFyxTypeSprite, kFyxTypeLayer or kFyxTypeSkeleton).
    virtual int getFyxInstanceType() const = 0;

    // --- Handlers ------------------------------------------------------------------------------
    // Each handler has its own target, held weakly: two owners may wire the same node. The
    // member-function form `setOnClick(this, &Park::onTap)` also sets the flag named in its
    // comment when the target is not null (so `setOnClick(this, nullptr)` makes a node
    // click-able without a handler). The handler form takes a bound handler or a function
    // object; an empty handler clears that handler and leaves the flags alone. A handler that
    // is not set, or whose target died, is skipped (a query then answers true).

    /// Raised when the node claims a touch: (node, touch).
    void setOnTouchAble(const FyxTouchHandler& handler) { onTouchAble_ = handler; }
    template <class T, class M>
    void setOnTouchAble(T* target, void (M::*method)(engine::Node*, engine::Touch*)) {
        setOnTouchAble(bind<FyxTouchHandler>(target, method));
    }
    /// Raised for a click: (node, touch). Sets clickAble.
    void setOnClick(const FyxTouchHandler& handler);
    template <class T, class M>
    void setOnClick(T* target, void (M::*method)(engine::Node*, engine::Touch*)) {
        onClick_ = bind<FyxTouchHandler>(target, method);
        if (target) setClickAble(true);
    }
    template <class T>
    void setOnClick(T* target, std::nullptr_t) {
        onClick_ = {};
        if (target) setClickAble(true);
    }
    /// Raised for a double click instead of the second click: (node, touch). Sets clickAble.
    void setOnDblClick(const FyxTouchHandler& handler);
    template <class T, class M>
    void setOnDblClick(T* target, void (M::*method)(engine::Node*, engine::Touch*)) {
        onDblClick_ = bind<FyxTouchHandler>(target, method);
        if (target) setClickAble(true);
    }
    template <class T>
    void setOnDblClick(T* target, std::nullptr_t) {
        onDblClick_ = {};
        if (target) setClickAble(true);
    }
    /// Asked before each move step; false skips the step: (node, touch).
    void setOnBeforeMoving(const FyxTouchQuery& handler) { onBeforeMoving_ = handler; }
    template <class T, class M>
    void setOnBeforeMoving(T* target, bool (M::*method)(engine::Node*, engine::Touch*)) {
        setOnBeforeMoving(bind<FyxTouchQuery>(target, method));
    }
    /// Asked with the proposed position (event x, y); false leaves the node where it is and
    /// raises no moving event; the position as the handler left it is applied.
    void setOnWillMoveTo(const FyxEventQuery& handler) { onWillMoveTo_ = handler; }
    template <class T, class M>
    void setOnWillMoveTo(T* target, bool (M::*method)(engine::Node*, FyxTouchEvent*)) {
        setOnWillMoveTo(bind<FyxEventQuery>(target, method));
    }
    /// Raised after each move step of a move-able node. Sets moveAble.
    void setOnMoving(const FyxEventHandler& handler);
    template <class T, class M>
    void setOnMoving(T* target, void (M::*method)(engine::Node*, FyxTouchEvent*)) {
        onMoving_ = bind<FyxEventHandler>(target, method);
        if (target) setMoveAble(true);
    }
    template <class T>
    void setOnMoving(T* target, std::nullptr_t) {
        onMoving_ = {};
        if (target) setMoveAble(true);
    }
    /// Raised when a drag ends (for a move-able node that is not click-able: every touch).
    /// Sets moveAble.
    void setOnMoveEnded(const FyxEventHandler& handler);
    template <class T, class M>
    void setOnMoveEnded(T* target, void (M::*method)(engine::Node*, FyxTouchEvent*)) {
        onMoveEnded_ = bind<FyxEventHandler>(target, method);
        if (target) setMoveAble(true);
    }
    template <class T>
    void setOnMoveEnded(T* target, std::nullptr_t) {
        onMoveEnded_ = {};
        if (target) setMoveAble(true);
    }
    /// Raised whenever the selected state is set: (node).
    void setOnSelected(const FyxNodeHandler& handler) { onSelected_ = handler; }
    template <class T, class M>
    void setOnSelected(T* target, void (M::*method)(engine::Node*)) {
        setOnSelected(bind<FyxNodeHandler>(target, method));
    }
    /// Raised last for every claimed touch that ends (or is cancelled).
    void setOnTouchEnded(const FyxEventHandler& handler) { onTouchEnded_ = handler; }
    template <class T, class M>
    void setOnTouchEnded(T* target, void (M::*method)(engine::Node*, FyxTouchEvent*)) {
        setOnTouchEnded(bind<FyxEventHandler>(target, method));
    }
    /// Raised when the system cancels a claimed touch, before its end.
    void setOnTouchCancelled(const FyxEventHandler& handler) { onTouchCancelled_ = handler; }
    template <class T, class M>
    void setOnTouchCancelled(T* target, void (M::*method)(engine::Node*, FyxTouchEvent*)) {
        setOnTouchCancelled(bind<FyxEventHandler>(target, method));
    }

    // --- Events (virtual: subclasses override; the base calls the registered handler) ----------

    /// The node claimed a touch.
    virtual void doEventTouchAble(engine::Node* node, engine::Touch* touch);
    /// A click (the finger lifted within the click area, no gesture, not cancelled).
    virtual void doEventClick(engine::Node* node, engine::Touch* touch);
    /// A click at most kDoubleClickMs after the previous one, when a double-click handler is set.
    virtual void doEventDblClick(engine::Node* node, engine::Touch* touch);
    /// May this move step go on? True when no handler is set.
    virtual bool doEventBeforeMoving(engine::Node* node, engine::Touch* touch);
    /// May the node move to (event x, y)? The handler may rewrite them. True when no handler.
    virtual bool doEventWillMoveTo(engine::Node* node, FyxTouchEvent* event);
    /// The node moved (or, on no enabled axis, the finger did) by one step.
    virtual void doEventMoving(engine::Node* node, FyxTouchEvent* event);
    /// A drag ended.
    virtual void doEventMoveEnded(engine::Node* node, FyxTouchEvent* event);
    /// The selected state was set (read it with getIsSelected).
    virtual void doEventSelected(engine::Node* node);
    /// A claimed touch ended or was cancelled; raised last.
    virtual void doEventTouchEnded(engine::Node* node, FyxTouchEvent* event);
    /// The system cancelled a claimed touch; touch-ended follows.
    virtual void doEventTouchCancelled(engine::Node* node, FyxTouchEvent* event);
    /// Called when the node enters the running scene (before registering). Does nothing here.
    virtual void doOnEnter();
    /// Called when the node leaves the running scene; resets the touch state when auto
    /// register is on.
    virtual void doOnExit();

    // --- Touch steps (the node classes forward the engine's call-backs here) -------------------

    /// Registers with the touch dispatcher as the flags ask (see the file comment). Each node
    /// class implements it, normally with registerTouchDelegates().
    virtual void addTouchDelegate() = 0;
    /// The hit test: the customised touch rectangle when one is set, else the node's
    /// getContentRectNotTransform() in node space.
    virtual bool containsTouchLocation(engine::Touch* touch);
    /// Answers whether the node claims the touch.
    virtual bool touchBegan(engine::Touch* touch);
    /// A move of the claimed touch: click area, drag, will-move-to and moving.
    virtual void touchMoved(engine::Touch* touch);
    /// The claimed touch lifted: press effect off, click or double click, move-ended, touch-ended.
    virtual void touchEnded(engine::Touch* touch);
    /// Raises touch-cancelled, then ends the touch without any click or double click.
    virtual void touchCancelled(engine::Touch* touch);
    /// The event record of an ending touch: the touch location in parent space and the offsets.
    virtual FyxTouchEvent newTouchEndedEvent(engine::Touch* touch);
    /// A finger other than the claimed one went down: a two-finger gesture starts (no click).
    virtual void touchesBegan(const std::vector<engine::Touch*>& touches);
    /// The second finger moved: pinch (scale) and twist (rotation) against the claimed finger.
    virtual void touchesMoved(const std::vector<engine::Touch*>& touches);
    /// Fingers lifted: the gesture ends.
    virtual void touchesEnded(const std::vector<engine::Touch*>& touches);
    /// The system cancelled fingers: the whole touch state is reset.
    virtual void touchesCancelled(const std::vector<engine::Touch*>& touches);

    // engine::TargetedTouchDelegate and engine::StandardTouchDelegate: forwarded to the steps.
    bool onTouchBegan(engine::Touch* touch) override { return touchBegan(touch); }
    void onTouchMoved(engine::Touch* touch) override { touchMoved(touch); }
    void onTouchEnded(engine::Touch* touch) override { touchEnded(touch); }
    void onTouchCancelled(engine::Touch* touch) override { touchCancelled(touch); }
    void onTouchesBegan(const std::vector<engine::Touch*>& t) override { touchesBegan(t); }
    void onTouchesMoved(const std::vector<engine::Touch*>& t) override { touchesMoved(t); }
    void onTouchesEnded(const std::vector<engine::Touch*>& t) override { touchesEnded(t); }
    void onTouchesCancelled(const std::vector<engine::Touch*>& t) override { touchesCancelled(t); }

    // --- What each node class provides ---------------------------------------------------------

    /// The node this behaviour belongs to (the concrete class answers itself).
    virtual engine::Node* nodeInstance() = 0;
    /// Puts the node's picture(s) on, at once or in the background.
    virtual void loadSpriteTexture(bool async) = 0;
    /// Takes the picture(s) off, leaving a placeholder.
    virtual void unloadSpriteTexture() = 0;
    /// The content size times the node's scale (points).
    virtual engine::Size getContentScaleSize() = 0;
    /// The content rectangle in world points (axis-aligned).
    virtual engine::Rect getContentRectInWorld() = 0;
    /// The content rectangle in the node's own space (what hit tests and corner marks use).
    virtual engine::Rect getContentRectNotTransform() = 0;
    /// Stores the opacity (0..255) the node should show and shows it when it can.
    virtual void setOpacity2(uint8_t opacity) = 0;
    /// Stores the colour the node should be tinted with and shows it when it can.
    virtual void setColor2(engine::Color3B color) = 0;
    /// The stored colour.
    virtual engine::Color3B getColor2() = 0;
    /// Fades in over duration seconds after delay seconds; a hidden node only with showHidden
    /// (then shown); depth is how many framework levels below pass showHidden on; stopActions
    /// stops the node's actions first.
    virtual void runActionFadeIn(float duration, float delay = 0.f, bool showHidden = false, int depth = 0,
                                 bool stopActions = false) = 0;
    /// Fades out over duration seconds after delay seconds (a hidden node is skipped); hide
    /// hides it when done; depth is how many framework levels below pass hide on.
    virtual void runActionFadeOut(float duration, float delay = 0.f, bool hide = false, int depth = 0,
                                  bool stopActions = false) = 0;
    /// Fades to opacity over duration seconds after delay seconds.
    virtual void runActionFadeTo(float duration, uint8_t opacity, float delay = 0.f, bool stopActions = false) = 0;
    /// A new node of the same kind with this node's properties (copyAll: handlers, flags and
    /// effects too; deep: layers copy their plain sprite children). Autoreleased; answers its
    /// framework part.
    virtual FyxBase* clone(bool copyAll = true, bool deep = false) = 0;
    /// A disabled node claims no touch and raises no click. The base only stores the flag;
    /// node classes swap the disabled picture and, with recursive, pass it to every framework
    /// child.
    virtual void setEnabled(bool enabled, bool recursive = false);
    bool isEnabled() const { return enabled_; }
    /// Loads the picture named by the file name with suffix + extra inserted before its
    /// extension ("|" as suffix: the file extra). Layers pass it to their framework children.
    virtual void loadSpriteTextureAddSuffix(const std::string& suffix, const std::string& extra, bool async) = 0;
    /// Loads the picture named by the file name without suffix ("|": the normal file name).
    virtual void loadSpriteTextureRemoveSuffix(const std::string& suffix, bool async) = 0;

    // --- Properties ----------------------------------------------------------------------------

    /// Raises click and double-click events (default false).
    void setClickAble(bool clickAble);
    bool isClickAble() const { return clickAble_; }
    /// Follows the finger (default false).
    void setMoveAble(bool moveAble);
    bool isMoveAble() const { return moveAble_; }
    /// Dragging changes x / y (default true).
    void setMoveAbleX(bool v) { moveAbleX_ = v; }
    bool isMoveAbleX() const { return moveAbleX_; }
    void setMoveAbleY(bool v) { moveAbleY_ = v; }
    bool isMoveAbleY() const { return moveAbleY_; }
    /// When false (default), a node that is hidden or has a hidden ancestor claims no touch.
    void setInvisibleTouchAble(bool v) { invisibleTouchAble_ = v; }
    bool isInvisibleTouchAble() const { return invisibleTouchAble_; }
    /// The dispatcher priority (default 0; smaller is asked first); changes a live
    /// registration in place.
    void setNewTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    /// A claimed touch is not offered to handlers behind (default false).
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    /// Refuse a new touch while another finger drags any framework node (default true).
    void setExclusiveTouch(bool v) { exclusiveTouch_ = v; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    /// Register on entering the running scene and unregister on leaving (default true). With
    /// it off the owner calls addTouchDelegate() and unregisterTouchDelegates() itself.
    void setAutoRegisterTouchDelegate(bool v) { autoRegister_ = v; }
    bool isAutoRegisterTouchDelegate() const { return autoRegister_; }
    /// Drag by increments from the current position rather than by the offset from the start
    /// position (default false).
    void setRelativeMove(bool v) { relativeMove_ = v; }
    bool isRelativeMove() const { return relativeMove_; }

    /// Replaces the content rectangle for hit tests: rect in node space (inNodeSpace) or in
    /// world points.
    void setCustomizeTouchRect(const engine::Rect& rect, bool inNodeSpace = true);
    /// The customised rectangle (zero when none), and its space.
    const engine::Rect& getCustomizeTouchRect() const { return customTouchRect_; }
    bool isCustomizeTouchRectInNodeSpace() const { return customTouchRectInNode_; }
    bool hasCustomizeTouchRect() const { return hasCustomTouchRect_; }
    /// Back to the content rectangle.
    void cancelCustomizeTouchRect();
    /// When its width or height is not zero, a dragged node's position is clamped into this
    /// rectangle (parent space). Default empty.
    void setCustomizeMoveAbleRect(const engine::Rect& rect) { moveAbleRect_ = rect; }
    const engine::Rect& getCustomizeMoveAbleRect() const { return moveAbleRect_; }

    /// A click-able / move-able node shows the press effect while touched (default true).
    void setClickEffect(bool v) { clickEffect_ = v; }
    bool isClickEffect() const { return clickEffect_; }
    void setMoveEffect(bool v) { moveEffect_ = v; }
    bool isMoveEffect() const { return moveEffect_; }
    /// The press effect tints with effectColor (default on, (166,166,166)).
    void setColorEffect(bool v) { colorEffect_ = v; }
    bool isColorEffect() const { return colorEffect_; }
    void setEffectColor(engine::Color3B c) { effectColor_ = c; }
    engine::Color3B getEffectColor() const { return effectColor_; }
    /// The press effect sets effectOpacity (default on, 200).
    void setOpacityEffect(bool v) { opacityEffect_ = v; }
    bool isOpacityEffect() const { return opacityEffect_; }
    void setEffectOpacity(uint8_t o) { effectOpacity_ = o; }
    uint8_t getEffectOpacity() const { return effectOpacity_; }

    /// The press effect swaps the picture: suffix is inserted before the extension of the file
    /// name while pressed (with name appended to it), or, for the suffix "|", the file name is
    /// loaded while pressed and the normal file name after.
    void setSelectedSpriteSuffix(const std::string& suffix, const std::string& name = "", bool async = false);
    const std::string& getSelectedSpriteSuffix() const { return selectedSuffix_; }
    const std::string& getSelectedSpriteName() const { return selectedName_; }
    /// A disabled sprite shows its picture with this suffix (+ name), or the file name for "|".
    void setDisabledSpriteSuffix(const std::string& suffix, const std::string& name = "");
    const std::string& getDisabledSpriteSuffix() const { return disabledSuffix_; }
    const std::string& getDisabledSpriteName() const { return disabledName_; }
    /// Whole-file alternatives: the picture when not pressed, while pressed
    /// (setSelectedSpriteSuffix("|", name)) and while disabled (setDisabledSpriteSuffix("|", name)).
    /// When no normal file name was given, the node's file name at the time is taken.
    void setNormalFileName(const std::string& name) { normalFileName_ = name; }
    const std::string& getNormalFileName() const { return normalFileName_; }
    void setSelectedFileName(const std::string& name) { setSelectedSpriteSuffix("|", name, false); }
    void setDisabledFileName(const std::string& name) { setDisabledSpriteSuffix("|", name); }

    /// Each click flips the selected state, ending a drag selects (default false).
    void setToggleSelect(bool v) { toggleSelect_ = v; }
    bool isToggleSelect() const { return toggleSelect_; }
    /// Selecting deselects the node selected before it (default true).
    void setSelectGroup(bool v) { selectGroup_ = v; }
    bool isSelectGroup() const { return selectGroup_; }
    /// The press and selected state show four corner marks (default false).
    void setSelectedFrameEnabled(bool v) { selectedFrameEnabled_ = v; }
    bool isSelectedFrameEnabled() const { return selectedFrameEnabled_; }

    /// A second finger pinches the scale, kept in [minScale, maxScale] in magnitude (default
    /// off, 0.5, 2.0).
    void setScaleAble(bool v);
    bool isScaleAble() const { return scaleAble_; }
    void setMinScale(float v) { minScale_ = v; }
    float getMinScale() const { return minScale_; }
    void setMaxScale(float v) { maxScale_ = v; }
    float getMaxScale() const { return maxScale_; }
    /// A second finger twists the rotation (default off).
    void setRotateAble(bool v);
    bool isRotateAble() const { return rotateAble_; }

    /// A free tag for the owner (default -1).
    void setUserTag(float tag) { userTag_ = tag; }
    float getUserTag() const { return userTag_; }
    /// A free pointer for the owner, not owned (default null).
    void setUserData2(void* data) { userData2_ = data; }
    void* getUserData2() const { return userData2_; }

    // --- Touch state ---------------------------------------------------------------------------

    /// True while the node holds a claimed touch.
    bool isTouching() const { return touching_; }
    /// True while the claimed touch may still end in a click.
    bool isMaybeClick() const { return maybeClick_; }
    /// Stores the selected state and shows the press effect for it; selecting with toggleSelect
    /// and selectGroup deselects the previously selected node. Raises selected.
    void setIsSelected(bool selected);
    bool getIsSelected() const { return selected_; }
    /// The node selected last in the select group, or null.
    static FyxBase* getToggleSelectedObj();
    /// The id of the touch some framework node is dragging, or -1.
    static int getGlobalMovingTouchId();

    /// Shows (on) or removes the press effect: picture swap, corner marks, tint, opacity, each
    /// as configured.
    void setEffect(bool on);
    /// Shows or hides the four corner marks ("base/frameleft.png", made on first use).
    void showSelectedFrame(bool visible);
    /// Puts visible corner marks on the corners of getContentRectNotTransform().
    void resetSelectedFramePos();
    /// Switches the press effect off entirely (no tint, no opacity change).
    void noClickMoveEffect();
    /// Switches tint and opacity effects on: (166,166,166) and 180.
    void defaultClickMoveEffect();
    /// Forgets the claimed touch and any two-finger gesture.
    void resetVariable();
    /// Copies properties from one framework node to another (see the implementation for the
    /// list); copyAll adds handlers, touch flags and effects.
    static void copyProperties(FyxBase* from, FyxBase* to, bool copyAll);

    // --- Saved values --------------------------------------------------------------------------

    /// Saves the node's position (parent space).
    void saveCurrentPosition();
    void setSavedPosition(engine::Vec2 p) { savedPosition_ = p; }
    engine::Vec2 getSavedPosition() const { return savedPosition_; }
    /// At once when duration <= 0, else through a move of duration seconds.
    void restoreSavedPosition(float duration = 0.f);
    /// Saves the node's scale x and y.
    void saveCurrentScale();
    /// The saved scale x.
    float getSavedScale() const { return savedScaleX_; }
    float getSavedScaleX() const { return savedScaleX_; }
    float getSavedScaleY() const { return savedScaleY_; }
    /// At once when duration <= 0, else through a scale of duration seconds.
    void restoreSavedScale(float duration = 0.f);
    /// Saves the node's z-order; restoring sets it at once.
    void saveCurrentZOrder();
    int getSavedZOrder() const { return savedZOrder_; }
    void restoreSavedZOrder();
    /// Saves the node's rotation (degrees, clockwise).
    void saveCurrentRotate();
    float getSavedRotate() const { return savedRotate_; }
    /// At once when duration <= 0, else through a rotation of duration seconds.
    void restoreSavedRotate(float duration = 0.f);
    /// Saves the enabled flag (with recursive, of every framework node below too).
    void saveCurrentEnabled(bool recursive = false);
    bool getSavedEnabled() const { return savedEnabled_; }
    /// Restores the flag only (no picture swap), with recursive below too.
    void restoreSavedEnabled(bool recursive = false);

    // --- Action helpers (each answers the action it ran, or null without a node) ---------------

    /// A move to point after delay seconds (no delay step when delay <= 0).
    engine::Action* runActionMoveTo(float duration, engine::Vec2 point, float delay = 0.f);
    /// The same with the point as x and y.
    engine::Action* runActionMoveTo(float duration, float x, float y, float delay = 0.f);
    /// Puts the node at its position + offset, hidden; after delay it shows and moves back.
    engine::Action* runActionMoveIn(float duration, engine::Vec2 offset, float delay = 0.f);
    /// After delay moves to position + offset, hides, and is put back at the start, hidden.
    engine::Action* runActionMoveOut(float duration, engine::Vec2 offset, float delay = 0.f);
    /// A scale to scale (or scaleX, scaleY) over duration seconds.
    engine::Action* runActionScaleTo(float duration, float scale);
    engine::Action* runActionScaleTo(float duration, float scaleX, float scaleY);
    /// A full turn every secondsPerTurn, forever.
    engine::Action* runActionRotateForever(float secondsPerTurn);
    /// Removes the node from its parent after delay seconds.
    engine::Action* runActionDelayRemove(float delay);

    /// Removes both registrations (no-op when not registered) and forgets a claimed touch. For
    /// owners that switched auto register off.
    void unregisterTouchDelegates();
    /// True while a one-touch or all-at-once registration is held.
    bool isTouchDelegateRegistered() const { return targetedRegistered_ || standardRegistered_; }

protected:
    /// Registers with the dispatcher as the flags ask: a one-touch handler when click-able,
    /// move-able or swallowing; an all-at-once handler when scale-able or rotate-able.
    void registerTouchDelegates();
    /// For the node class's onEnter: doOnEnter, then addTouchDelegate with auto register.
    void enterRunningScene();
    /// For the node class's onExit: doOnExit, then unregister with auto register.
    void exitRunningScene();
    /// The framework children of the node, in drawing order (corner marks are never among them).
    std::vector<FyxBase*> frameworkChildren();
    /// True when node is one of this node's corner marks.
    bool isCornerMark(const engine::Node* node) const;

private:
    template <class H, class T, class M, class R, class... A>
    static H bind(T* target, R (M::*method)(A...)) {
        static_assert(std::is_base_of_v<M, T>, "the handler must be a member of the target's class");
        if (!target || !method) return H();
        return H(static_cast<M*>(target), method);
    }

    bool needsTargetedDelegate() const { return clickAble_ || moveAble_ || swallowsTouches_; }
    bool needsStandardDelegate() const { return scaleAble_ || rotateAble_; }
    /// Registers what newly set flags need while the node is running.
    void refreshTouchRegistration();
    /// The press effect applies to this node's touches.
    bool hasPressEffect() const;
    bool hasClickPressEffect() const;
    /// World point → the node's parent space (the point itself without a parent).
    engine::Vec2 toParentSpace(engine::Vec2 world);
    /// Fills the offsets, elapsed time and touch of an event.
    void fillEvent(FyxTouchEvent& e, engine::Touch* touch, engine::Vec2 world, engine::Vec2 parent);
    /// The end of a touch: press effect off, click (unless cancelled), move-ended, release,
    /// touch-ended.
    void finishTouch(engine::Touch* touch, bool cancelled);
    void applyTwoFingerStep(engine::Touch* second);
    void saveEnabledTree(bool recursive);
    void restoreEnabledTree(bool recursive);

    // Handlers.
    FyxTouchHandler onTouchAble_, onClick_, onDblClick_;
    FyxTouchQuery onBeforeMoving_;
    FyxEventQuery onWillMoveTo_;
    FyxEventHandler onMoving_, onMoveEnded_, onTouchEnded_, onTouchCancelled_;
    FyxNodeHandler onSelected_;

    // Properties.
    bool clickAble_ = false;
    bool moveAble_ = false;
    bool moveAbleX_ = true;
    bool moveAbleY_ = true;
    bool enabled_ = true;
    bool invisibleTouchAble_ = false;
    int touchPriority_ = 0;
    bool swallowsTouches_ = false;
    bool exclusiveTouch_ = true;
    bool autoRegister_ = true;
    bool relativeMove_ = false;
    engine::Rect customTouchRect_;
    bool customTouchRectInNode_ = true;
    bool hasCustomTouchRect_ = false;
    engine::Rect moveAbleRect_;
    bool clickEffect_ = true;
    bool moveEffect_ = true;
    bool colorEffect_ = true;
    engine::Color3B effectColor_{166, 166, 166};
    bool opacityEffect_ = true;
    uint8_t effectOpacity_ = 200;
    std::string selectedSuffix_, selectedName_;
    bool selectedAsync_ = false;
    std::string disabledSuffix_, disabledName_;
    std::string normalFileName_;
    bool toggleSelect_ = false;
    bool selectGroup_ = true;
    bool selectedFrameEnabled_ = false;
    bool scaleAble_ = false;
    float minScale_ = 0.5f;
    float maxScale_ = 2.0f;
    bool rotateAble_ = false;
    float userTag_ = -1.f;
    void* userData2_ = nullptr;

    // Registration.
    bool targetedRegistered_ = false;
    bool standardRegistered_ = false;

    // Per-touch state.
    int touchId_ = -1;
    bool touching_ = false;
    bool gestureInProgress_ = false;  // a second finger is down
    bool gestureHappened_ = false;    // a second finger came during this touch
    bool maybeClick_ = false;
    bool selected_ = false;
    engine::Vec2 startPosition_;       // node position, parent space
    engine::Vec2 startWorld_, previousWorld_, turnWorld_;
    engine::Vec2 startParent_, previousParent_;
    engine::Vec2 maxWorldOffset_;
    int64_t startTime_ = 0;
    int64_t lastClickTime_ = 0;
    bool hasLastClick_ = false;
    int directionX_ = 0, directionY_ = 0;
    bool firstMove_ = true;
    double previousDistance_ = 0.0, previousAngle_ = 0.0;
    bool hasPreviousDistance_ = false, hasPreviousAngle_ = false;
    engine::Ref<engine::Sprite> marks_[4];
    bool marksVisible_ = false;

    // Saved values.
    engine::Vec2 savedPosition_;
    float savedScaleX_ = 1.f, savedScaleY_ = 1.f;
    int savedZOrder_ = 0;
    float savedRotate_ = 0.f;
    bool savedEnabled_ = true;

    // Class-wide.
    static int globalMovingTouchId_;
    static FyxBase* toggleSelectedObj_;
};

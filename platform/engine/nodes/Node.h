#pragma once
/// @file Node.h
/// The node tree: every visible thing is a Node with a transform, children, actions and timers.
///
/// Geometry (all in points, y up):
/// - `position` places the node's anchor point in its parent's space. When the anchor does not
///   count for position (`ignoreAnchorPointForPosition`, the default for scenes and layers),
///   `position` places the bottom-left corner instead.
/// - `anchorPoint` is relative to the content size ((0, 0) bottom-left, (0.5, 0.5) centre); the
///   node scales, rotates and skews around it.
/// - `rotation` is in degrees, clockwise; negative scale mirrors.
///
/// Children are drawn in ascending z-order; equal z keep the order they were added or last
/// reordered in (stable). A node retains its children.
///
/// Lifecycle, in this order:
/// 1. `onEnter` when the node joins the running scene: the parent first, then its children
///    (in drawing order). The node is `isRunning()` from just before its onEnter.
/// 2. `onEnterTransitionDidFinish`: after a scene transition has finished (at once for a plain
///    replace or when added to an already running scene), parent first, then children.
/// 3. `onExitTransitionDidStart`: the scene is about to go (a transition starts), parent first.
/// 4. `onExit` when the node leaves the running scene: children first, then the parent.
/// 5. `cleanup` when removed with cleanup: its actions and timers stop, children first.
/// The engine walks the tree and calls each hook once per node; a hook does not recurse. Overrides
/// should call the base class's hook, where engine classes do their part (layers register their
/// touch handlers in onEnter and unregister in onExit). A node's actions and timers run while it is
/// running and not paused.
///
/// Changing the tree while it is being walked is safe: a child removed during a lifecycle
/// walk or a draw is kept alive until the walk ends and is not visited again; a child added
/// during a walk is first visited by the next walk. Game thread only.

#include <string>
#include <vector>

#include "engine/base/Handler.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

class Action;
class ActionManager;
class Scheduler;
class Renderer;

class Node : public Object {
public:
    static constexpr int kInvalidTag = -1;

    /// An autoreleased empty node.
    static Node* create();
    Node();
    ~Node() override;

    // --- Tree ----------------------------------------------------------------------------
    /// Adds child at z-order z with tag; the node retains it. A child that already has a parent
    /// is refused with a log line. If this node is running, the child enters now.
    void addChild(Node* child);
    void addChild(Node* child, int z);
    virtual void addChild(Node* child, int z, int tag);
    /// Removes child; with cleanup its actions and timers stop for good.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    /// Removes this node from its parent (no-op without a parent).
    void removeFromParent(bool cleanup = true);
    /// The first child with tag, or null.
    Node* getChildByTag(int tag) const;
    /// The first child whose name equals name, or null.
    Node* getChildByName(const std::string& name) const;
    /// Children in drawing order (ascending z, stable).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// Moves child to z-order z; it goes after the other children of that z.
    void reorderChild(Node* child, int z);
    /// The running scene's root this node hangs under, walking up the parents (may be null).
    Node* getRoot() const;

    // --- Identity ------------------------------------------------------------------------
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    /// A non-owning pointer slot for the game (never released by the node).
    void* getUserData() const { return userData_; }
    void setUserData(void* p) { userData_ = p; }
    /// An owning slot: the node retains obj and releases it when replaced or destroyed.
    Object* getUserObject() const { return userObject_.get(); }
    void setUserObject(Object* obj) { userObject_ = obj; }

    // --- Geometry ------------------------------------------------------------------------
    Vec2 getPosition() const { return position_; }
    virtual void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setAnchorPoint(Vec2 a);
    /// The anchor in points (anchor × content size).
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void ignoreAnchorPointForPosition(bool ignore);

    Size getContentSize() const { return contentSize_; }
    virtual void setContentSize(Size s);

    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// The uniform scale; when x and y differ this answers scaleX.
    float getScale() const { return scaleX_; }
    virtual void setScale(float s);
    virtual void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);

    /// Degrees, clockwise.
    float getRotation() const { return rotation_; }
    virtual void setRotation(float degrees);
    /// Skew angles in degrees (x skews along x as y grows).
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);

    int getZOrder() const { return z_; }
    /// Sets this node's z-order, reordering it in its parent.
    void setZOrder(int z);

    // --- Appearance ----------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }
    /// True when this node and every ancestor are visible.
    bool isVisibleInTree() const;
    /// 0..255. Does not cascade to children.
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    /// Tint colour. Does not cascade to children.
    Color3B getColor() const { return color_; }
    virtual void setColor(Color3B c) { color_ = c; }

    // --- Transforms ----------------------------------------------------------------------
    /// Maps node space to the parent's space.
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    /// Maps node space to world space (the running scene's space), through every ancestor.
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    /// World point → this node's space (origin bottom-left of the content).
    Vec2 convertToNodeSpace(Vec2 world) const;
    /// This node's space → world.
    Vec2 convertToWorldSpace(Vec2 local) const;
    /// As above, measured from the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(Vec2 world) const;
    Vec2 convertToWorldSpaceAR(Vec2 local) const;
    /// The content rectangle through nodeToParentTransform (axis-aligned, parent space).
    virtual Rect getBoundingBox() const;
    /// The content rectangle through nodeToWorldTransform (axis-aligned, world space). Nodes
    /// whose drawing is not their content rectangle (skeletons) override it.
    virtual Rect getBoundingBoxInWorld() const;

    // --- Lifecycle (see the file comment for the order) ----------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops actions and timers of this node and its children.
    virtual void cleanup();
    /// True between onEnter and onExit.
    bool isRunning() const { return running_; }

    // --- Drawing (the renderer calls these) ----------------------------------------------
    /// Draws this subtree: children with z < 0, this node, then the rest. Skips invisible nodes.
    virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld);
    /// Draws this node alone with the given node-to-world transform. The base draws nothing.
    virtual void draw(Renderer* renderer, const AffineTransform& nodeToWorld) {}

    // --- Actions -------------------------------------------------------------------------
    /// Runs action on this node (retained by the action manager). Answers the action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    /// The first running action with tag, or null.
    Action* getActionByTag(int tag) const;
    /// Actions running on this node (paused ones included).
    size_t getNumberOfRunningActions() const;

    // --- Timers --------------------------------------------------------------------------
    /// Calls `update(dt)` every frame (see Scheduler::scheduleUpdate).
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    /// Per-frame work of a node that scheduled its update.
    virtual void update(float dt) {}
    /// Schedules cb (normally a member of this node) on the scheduler; paused while this node
    /// is not running or is paused.
    void schedule(const Handler<void(float)>& cb, float interval = 0.f,
                  unsigned repeat = 0xFFFFFFFEu, float delay = 0.f);
    void scheduleOnce(const Handler<void(float)>& cb, float delay);
    void unschedule(const Handler<void(float)>& cb);
    bool isScheduled(const Handler<void(float)>& cb) const;
    void unscheduleAllSelectors();

    /// Pauses this node's actions and timers (not its children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;

    /// Sorts children by z now (normally done lazily before walks).
    void sortAllChildren() const;

protected:
    /// Called when the transform changes, so subclasses can mark cached geometry dirty.
    virtual void transformChanged() {}
    /// Walk guard: while >0, removed children are parked instead of released at once.
    static int walkDepth_;

    Node* parent_ = nullptr;

    /// Tree walks run by the engine; each calls the matching hook in the documented order and
    /// does nothing when the node is already in that state.
    void enterTree();
    void finishTransitionTree();
    void exitTransitionStartTree();
    void exitTree();
    void cleanupTree();
    friend class Director;
    friend class TransitionFade;

private:
    void insertChild(Node* child, int z);
    static void endWalk();
    void detachChild(Node* child, bool cleanup);
    void pauseTargets();
    void resumeTargets();
    template <class F>
    void forEachChild(F&& f);

    mutable std::vector<Node*> children_;  // retained
    mutable bool reorderDirty_ = false;
    unsigned arrival_ = 0;                 // stable order within a z
    static unsigned nextArrival_;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    float skewX_ = 0.f, skewY_ = 0.f;
    int z_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;
    Ref<Object> userObject_;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    bool running_ = false;
    bool transitionFinished_ = false;
    bool paused_ = false;
    uint8_t opacity_ = 255;
    Color3B color_;
};

}  // namespace engine

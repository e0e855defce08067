/*
 * Implements the scene tree: ownership and order of children, the enter and exit walks, drawing,
 * coordinate conversion, and the link to actions and timers. A parent holds one reference on each
 * child, and children are sorted by z, then arrival, only when the order is needed. Walks run over
 * a snapshot of the children, so hooks may add or remove nodes meanwhile; references dropped
 * during a walk are released when the outermost one ends. Actions and timers run only while a node
 * is in the running scene and not paused. The static walk state is shared by all nodes and has no
 * locking.
 */
#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

// Counts the walks in progress across all nodes, not per node; above zero, detachChild postpones
// its release.
int Node::walkDepth_ = 0;
// Shared by all nodes and rising with each use, so a later arrival has the larger number and can
// break ties between equal z values.
unsigned Node::nextArrival_ = 0;

namespace {
// Children removed while a walk is in progress; released when the outermost walk ends.
std::vector<Node*>& graveyard() {
    static std::vector<Node*> g;
    return g;
}
// Shared snapshot stack for walks: each walk pushes its children and pops them when done, so
// walking the tree needs no allocation once the stack has grown.
std::vector<Node*>& walkStack() {
    static std::vector<Node*> s;
    return s;
}
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
}  // namespace

Node* Node::create() {
    auto* n = new Node();
    n->autorelease();
    return n;
}

Node::Node() : arrival_(nextArrival_++) {}

Node::~Node() {
    // A child that someone else still holds outlives this node, so its parent pointer is cleared
    // before the reference is dropped.
    for (Node* c : children_) {
        c->parent_ = nullptr;
        c->release();
    }
    children_.clear();
    if (Director* d = Director::getInstanceIfAlive()) {
        // Timers refer to this node by address and must be gone before its memory is.
        d->getScheduler()->unscheduleAllForTarget(this);
    }
}

// --- Tree ------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->z_ : 0, child ? child->tag_ : kInvalidTag); }
void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int z, int tag) {
    if (!child) {
        log(LogLevel::Warning, "engine", "addChild: null child ignored");
        return;
    }
    if (child->parent_) {
        log(LogLevel::Error, "engine", "addChild: the child already has a parent; remove it first");
        return;
    }
    if (child == this) {
        log(LogLevel::Error, "engine", "addChild: a node cannot be its own child");
        return;
    }
    // Adding an ancestor would close a loop, and the walks up and down the tree would never end.
    for (Node* p = this; p; p = p->parent_) {
        if (p == child) {
            log(LogLevel::Error, "engine", "addChild: the child is an ancestor of this node");
            return;
        }
    }
    // This reference belongs to children_; detachChild or the destructor gives it up.
    child->retain();
    child->tag_ = tag;
    insertChild(child, z);
    child->parent_ = this;
    if (running_) {
        // The child is fully linked by now, so its hooks can use the parent. It catches up with
        // the parent's stage: entered, and also past the transition if the parent is.
        child->enterTree();
        if (transitionFinished_) child->finishTransitionTree();
    }
}

void Node::insertChild(Node* child, int z) {
    child->z_ = z;
    child->arrival_ = nextArrival_++;
    children_.push_back(child);
    // Sorting waits until the order is asked for, so adding many children in a row costs one sort.
    reorderDirty_ = true;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // Retained across the exit calls so a hook dropping the last outside reference is harmless.
    Ref<Node> hold(child);
    if (child->running_) {
        // The transition hook comes before the exit hook, mirroring the order on entry, and both
        // run while the child is still linked to its parent.
        child->exitTransitionStartTree();
        child->exitTree();
    }
    if (cleanup) child->cleanupTree();
    // Searched only after the hooks have run, since they may have changed children_ and made an
    // earlier iterator invalid.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;  // a hook removed it already
    children_.erase(it);
    child->parent_ = nullptr;
    if (walkDepth_ > 0) {
        // A walk's snapshot may still hold this pointer, so the memory has to stay valid until the
        // walks are over.
        graveyard().push_back(child);  // keeps the reference the list held
    } else {
        child->release();
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Untagged nodes carry this value, so looking it up would match an arbitrary one of them.
    if (tag == kInvalidTag) return nullptr;
    // Sorting first makes duplicates predictable: the match that is lowest in drawing order wins.
    sortAllChildren();
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    sortAllChildren();
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() const {
    sortAllChildren();
    return children_;
}

void Node::sortAllChildren() const {
    if (!reorderDirty_) return;
    // Lower z comes first, then earlier arrival: nodes with (z, arrival) of (0, 5), (0, 7) and
    // (-1, 9) end up as 9, 5, 7.
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    reorderDirty_ = false;
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    child->z_ = z;
    // A fresh arrival number puts the child last among those of equal z, so even a call with its
    // present z brings it in front of them.
    child->arrival_ = nextArrival_++;
    reorderDirty_ = true;
}

void Node::setZOrder(int z) {
    if (parent_) parent_->reorderChild(this, z);
    else z_ = z;
}

Node* Node::getRoot() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return const_cast<Node*>(n);
}

// --- Walks -----------------------------------------------------------------------------------

template <class F>
void Node::forEachChild(F&& f) {
    // Calls f on each child present at the start that is still a child when its turn comes.
    // Children added meanwhile are not in the snapshot; addChild brings them into the running
    // state itself.
    sortAllChildren();
    ++walkDepth_;
    std::vector<Node*>& stack = walkStack();
    const size_t begin = stack.size();
    stack.insert(stack.end(), children_.begin(), children_.end());
    const size_t end = stack.size();
    for (size_t i = begin; i < end; ++i) {
        // Read by index from the stack each time, because a nested walk inside f may grow the
        // vector and move its storage.
        Node* c = walkStack()[i];
        if (c->parent_ == this) f(c);  // skip children removed during the walk
    }
    // Drops this walk's entries and leaves those of the outer walks below them.
    walkStack().resize(begin);
    endWalk();
}

void Node::endWalk() {
    if (--walkDepth_ > 0) return;
    std::vector<Node*>& g = graveyard();
    while (!g.empty()) {
        std::vector<Node*> batch;
        // The swap empties the shared list first, so a destructor that detaches nodes in a walk of
        // its own does not alter the batch being looped over. The outer loop repeats until nothing
        // is left.
        batch.swap(g);
        for (Node* n : batch) n->release();
    }
}

void Node::enterTree() {
    if (running_) return;
    // Set before onEnter, so a child added inside the hook is entered at once by addChild; the
    // walk below then finds it running and returns early.
    running_ = true;
    if (!paused_) resumeTargets();
    onEnter();
    forEachChild([](Node* c) { c->enterTree(); });
}

void Node::finishTransitionTree() {
    if (!running_ || transitionFinished_) return;
    // Set before the hook for the same reason as running_ in enterTree: children added there catch
    // up by themselves and are not notified twice.
    transitionFinished_ = true;
    onEnterTransitionDidFinish();
    forEachChild([](Node* c) { c->finishTransitionTree(); });
}

void Node::exitTransitionStartTree() {
    if (!running_ || !transitionFinished_) return;
    transitionFinished_ = false;
    onExitTransitionDidStart();
    forEachChild([](Node* c) { c->exitTransitionStartTree(); });
}

void Node::exitTree() {
    if (!running_) return;
    // Children leave before their parent, the reverse of entering. running_ stays true until
    // onExit returns, so hooks that test isRunning() can still undo their registrations.
    forEachChild([](Node* c) { c->exitTree(); });
    onExit();
    running_ = false;
    transitionFinished_ = false;
    pauseTargets();
}

void Node::cleanupTree() {
    // Goes through the whole subtree whether or not it is running, children first.
    forEachChild([](Node* c) { c->cleanupTree(); });
    cleanup();
}

void Node::onEnter() {}
void Node::onEnterTransitionDidFinish() {}
void Node::onExitTransitionDidStart() {}
void Node::onExit() {}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
}

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    const AffineTransform world = nodeToParentTransform().then(parentToWorld);
    sortAllChildren();
    bool drewSelf = false;
    forEachChild([&](Node* c) {
        // The node draws itself between its negative and its other children: with z values -1, 0
        // and 2 the order is -1, itself, 0, 2.
        if (!drewSelf && c->z_ >= 0) {
            draw(renderer, world);
            drewSelf = true;
        }
        c->visit(renderer, world);
    });
    // Reached when there are no children or all of them have negative z; the node then draws last.
    if (!drewSelf) draw(renderer, world);
}

// --- Geometry --------------------------------------------------------------------------------

void Node::setPosition(Vec2 p) { position_ = p; transformChanged(); }
void Node::setAnchorPoint(Vec2 a) { anchor_ = a; transformChanged(); }
void Node::ignoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; transformChanged(); }
void Node::setContentSize(Size s) { contentSize_ = s; transformChanged(); }
void Node::setScale(float s) { scaleX_ = scaleY_ = s; transformChanged(); }
void Node::setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; transformChanged(); }
void Node::setScaleX(float sx) { scaleX_ = sx; transformChanged(); }
void Node::setScaleY(float sy) { scaleY_ = sy; transformChanged(); }
void Node::setRotation(float degrees) { rotation_ = degrees; transformChanged(); }
void Node::setSkewX(float degrees) { skewX_ = degrees; transformChanged(); }
void Node::setSkewY(float degrees) { skewY_ = degrees; transformChanged(); }

// One hidden ancestor is enough to hide the node, as visit skips the whole subtree below it.
bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

AffineTransform Node::nodeToParentTransform() const {
    const Vec2 ap = getAnchorPointInPoints();
    Vec2 pos = position_;
    // Adding the anchor offset cancels the shift by -ap below: with the anchor at (50, 50) and
    // position (0, 0), an unscaled, unrotated node keeps its corner at (0, 0).
    if (ignoreAnchor_) pos += ap;
    // Scale, then skew, then rotate (clockwise degrees), around the anchor; then place.
    AffineTransform t = AffineTransform::translation(-ap.x, -ap.y);
    t = t.then(AffineTransform::scaling(scaleX_, scaleY_));
    if (skewX_ != 0.f || skewY_ != 0.f) {
        AffineTransform k;
        // A skewX of 45 degrees gives c = 1, so x' = x + y and the top edge slides right by the
        // height.
        k.c = std::tan(skewX_ * kDegToRad);
        k.b = std::tan(skewY_ * kDegToRad);
        t = t.then(k);
    }
    // The angle is negated because rotation() turns counter-clockwise while rotation_ counts
    // clockwise.
    if (rotation_ != 0.f) t = t.then(AffineTransform::rotation(-rotation_ * kDegToRad));
    return t.then(AffineTransform::translation(pos.x, pos.y));
}

AffineTransform Node::parentToNodeTransform() const { return nodeToParentTransform().inverted(); }

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Applies the nearest parent first and the root last; the order matters, as transforms do not
    // commute.
    for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->nodeToParentTransform());
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
// The AR pair measures from the anchor point instead of the bottom-left corner.
Vec2 Node::convertToNodeSpaceAR(Vec2 world) const { return convertToNodeSpace(world) - getAnchorPointInPoints(); }
Vec2 Node::convertToWorldSpaceAR(Vec2 local) const { return convertToWorldSpace(local + getAnchorPointInPoints()); }

Rect Node::getBoundingBox() const {
    // Covers the node's own content rectangle only, not its children; when rotated, the box grows
    // to hold all four corners.
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::getBoundingBoxInWorld() const {
    return nodeToWorldTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- Actions and timers ----------------------------------------------------------------------

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action added to a node outside the running scene starts paused; enterTree resumes it, so
    // it loses no time before the node appears.
    getActionManager()->addAction(action, this, !running_ || paused_);
    return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, const_cast<Node*>(this)); }
size_t Node::getNumberOfRunningActions() const { return getActionManager()->numberOfRunningActionsInTarget(this); }

void Node::scheduleUpdate(int priority) {
    getScheduler()->scheduleUpdate(Handler<void(float)>(this, &Node::update), priority, !running_ || paused_);
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::schedule(const Handler<void(float)>& cb, float interval, unsigned repeat, float delay) {
    getScheduler()->schedule(cb, interval, repeat, delay, !running_ || paused_);
}

void Node::scheduleOnce(const Handler<void(float)>& cb, float delay) { schedule(cb, 0.f, 0, delay); }
void Node::unschedule(const Handler<void(float)>& cb) { getScheduler()->unschedule(cb); }
bool Node::isScheduled(const Handler<void(float)>& cb) const { return getScheduler()->isScheduled(cb); }
void Node::unscheduleAllSelectors() { getScheduler()->unscheduleAllForTarget(this); }

void Node::pauseSchedulerAndActions() {
    // paused_ is kept apart from running_, so a paused node that leaves and enters the scene again
    // stays paused.
    paused_ = true;
    pauseTargets();
}

void Node::resumeSchedulerAndActions() {
    paused_ = false;
    // Outside the running scene only the flag changes; enterTree resumes the targets later.
    if (running_) resumeTargets();
}

void Node::pauseTargets() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
}

void Node::resumeTargets() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
}

}  // namespace engine

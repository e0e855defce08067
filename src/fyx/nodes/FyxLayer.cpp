/*
 * Groups framework nodes and plain engine nodes under one layer and passes operations on the layer
 * down to them. Loading, colour, opacity and fade-to calls go to the framework children alone,
 * while fading in, fading out and cloning also handle plain nodes. Nested layers repeat the work
 * for their own children, with the fade depth dropping by one per level. Drawing can be wrapped in
 * a scissor rectangle that covers the whole subtree.
 */
#include "fyx/nodes/FyxLayer.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"

using engine::Node;
using engine::Rect;

namespace {
/// Makes a plain node fade in from transparent, as the framework's fades do (the engine's
/// fade-in starts from the node's current opacity).
engine::FiniteTimeAction* toTransparent() {
    // Runs as a step of the sequence, so a node waiting out its delay keeps its present opacity
    // until the fade starts.
    return engine::CallFunc::create(engine::Handler<void(Node*)>([](Node* n) { n->setOpacity(0); }));
}
}  // namespace

FyxLayer::FyxLayer() = default;
FyxLayer::~FyxLayer() = default;

FyxLayer* FyxLayer::create() {
    auto* l = new FyxLayer();
    if (!l->init()) {
        // Deleted directly because the layer has not yet been handed to the autorelease pool;
        // callers must expect null.
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool FyxLayer::init() { return true; }

// --- Children ----------------------------------------------------------------------------------

void FyxLayer::addChild2(FyxBase* child) {
    if (!child || !child->nodeInstance()) return;
    addChild(child->nodeInstance());
    resetSelectedFramePos();
}

void FyxLayer::addChild2(FyxBase* child, int z) {
    if (!child || !child->nodeInstance()) return;
    addChild(child->nodeInstance(), z);
    resetSelectedFramePos();
}

void FyxLayer::addChild2(FyxBase* child, int z, int tag) {
    if (!child || !child->nodeInstance()) return;
    addChild(child->nodeInstance(), z, tag);
    resetSelectedFramePos();
}

// --- Clipping ----------------------------------------------------------------------------------

void FyxLayer::setClipArea(const Rect& rect, bool inParentSpace) {
    // Stored as given and converted at each visit, so a clip in the layer's own space moves with
    // the layer and one in parent space does not. With the layer shifted 50 to the right, a clip
    // at x 10 lands at 60 or at 10 in the parent.
    clipRect_ = rect;
    clipInParent_ = inParentSpace;
    clipEnabled_ = true;
}

void FyxLayer::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) {
    if (!clipEnabled_ || !renderer || !isVisible()) {
        Layer::visit(renderer, parentToWorld);
        return;
    }
    // The clip in points of whatever is being drawn into (the screen, a capture, a render
    // texture): the renderer maps it to that target's pixels and intersects it with the clip
    // already in force, so clipping layers nest.
    const engine::AffineTransform toTarget =
        clipInParent_ ? parentToWorld : nodeToParentTransform().then(parentToWorld);
    renderer->pushScissor(toTarget.apply(clipRect_));
    // Read while this clip is in force, since the pop below brings the outer one back.
    lastScissor_ = renderer->scissorPixels();
    Layer::visit(renderer, parentToWorld);
    // Must stay paired with the push: leaving early in between would keep the clip in force for
    // whatever is drawn next.
    renderer->popScissor();
}

// --- FyxBase -----------------------------------------------------------------------------------

void FyxLayer::addTouchDelegate() { registerTouchDelegates(); }

void FyxLayer::loadSpriteTexture(bool async) {
    // Visibility follows loading: this shows the layer even if it was hidden by hand, and
    // unloadSpriteTexture hides it again.
    setVisible(true);
    for (FyxBase* child : frameworkChildren()) child->loadSpriteTexture(async);
}

void FyxLayer::unloadSpriteTexture() {
    setVisible(false);
    for (FyxBase* child : frameworkChildren()) child->unloadSpriteTexture();
}

engine::Size FyxLayer::getContentScaleSize() { return getContentRectInWorld().size; }

Rect FyxLayer::getContentRectInWorld() {
    bool any = false;
    Rect box;
    for (FyxBase* child : frameworkChildren()) {
        const Rect r = child->getContentRectInWorld();
        // The first box replaces the empty one, because a union with the default rectangle could
        // pull in the origin. Children covering x 100 to 150 and 200 to 260 give 100 to 260.
        box = any ? box.unionWith(r) : r;
        any = true;
    }
    // Plain engine nodes do not count, so a layer holding nothing else reports its own content
    // size, mapped to the world.
    if (!any) {
        const engine::Size s = getContentSize();
        return nodeToWorldTransform().apply(Rect(0.f, 0.f, s.width, s.height));
    }
    return box;
}

Rect FyxLayer::getContentRectNotTransform() { return worldToNodeTransform().apply(getContentRectInWorld()); }

void FyxLayer::setOpacity2(uint8_t opacity) {
    for (FyxBase* child : frameworkChildren()) child->setOpacity2(opacity);
}

void FyxLayer::setColor2(engine::Color3B color) {
    for (FyxBase* child : frameworkChildren()) child->setColor2(color);
}

engine::Color3B FyxLayer::getColor2() {
    const std::vector<FyxBase*> children = frameworkChildren();
    // The first framework child answers for the whole layer, even when the others have different
    // colours.
    return children.empty() ? engine::Color3B::white() : children.front()->getColor2();
}

void FyxLayer::runActionFadeIn(float duration, float delay, bool showHidden, int depth, bool stopActions) {
    if (!isVisible()) {
        // Without showHidden a hidden layer returns before any action is stopped or any child is
        // touched.
        if (!showHidden) return;
        setVisible(true);
    }
    if (stopActions) stopAllActions();
    const std::vector<Node*> children = getChildren();  // a fade may not change the tree, but be safe
    for (Node* child : children) {
        if (isCornerMark(child)) continue;
        if (FyxBase* b = convertToFyxBase(child)) {
            // The permission to show hidden nodes runs out with depth. With depth 1 and showHidden
            // true, children get true and depth 0, and their children get false and depth -1.
            b->runActionFadeIn(duration, delay, depth > 0 && showHidden, depth - 1, stopActions);
            continue;
        }
        if (!child->isVisible() && !showHidden) continue;
        if (stopActions) child->stopAllActions();
        std::vector<engine::FiniteTimeAction*> steps;
        if (delay > 0.f) steps.push_back(engine::DelayTime::create(delay));
        // The order matters: opacity drops to 0 before Show, so a hidden child does not flash up,
        // and FadeIn then starts from 0. With delay 0.5 and duration 1 the fade ends after 1.5 s.
        steps.push_back(toTransparent());
        steps.push_back(engine::Show::create());
        steps.push_back(engine::FadeIn::create(duration));
        child->runAction(engine::Sequence::create(steps));
    }
}

void FyxLayer::runActionFadeOut(float duration, float delay, bool hide, int depth, bool stopActions) {
    if (!isVisible()) return;
    if (stopActions) stopAllActions();
    const std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        if (isCornerMark(child)) continue;
        if (FyxBase* b = convertToFyxBase(child)) {
            b->runActionFadeOut(duration, delay, depth >= 1 && hide, depth - 1, stopActions);
            continue;
        }
        if (!child->isVisible()) continue;
        if (stopActions) child->stopAllActions();
        std::vector<engine::FiniteTimeAction*> steps;
        if (delay > 0.f) steps.push_back(engine::DelayTime::create(delay));
        steps.push_back(engine::FadeOut::create(duration));
        // Without hide the child stays visible at opacity 0.
        if (hide) steps.push_back(engine::Hide::create());
        child->runAction(engine::Sequence::create(steps));
    }
    // The layer waits for its children's fades before hiding, as hiding sooner would cut them off:
    // duration 0.3 and delay 0.2 hide it after 0.5 s.
    if (hide) runAction(engine::Sequence::create({engine::DelayTime::create(duration + delay), engine::Hide::create()}));
}

void FyxLayer::runActionFadeTo(float duration, uint8_t opacity, float delay, bool stopActions) {
    if (stopActions) stopAllActions();
    // Unlike the other two fades, this one leaves plain engine nodes alone and does not test the
    // layer's visibility.
    for (FyxBase* child : frameworkChildren()) child->runActionFadeTo(duration, opacity, delay, stopActions);
}

void FyxLayer::setEnabled(bool enabled, bool recursive) {
    // Passes false because the loop below does the recursion through the framework children.
    FyxBase::setEnabled(enabled, false);
    if (recursive)
        for (FyxBase* child : frameworkChildren()) child->setEnabled(enabled, true);
}

// The copy is autoreleased and has no parent, so the caller has to add or retain it.
FyxBase* FyxLayer::clone(bool copyAll, bool deep) {
    FyxLayer* copy = create();
    if (!copy) return nullptr;
    copy->setContentSize(getContentSize());
    copy->ignoreAnchorPointForPosition(isIgnoreAnchorPointForPosition());
    copyProperties(this, copy, copyAll);
    copy->clipEnabled_ = clipEnabled_;
    copy->clipRect_ = clipRect_;
    copy->clipInParent_ = clipInParent_;
    const std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        if (isCornerMark(child)) continue;
        if (FyxBase* b = convertToFyxBase(child)) {
            // Framework children are cloned whatever deep says; the flag is passed on to them. A
            // child whose clone is null is left out.
            if (FyxBase* c = b->clone(copyAll, deep)) copy->addChild(c->nodeInstance(), child->getZOrder(), child->getTag());
            continue;
        }
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        // Plain nodes are copied only when deep is set and they are sprites.
        if (!deep || !sprite) continue;
        // Shares the original's texture; the sprite's own children and running actions are not
        // carried over.
        engine::Sprite* s = engine::Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect(),
                                                              sprite->isTextureRectRotated());
        s->setFileName(sprite->getFileName());
        s->setPosition(sprite->getPosition());
        s->setScale(sprite->getScaleX(), sprite->getScaleY());
        s->setRotation(sprite->getRotation());
        s->setVisible(sprite->isVisible());
        s->setAnchorPoint(sprite->getAnchorPoint());
        s->setFlipX(sprite->isFlipX());
        s->setFlipY(sprite->isFlipY());
        s->setBlendFunc(sprite->getBlendFunc());
        copy->addChild(s, sprite->getZOrder(), sprite->getTag());
    }
    return copy;
}

void FyxLayer::loadSpriteTextureAddSuffix(const std::string& suffix, const std::string& extra, bool async) {
    for (FyxBase* child : frameworkChildren()) child->loadSpriteTextureAddSuffix(suffix, extra, async);
}

void FyxLayer::loadSpriteTextureRemoveSuffix(const std::string& suffix, bool async) {
    for (FyxBase* child : frameworkChildren()) child->loadSpriteTextureRemoveSuffix(suffix, async);
}

// --- engine::Layer -----------------------------------------------------------------------------

void FyxLayer::onEnter() {
    Layer::onEnter();
    // Follows the base call, and onExit undoes the two steps in reverse, so the framework part
    // enters after the engine layer and leaves before it.
    enterRunningScene();
}

void FyxLayer::onExit() {
    exitRunningScene();
    Layer::onExit();
}

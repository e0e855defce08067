/*
 * Shows an animated skeleton as a scene node. Each update advances the animation state, applies
 * its pose to the skeleton and then recomputes world transforms; drawing walks the skeleton's draw
 * order and turns each region attachment that can be shown into one textured quad. The skeleton
 * and the state are built on the same data object. Track events come back through a single
 * listener that passes them to the node's handlers, and since a handler may release the node, the
 * calls that play, clear or update hold a reference to it. Page textures live on the atlases and
 * are loaded on the game thread; a part whose page has none is skipped when drawing.
 */
#include "skeleton/SkeletonNode.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/base/GameThread.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "skeleton/SkeletonJson.h"

namespace skeleton {

namespace {

constexpr const char* kTag = "skeleton";

constexpr uint32_t kOneMinusSrcColor = engine::BlendFunc::kOneMinusSrcColor;
constexpr uint32_t kDstColor = engine::BlendFunc::kDstColor;

/// The blend function of a slot's blend mode, for a texture with or without premultiplied alpha.
engine::BlendFunc blendFor(BlendMode mode, bool premultiplied) {
    using engine::BlendFunc;
    // Normal and Additive depend on the alpha form, because a premultiplied texel already carries
    // its alpha and must not be multiplied by it again. Multiply and Screen use the same factors
    // for both. Multiply gives src * dst + dst * (1 - alpha): an opaque 0.5 over 0.8 gives 0.4.
    // Screen gives src + dst * (1 - src): 0.5 over 0.5 gives 0.75.
    switch (mode) {
        case BlendMode::Additive:
            return {premultiplied ? BlendFunc::kOne : BlendFunc::kSrcAlpha, BlendFunc::kOne};
        case BlendMode::Multiply:
            return {kDstColor, BlendFunc::kOneMinusSrcAlpha};
        case BlendMode::Screen:
            return {BlendFunc::kOne, kOneMinusSrcColor};
        case BlendMode::Normal:
            break;
    }
    return premultiplied ? BlendFunc::alphaPremultiplied() : BlendFunc::alphaNonPremultiplied();
}

/// 0..1 to 0..255, rounded to nearest (plain arithmetic: lround is a library call per channel).
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

/// Calls f(atlas) once for atlas and for every other atlas a region attachment of data shows.
template <class F>
void forEachAtlas(const SkeletonData& data, Atlas* atlas, F&& f) {
    // Many attachments usually share few atlases, so a linear search is enough to visit each one
    // once. Null is ignored, which covers both a missing atlas argument and an attachment without
    // one.
    std::vector<Atlas*> seen;
    auto visit = [&](Atlas* a) {
        if (!a || std::find(seen.begin(), seen.end(), a) != seen.end()) return;
        seen.push_back(a);
        f(*a);
    };
    visit(atlas);
    for (const auto& skin : data.skins()) {
        for (size_t slot = 0; slot < data.slots().size(); ++slot) {
            for (const auto& [name, attachment] : skin->attachments(int(slot))) {
                if (attachment && attachment->type() == AttachmentType::Region)
                    visit(static_cast<RegionAttachment*>(attachment.get())->atlas());
            }
        }
    }
}

}  // namespace

// --- Making -------------------------------------------------------------------------------------

SkeletonNode* SkeletonNode::createWithFiles(const std::string& jsonPath, const std::string& atlasPath, float scale) {
    // Without an atlas the reader still answers a skeleton, only with its region attachments
    // skipped, so the node can animate while showing no parts.
    engine::Ref<Atlas> atlas = Atlas::createFromFile(atlasPath);  // logs a failure
    engine::Ref<SkeletonData> data = SkeletonJson(atlas.get(), scale).readFile(jsonPath);
    if (!data) {
        engine::log(engine::LogLevel::Error, kTag, "%s: the skeleton cannot be read; the node shows nothing",
                    jsonPath.c_str());
    }
    // Null data is passed on deliberately: the constructor puts empty data in its place, so the
    // caller gets a node even when reading failed.
    return createWithData(data.get(), atlas.get());
}

// The node is autoreleased, so a caller that wants to keep it must retain it or add it to a parent
// before the pool is drained.
SkeletonNode* SkeletonNode::createWithData(SkeletonData* data, Atlas* atlas) {
    auto* node = new SkeletonNode(data, atlas);
    node->autorelease();
    return node;
}

SkeletonNode::SkeletonNode(SkeletonData* data, Atlas* atlas) : atlas_(atlas) {
    // From here on the code uses shown, never data: it holds a reference during construction and
    // is replaced by an empty skeleton when data is null, so it can be dereferenced below.
    engine::Ref<SkeletonData> shown(data);
    if (!shown) {
        engine::log(engine::LogLevel::Error, kTag, "skeleton node made without data; it shows nothing");
        shown = engine::makeRef<SkeletonData>();
        shown->setSourceName("<no skeleton data>");
    }
    // Other methods dereference the skeleton and the state without a check, so both must be set
    // here even when there is nothing to show.
    skeleton_ = engine::makeRef<Skeleton>(shown.get());
    state_ = engine::makeRef<AnimationState>(shown.get());
    state_->setListener(TrackListener(this, &SkeletonNode::onTrackEvent));
    // Skins may use atlases other than the one passed in, so those are loaded too. On another
    // thread this loads nothing but the node is still made; its parts appear only once
    // loadPageTextures has run on the game thread for each atlas.
    forEachAtlas(*shown, atlas, [](Atlas& a) { loadPageTextures(a); });
}

SkeletonNode::~SkeletonNode() {
    // Someone else may still hold the state; it must not call back into a node that is gone.
    state_->setListener(TrackListener());
}

// Answers true only when every page has a texture at the end. Calling it again is cheap, since
// loaded pages are skipped, and it retries the pages that failed before.
bool SkeletonNode::loadPageTextures(Atlas& atlas) {
    if (!engine::GameThread::isCurrent()) {
        engine::log(engine::LogLevel::Error, kTag,
                    "%s: page textures can only be made on the game thread; none were loaded",
                    atlas.sourceName().c_str());
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < atlas.pageCount(); ++i) {
        AtlasPage& page = atlas.page(i);
        if (page.texture) continue;  // loaded for an earlier node on the same atlas
        engine::Texture2D* texture = engine::TextureCache::shared()->addImage(page.path);
        if (!texture) {
            engine::log(engine::LogLevel::Error, kTag, "%s: page image '%s' cannot be loaded; the parts on it are not drawn",
                        atlas.sourceName().c_str(), page.path.c_str());
            // One bad page does not stop the others. Its texture stays null, which is what makes
            // prepareQuads skip the parts on it.
            ok = false;
            continue;
        }
        if (page.premultipliedAlpha) {
            // Decoding premultiplies every image, so a file stored premultiplied is multiplied twice.
            engine::log(engine::LogLevel::Warning, kTag,
                        "%s: page '%s' says its file holds premultiplied alpha; it is premultiplied again when "
                        "decoded, so soft edges will look darker",
                        atlas.sourceName().c_str(), page.name.c_str());
        }
        // A page without a positive declared width and height is not compared. A mismatch only
        // warns; the texture is still used.
        if (page.width > 0 && page.height > 0 &&
            (page.width != texture->getPixelsWide() || page.height != texture->getPixelsHigh())) {
            engine::log(engine::LogLevel::Warning, kTag,
                        "%s: page '%s' is declared %d x %d but its image is %d x %d; regions are placed by the "
                        "declared size",
                        atlas.sourceName().c_str(), page.name.c_str(), page.width, page.height,
                        texture->getPixelsWide(), texture->getPixelsHigh());
        }
        // A texture has one filter for both directions; the magnification filter is what shows.
        if (page.magFilter == "Nearest") texture->setAliasTexParameters();
        // The texture is stored on the atlas rather than on the node, so other nodes sharing that
        // atlas find it too.
        atlas.setPageTexture(i, texture);
    }
    return ok;
}

// --- Playing ------------------------------------------------------------------------------------

TrackEntry* SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    engine::Ref<SkeletonNode> keep(this);  // End and Start listeners run inside
    // The returned pointer carries no reference, so it is good only while something else holds the
    // entry; a caller keeping it longer needs its own.
    return state_->setAnimation(track, name, loop).get();
}

TrackEntry* SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    // Held for the same reason as in setAnimation: if a listener runs inside the call, it may
    // release the node.
    engine::Ref<SkeletonNode> keep(this);
    return state_->addAnimation(track, name, loop, delay).get();
}

void SkeletonNode::clearTrack(int track) {
    engine::Ref<SkeletonNode> keep(this);
    state_->clearTrack(track);
}

void SkeletonNode::clearTracks() {
    engine::Ref<SkeletonNode> keep(this);
    state_->clearTracks();
}

// A track with nothing on it counts as complete, so code waiting for a track to finish does not
// wait forever on an empty one.
bool SkeletonNode::isTrackComplete(int track) const {
    const TrackEntry* entry = state_->getCurrent(track);
    return !entry || entry->isComplete();
}

void SkeletonNode::onTrackEvent(const TrackEvent& event) {
    engine::Ref<SkeletonNode> keep(this);  // a listener may remove this node with cleanup
    // A stack rather than a single pointer, because a handler can start another animation and so
    // cause a nested event before this one returns. The innermost event is at the back. The
    // pointers refer to the caller's events and are valid only until the matching pop below.
    dispatching_.push_back(&event);
    switch (event.type) {
        case TrackEventType::Start: {
            const TrackHandler h = onStart_;  // copies: a listener may replace itself
            h(this, event.trackIndex);
            break;
        }
        case TrackEventType::End: {
            const TrackHandler h = onEnd_;
            h(this, event.trackIndex);
            break;
        }
        case TrackEventType::Complete: {
            const TrackHandler h = onComplete_;
            h(this, event.trackIndex);
            break;
        }
        case TrackEventType::Event: {
            const EventHandler h = onEvent_;
            // The handler takes the event by reference, so a null one must be filtered out before
            // it is dereferenced.
            if (event.event) h(this, event.trackIndex, *event.event);
            break;
        }
    }
    // This touches a member after the handler has run, which is why the reference taken at the top
    // must last to the end of the method.
    dispatching_.pop_back();
}

void SkeletonNode::onEnter() {
    engine::Node::onEnter();
    // Scheduled on every entry: removal with cleanup unschedules it, and the node may come back.
    scheduleUpdate();
}

void SkeletonNode::update(float dt) {
    // Held for the whole update: a listener may drop every other reference to the node.
    engine::Ref<SkeletonNode> keep(this);
    // Keeps the state object itself alive across both calls, even if state_ is given another
    // object meanwhile.
    engine::Ref<AnimationState> state = state_;
    // The order matters: time moves first, then the pose for that time is written to the skeleton,
    // then world transforms are derived from it. Deriving them earlier would draw the bones one
    // update behind.
    state->update(dt);
    state->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

// --- Pose, skins and attachments ----------------------------------------------------------------

void SkeletonNode::setToSetupPose() {
    skeleton_->setToSetupPose();
    // Drawing, bounds and boneWorldPosition read world transforms, so without this they would show
    // the old pose until the next update.
    skeleton_->updateWorldTransform();
}

void SkeletonNode::setBonesToSetupPose() {
    skeleton_->setBonesToSetupPose();
    skeleton_->updateWorldTransform();
}

// No world transforms are recomputed here, unlike in the two methods above, because resetting
// slots moves no bone.
void SkeletonNode::setSlotsToSetupPose() { skeleton_->setSlotsToSetupPose(); }

bool SkeletonNode::setSlotTexture(const std::string& slotName, const std::string& imagePath) {
    // Checked before the picture is loaded, so a misspelt slot name does not bring an unused image
    // into the cache. The overload called below checks again because it can also be called
    // directly.
    if (!skeleton_->findSlot(slotName)) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: setSlotTexture: no slot '%s'; nothing changed",
                    getData()->sourceName().c_str(), slotName.c_str());
        return false;
    }
    engine::Texture2D* texture = engine::TextureCache::shared()->addImage(imagePath);
    if (!texture) {
        engine::log(engine::LogLevel::Error, kTag, "%s: setSlotTexture: picture '%s' cannot be loaded; slot '%s' unchanged",
                    getData()->sourceName().c_str(), imagePath.c_str(), slotName.c_str());
        return false;
    }
    return setSlotTexture(slotName, texture);
}

bool SkeletonNode::setSlotTexture(const std::string& slotName, engine::Texture2D* texture) {
    if (!skeleton_->findSlot(slotName)) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: setSlotTexture: no slot '%s'; nothing changed",
                    getData()->sourceName().c_str(), slotName.c_str());
        return false;
    }
    if (!texture) {
        engine::log(engine::LogLevel::Error, kTag, "%s: setSlotTexture: no texture for slot '%s'; nothing changed",
                    getData()->sourceName().c_str(), slotName.c_str());
        return false;
    }
    // The texture is wrapped in an atlas of one region, so the slot draws it like any other
    // region. The name is the texture's cache key; a texture without one gets a made-up name, such
    // as "<texture for head>" for slot "head". Page and region share it, and setSlotRegion looks
    // the region up by it.
    std::string name = engine::TextureCache::shared()->keyForTexture(texture);
    if (name.empty()) name = "<texture for " + slotName + ">";
    engine::Ref<Atlas> atlas = Atlas::createSingleRegion(name, name, texture->getPixelsWide(), texture->getPixelsHigh());
    if (!atlas) return false;  // an empty texture; logged
    // The page has to be given its texture here, since prepareQuads skips regions whose page has
    // none.
    atlas->setPageTexture(0, texture);
    return skeleton_->setSlotRegion(slotName, atlas.get(), name) != nullptr;
}

// Puts the skeleton's origin on the node's anchor point. With an anchor at (50, 20) in points,
// skeleton position (10, 5) becomes (60, 25) in node space. Drawing, bounds and bone positions all
// use this shift, so they must change together.
engine::AffineTransform SkeletonNode::skeletonToNodeTransform() const {
    const engine::Vec2 ap = getAnchorPointInPoints();
    return engine::AffineTransform::translation(ap.x, ap.y);
}

// "World" means the skeleton's own space here: the answer is in node space, and a caller wanting
// scene coordinates must convert it further. It reflects the last world transform update.
engine::Vec2 SkeletonNode::boneWorldPosition(const std::string& boneName) const {
    const Bone* bone = skeleton_->findBone(boneName);
    if (!bone) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: boneWorldPosition: no bone '%s'",
                    getData()->sourceName().c_str(), boneName.c_str());
        // The value alone does not tell a missing bone from a real position; only the log line
        // does.
        return {};
    }
    return skeletonToNodeTransform().apply(bone->worldPosition());
}

// --- Bounds -------------------------------------------------------------------------------------

bool SkeletonNode::boundsThrough(const engine::AffineTransform& transform, engine::Rect& out) const {
    // The limits start inverted so that the first corner replaces all four. The lower start for
    // the maxima is -FLT_MAX because FLT_MIN is a tiny positive number and would be wrong for
    // shapes lying wholly at negative coordinates.
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    bool any = false;
    float v[8];
    for (const Slot* slot : skeleton_->drawOrder()) {
        const Attachment* a = slot->attachment();
        // Colour, opacity and texture are not looked at, so a fully transparent part or one with
        // no loaded image still widens the bounds.
        if (!a || a->type() != AttachmentType::Region) continue;
        static_cast<const RegionAttachment*>(a)->computeWorldVertices(slot->bone(), v);
        for (int i = 0; i < 8; i += 2) {
            // Each corner on its own, so a rotated node gets the box of the shape, not of a box.
            const engine::Vec2 p = transform.apply(engine::Vec2(v[i], v[i + 1]));
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        any = true;
    }
    // With no region attachment out is left as it was, and the callers rely on the false answer to
    // supply their own box.
    if (any) out = engine::Rect(minX, minY, maxX - minX, maxY - minY);
    return any;
}

engine::Rect SkeletonNode::getBoundingBox() const {
    // The left transform is applied first: skeleton to node, then node to parent.
    const engine::AffineTransform t = skeletonToNodeTransform().then(nodeToParentTransform());
    engine::Rect box;
    // With nothing to measure, the box has no size but still sits at the skeleton's origin, so it
    // follows the node instead of jumping to the parent's origin.
    if (!boundsThrough(t, box)) box = engine::Rect(t.apply(engine::Vec2()), engine::Size());
    return box;
}

engine::Rect SkeletonNode::getSkeletonBoundsInWorld() const {
    const engine::AffineTransform t = skeletonToNodeTransform().then(nodeToWorldTransform());
    engine::Rect box;
    if (!boundsThrough(t, box)) box = engine::Rect(t.apply(engine::Vec2()), engine::Size());
    return box;
}

// --- Drawing ------------------------------------------------------------------------------------

void SkeletonNode::warnOnce(const Attachment* attachment, const char* why) const {
    // Insertion fails for an attachment already in the set, so each is logged once per node
    // instead of every frame. Only the first reason is reported, even if a different one applies
    // later.
    if (!warned_.insert(attachment).second) return;
    engine::log(engine::LogLevel::Warning, kTag, "%s: attachment '%s' is not drawn: %s", getData()->sourceName().c_str(),
                attachment->name().c_str(), why);
}

// Appends to out without clearing it, in draw order, so later quads cover earlier ones.
void SkeletonNode::prepareQuads(const engine::AffineTransform& nodeToWorld, std::vector<DrawQuad>& out) const {
    const float opacity = float(getOpacity()) / 255.f;
    if (opacity <= 0.f) return;
    const engine::Color3B tint = getColor();
    const float tintR = float(tint.r) / 255.f, tintG = float(tint.g) / 255.f, tintB = float(tint.b) / 255.f;
    const engine::AffineTransform toWorld = skeletonToNodeTransform().then(nodeToWorld);

    float v[8], uv[8];
    for (const Slot* slot : skeleton_->drawOrder()) {
        const Attachment* a = slot->attachment();
        if (!a || a->type() != AttachmentType::Region) continue;
        const auto* region = static_cast<const RegionAttachment*>(a);
        const AtlasRegion* r = region->region();
        // These checks come before the alpha test, so a missing region or image is reported even
        // while the slot is faded out.
        if (!r || !r->page) {
            warnOnce(a, "it has no atlas region");
            continue;
        }
        engine::Texture2D* texture = r->page->texture.get();
        if (!texture) {
            warnOnce(a, "its atlas page image is not loaded");
            continue;
        }
        const engine::Color4F c = skeleton_->slotColor(*slot);
        const float alpha = std::clamp(c.a * opacity, 0.f, 1.f);
        if (alpha <= 0.f) continue;
        const bool premultiplied = texture->hasPremultipliedAlpha();
        // With white colours and alpha 0.5, a premultiplied texture gets colour bytes of 128 and
        // alpha 128; a straight one keeps 255 with alpha 128, since its blend function applies the
        // alpha.
        const float k = premultiplied ? alpha : 1.f;  // premultiplied texels need a premultiplied tint
        const engine::Color4B colour{toByte(c.r * tintR * k), toByte(c.g * tintG * k), toByte(c.b * tintB * k),
                                     toByte(alpha)};

        region->computeWorldVertices(slot->bone(), v);
        region->computeUVs(uv);
        DrawQuad dq;
        dq.texture = texture;
        // The blend function and the tint factor k must come from the same premultiplied flag, or
        // alpha would be applied twice or not at all.
        dq.blend = blendFor(slot->data().blendMode, premultiplied);
        // The attachment lists corners BL, TL, TR, BR; the quad wants them by name.
        engine::V3F_C4B_T2F* corners[4] = {&dq.quad.bl, &dq.quad.tl, &dq.quad.tr, &dq.quad.br};
        for (int i = 0; i < 4; ++i) {
            // Positions and texture coordinates are x, y pairs in the same corner order: i = 2,
            // the top right, reads elements 4 and 5 of both arrays.
            const engine::Vec2 p = toWorld.apply(engine::Vec2(v[2 * i], v[2 * i + 1]));
            engine::V3F_C4B_T2F& vert = *corners[i];
            vert.x = p.x;
            vert.y = p.y;
            vert.z = 0.f;
            vert.color = colour;
            vert.u = uv[2 * i];
            vert.v = uv[2 * i + 1];
        }
        out.push_back(dq);
    }
}

void SkeletonNode::draw(engine::Renderer* renderer, const engine::AffineTransform& nodeToWorld) {
    if (!renderer) return;
    // One list for every node: draws happen one at a time on the game thread.
    static std::vector<DrawQuad> quads;
    // Clearing keeps the vector's capacity, so drawing stops allocating for the list once it has
    // grown to the largest skeleton.
    quads.clear();
    prepareQuads(nodeToWorld, quads);
    for (const DrawQuad& q : quads) renderer->drawQuad(q.quad, q.texture, q.blend);
}

}  // namespace skeleton

#pragma once
/// @file SkeletonNode.h
/// A node that plays and draws one skeleton: it owns a Skeleton (the pose) and an
/// AnimationState (the tracks) over skeleton data that any number of nodes may share.
///
/// Loading and threads. Reading is split in two:
/// 1. Atlas::createFromFile / createFromText and SkeletonJson::readFile / readText make the
///    atlas and the skeleton data. They make no texture and touch no global state, so they may
///    run on a worker thread (hold the results in engine::Ref and hand them to the game thread).
/// 2. `createWithData` (and `createWithFiles`, which does both steps at once) runs on the game
///    thread: it gives every atlas page without a texture the one engine::TextureCache::shared()
///    ->addImage(page path) answers. A page whose image was preloaded (TextureCache's async load)
///    is found in the cache at once. Textures upload to GL lazily, at the first draw.
/// A page whose image cannot be loaded is logged and the parts on it are not drawn.
///
/// Per frame. The node schedules its own update when it enters the running scene, so it follows
/// its own pause state only: pausing a parent (pauseSchedulerAndActions) does not stop a
/// skeleton child, pausing the node itself does. Each update: AnimationState::update(dt) (which
/// calls the listeners), AnimationState::apply, Skeleton::updateWorldTransform. Drawing uses the
/// world transforms as of the last update (or the last setup-pose call below); after moving
/// bones by hand, call getSkeleton()->updateWorldTransform().
///
/// Spaces and the anchor. Skeleton space is y-up, in points. The skeleton's origin sits at the
/// node's position; scale (negative x mirrors), rotation and skew turn around that origin. A
/// skeleton has no natural content size: the node's stays 0 × 0 unless the game sets one, and
/// the anchor point is ignored for placement either way (the skeleton is shifted by the anchor
/// in points, so setting a content size and anchor (0.5, 0) does not move it). Node space is
/// skeleton space shifted by getAnchorPointInPoints() (the same space while the content size is
/// zero); child nodes live in it as usual. (With ignoreAnchorPointForPosition set, the origin
/// sits at position + anchor in points instead, as for any node.)
///
/// Drawing. Each slot in draw order showing a region attachment is one quad: the attachment's
/// corners through its bone's world transform, then skeleton → node → world. Its colour is
/// node colour × node opacity × skeleton colour × slot colour × attachment colour, premultiplied
/// by alpha for premultiplied page textures (engine::Image decodes every page that way), with the
/// blend function matching the slot's blend mode and the texture's alpha. The renderer batches
/// consecutive quads of one page texture and blend function into one draw call. A part whose
/// region or page texture is missing is not drawn (logged once per node and part).
///
/// Listeners. Start, end, complete and user-event listeners receive the node and the track
/// index (and the event). During the call `currentTrackEvent()` tells the rest (the entry, its
/// animation name, the loop count). A listener may do anything to the node, including removing
/// it from its parent with cleanup: the node keeps itself alive until the dispatch and the
/// update that caused it have returned.
///
/// Bad data never crashes: files that do not load give an empty node (logged) that draws
/// nothing and knows no animation; unknown names are logged and change nothing. Game thread
/// only.

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/base/Handler.h"
#include "engine/base/Ref.h"
#include "engine/math/AffineTransform.h"
#include "engine/nodes/BlendFunc.h"
#include "engine/nodes/Node.h"
#include "engine/render/Quad.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Atlas.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"

namespace engine {
class Texture2D;
}

namespace skeleton {

class SkeletonNode : public engine::Node {
public:
    /// Called with the node and the track index (start, end, complete).
    using TrackHandler = engine::Handler<void(SkeletonNode* node, int trackIndex)>;
    /// Called with the node, the track index and the keyed user event.
    using EventHandler = engine::Handler<void(SkeletonNode* node, int trackIndex, const Event& event)>;

    /// One quad as drawing queues it: corners in world space, its page texture (not retained: the
    /// atlas page holds it), its blend function.
    struct DrawQuad {
        engine::V3F_C4B_T2F_Quad quad;
        engine::Texture2D* texture = nullptr;
        engine::BlendFunc blend = engine::BlendFunc::alphaPremultiplied();
    };

    /// An autoreleased node reading the atlas and the skeleton JSON (at load scale `scale`) now,
    /// on the game thread. Files that do not load give an empty node (logged), never null.
    static SkeletonNode* createWithFiles(const std::string& jsonPath, const std::string& atlasPath, float scale = 1.f);
    /// An autoreleased node on shared data (retained). Loads the page textures of atlas and of
    /// every atlas the data's attachments show (atlas may be null then). Null data gives an empty
    /// node (logged). Game thread.
    static SkeletonNode* createWithData(SkeletonData* data, Atlas* atlas);

    /// Gives every page of atlas that has no texture yet the texture of its image file (through
    /// TextureCache::shared(); nearest filtering when the page asks for it). Answers false when
    /// some page image could not be loaded (logged). Game thread.
    static bool loadPageTextures(Atlas& atlas);

    ~SkeletonNode() override;

    // --- What is shown ---------------------------------------------------------------------

    /// The posed skeleton (never null) and the animation state (never null).
    Skeleton* getSkeleton() const { return skeleton_.get(); }
    AnimationState* getState() const { return state_.get(); }
    /// The shared data (never null; empty for a node whose files did not load), and the atlas
    /// given at creation (may be null).
    SkeletonData* getData() const { return skeleton_->data(); }
    Atlas* getAtlas() const { return atlas_.get(); }

    // --- Playing (AnimationState; see there for the rules) ---------------------------------

    /// Plays the named animation on a track from its start, replacing what plays there. Answers
    /// the entry (owned by the state) or null (logged) for an unknown name or track.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    /// Queues the named animation after what plays or waits on a track (delay as in
    /// AnimationState::addAnimation). Answers the entry or null (logged).
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0.f);
    /// Ends what plays on a track and drops its queue; the pose stays as it is.
    void clearTrack(int track);
    /// clearTrack on every track.
    void clearTracks();
    /// The entry playing on a track, or null.
    TrackEntry* getCurrent(int track) const { return state_->getCurrent(track); }
    /// The name of the animation playing on a track; "" when nothing plays there or a
    /// non-looping animation has ended.
    std::string currentAnimationName(int track) const { return state_->currentAnimationName(track); }
    /// True when nothing plays on the track, or the entry playing there has reached the end of
    /// its animation (a looping one: the end of its first loop).
    bool isTrackComplete(int track) const;

    /// Fade time in seconds when animation `to` replaces `from` on a track.
    void setMix(const std::string& from, const std::string& to, float seconds) { state_->setMix(from, to, seconds); }
    /// Fade time for pairs without their own mix (0: cut at once).
    void setDefaultMix(float seconds) { state_->setDefaultMix(seconds); }
    /// Speed of every track (1 = normal; negative is read as 0).
    void setTimeScale(float scale) { state_->setTimeScale(scale); }
    float getTimeScale() const { return state_->timeScale(); }

    // --- Pose, skins and attachments -------------------------------------------------------

    /// Bones and slots to the setup pose (world transforms recomputed).
    void setToSetupPose();
    /// Bones to the setup pose (world transforms recomputed).
    void setBonesToSetupPose();
    /// Slots (colours, attachments, draw order) to the setup pose; attachments made at run
    /// time (setSlotTexture) are dropped.
    void setSlotsToSetupPose();
    /// Switches skin by name (see Skeleton::setSkin); false (logged) for an unknown name, which
    /// falls back to the default skin.
    bool setSkin(const std::string& name) { return skeleton_->setSkin(name); }
    /// Shows the named attachment in the named slot ("" empties it). False (logged) for an
    /// unknown slot or attachment.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName) {
        return skeleton_->setAttachment(slotName, attachmentName);
    }
    /// The bone or slot named so, or null.
    Bone* findBone(const std::string& name) const { return skeleton_->findBone(name); }
    Slot* findSlot(const std::string& name) const { return skeleton_->findSlot(name); }

    /// Shows an image file in a slot: the picture (TextureCache::shared()->addImage, RGBA8888) as
    /// a one-region atlas, on a region attachment that takes the placement and size of the slot's
    /// setup attachment (see Skeleton::setSlotRegion). An unknown slot or an image that does not
    /// load changes nothing (logged); answers whether the picture is shown.
    bool setSlotTexture(const std::string& slotName, const std::string& imagePath);
    /// The same with a texture already made (retained by the attachment).
    bool setSlotTexture(const std::string& slotName, engine::Texture2D* texture);

    /// A bone's origin in node space (see the file comment), as of the last world transform.
    /// (0, 0) with a log line for an unknown bone.
    engine::Vec2 boneWorldPosition(const std::string& boneName) const;
    /// Maps skeleton space to node space (a translation by the anchor in points).
    engine::AffineTransform skeletonToNodeTransform() const;

    // --- Listeners -------------------------------------------------------------------------

    /// Called when an entry starts playing on a track.
    void setStartListener(TrackHandler handler) { onStart_ = std::move(handler); }
    /// Called when an entry stops playing (replaced, cleared, or followed by a queued one).
    void setEndListener(TrackHandler handler) { onEnd_ = std::move(handler); }
    /// Called when an entry reaches its animation's end (every loop end for a looping one; not
    /// for an entry replaced before its end).
    void setCompleteListener(TrackHandler handler) { onComplete_ = std::move(handler); }
    /// Called for each keyed user event passed.
    void setEventListener(EventHandler handler) { onEvent_ = std::move(handler); }
    /// The event being dispatched to one of the listeners above (entry, animation name, loop
    /// count), or null outside such a call.
    const TrackEvent* currentTrackEvent() const { return dispatching_.empty() ? nullptr : dispatching_.back(); }

    // --- Node ------------------------------------------------------------------------------

    /// The box, in the parent's space, of every shown region's corners through the node's
    /// transform (for hit tests). A zero-size box at the node's position when nothing is shown.
    engine::Rect getBoundingBox() const override;
    /// The same box in world space (the running scene's space).
    engine::Rect getSkeletonBoundsInWorld() const;
    /// The same as getSkeletonBoundsInWorld: a skeleton's box is its pose, not a content size.
    engine::Rect getBoundingBoxInWorld() const override { return getSkeletonBoundsInWorld(); }

    /// Schedules the per-frame update (see the file comment).
    void onEnter() override;
    /// Advances the animation state by dt and poses the skeleton.
    void update(float dt) override;
    /// Queues one quad per shown region attachment.
    void draw(engine::Renderer* renderer, const engine::AffineTransform& nodeToWorld) override;

    /// The quads draw would queue with nodeToWorld, appended to out (for benchmarks and tests).
    void prepareQuads(const engine::AffineTransform& nodeToWorld, std::vector<DrawQuad>& out) const;

protected:
    SkeletonNode(SkeletonData* data, Atlas* atlas);

private:
    void onTrackEvent(const TrackEvent& event);
    /// Logs a part that cannot be drawn, once per node and attachment.
    void warnOnce(const Attachment* attachment, const char* why) const;
    /// The box of every shown corner through transform, or false when nothing is shown.
    bool boundsThrough(const engine::AffineTransform& transform, engine::Rect& out) const;

    engine::Ref<Atlas> atlas_;
    engine::Ref<Skeleton> skeleton_;
    engine::Ref<AnimationState> state_;
    TrackHandler onStart_, onEnd_, onComplete_;
    EventHandler onEvent_;
    /// Events being dispatched, innermost last (a listener may cause more).
    std::vector<const TrackEvent*> dispatching_;
    mutable std::unordered_set<const Attachment*> warned_;
};

}  // namespace skeleton

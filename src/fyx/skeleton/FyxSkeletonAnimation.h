#pragma once
/// @file FyxSkeletonAnimation.h
/// The framework's skeleton node: a skeleton::SkeletonNode that is also a framework node
/// (touch behaviour through FyxBase), plays animations by name on tracks with completion and
/// user-event handlers, answers where its slots and bones are, and can show any picture in a
/// slot in place of the slot's own attachment (how the pet is dressed).
///
/// Data. A node made from files loads its own skeleton data (isOwnsSkeletonData); one made from
/// a FyxSkeletonData retains it, so many nodes share one parse (FyxSkeletonDataCache). Every node,
/// clones included, holds the runtime data and atlas by reference count, so a clone keeps drawing
/// when the node it was cloned from is gone. Files that do not load give an empty node (logged)
/// that draws nothing and plays nothing; the factories never answer null.
///
/// Page textures are made on the game thread when the node is created: each page first takes a
/// texture registered in FyxSlotTextureRegistry under its image, else the image file through
/// engine::TextureCache.
///
/// Animation. Track 0 unless given. The completion handler is called with the node and the
/// track each time an entry reaches its animation's end (every loop of a looping one; never for
/// an entry replaced before its end); the event handler for each keyed user event. Handlers hold
/// their targets weakly (a dead target is not called) and may do anything to the node, including
/// removing it with cleanup: the node stays alive until the call that raised the event returns.
/// During a handler call, currentTrackEvent() tells the entry, its animation name and the loop
/// count.
///
/// Spaces. Skeleton space is y-up points with the skeleton's origin at the node's position (see
/// skeleton::SkeletonNode). The node has no content size of its own: its box is the box of the
/// pictures it shows (getBoundingBox, in the parent's space). The slot and bone positions below
/// add the node's position and the root bone's world position to the bone's world position; they
/// do not apply the node's scale or rotation (our skeletons keep the root bone at the origin, so
/// the root bone's part is zero). Use convertToWorldSpace(boneWorldPosition(...)) for a true screen
/// position.
///
/// Game thread only, like every node.

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Handler.h"
#include "engine/base/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "fyx/skeleton/FyxSkeletonData.h"
#include "fyx/touch/FyxBase.h"
#include "skeleton/SkeletonNode.h"

namespace engine {
class Texture2D;
}

class FyxSkeletonAnimation : public skeleton::SkeletonNode, public FyxBase {
public:
    /// Completion: (the node, the track index).
    using CompletedHandler = engine::Handler<void(FyxSkeletonAnimation* node, int trackIndex)>;
    /// User event: (the node, the event's name, float value, int value, string value ("" when
    /// it has none), the track index).
    using EventsTriggerHandler =
        engine::Handler<void(FyxSkeletonAnimation* node, const std::string& eventName, float floatValue, int intValue,
                             const std::string& stringValue, int trackIndex)>;

    // --- Making (each answers an autoreleased node, never null) --------------------------------

    /// Loads the atlas file and the skeleton JSON (at load scale `scale`) for this node alone.
    static FyxSkeletonAnimation* createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                                float scale = 1.f);
    /// Loads the skeleton JSON for this node alone, with regions from atlas (retained).
    static FyxSkeletonAnimation* createWithFile(const std::string& skeletonDataFile, skeleton::Atlas* atlas,
                                                float scale = 1.f);
    /// A node on shared data (retained; its file names are taken over).
    static FyxSkeletonAnimation* createWithData(FyxSkeletonData* data);
    /// A node on runtime skeleton data (retained), with atlas (retained; may be null when the
    /// data's attachments hold their atlases).
    static FyxSkeletonAnimation* createWithData(skeleton::SkeletonData* data, skeleton::Atlas* atlas = nullptr);

    ~FyxSkeletonAnimation() override;

    /// The files the node's data came from ("" when unknown).
    const std::string& getSkeletonDataFile() const { return skeletonDataFile_; }
    const std::string& getAtlasFile() const { return atlasFile_; }
    /// True when the node loaded its own files; false when made from shared data.
    bool isOwnsSkeletonData() const { return ownsSkeletonData_; }
    /// The shared data the node was made from, or null.
    FyxSkeletonData* getSharedSkeletonData() const { return sharedData_.get(); }

    // --- Animation -----------------------------------------------------------------------------

    /// Plays the named animation on the track from its start, replacing what plays there.
    /// Answers the entry, or null (logged) for an unknown name.
    skeleton::TrackEntry* playAnimation(const std::string& name, bool loop, int track = 0);
    /// Queues the named animation on the track, delay seconds after the entry before it starts
    /// (delay <= 0: when it ends). Answers the entry, or null (logged).
    skeleton::TrackEntry* addAnimation(const std::string& name, bool loop, int track = 0, float delay = 0.f);
    /// Clears the track (what plays stops where it is; the queue is dropped).
    void stopAnimation(int track = 0);
    /// Clears every track.
    void clearAllAnimation();
    /// The animation of that name in the skeleton data, or null.
    const skeleton::Animation* getAnimation(const std::string& name) const;
    /// Cross-fade seconds when `to` replaces `from`.
    void setAnimationMix(const std::string& from, const std::string& to, float duration);
    /// The same duration for every ordered pair of different names among the first count.
    void setAnimationMix(const char* const* names, int count, float duration);
    void setAnimationMix(const std::vector<std::string>& names, float duration);
    /// True when nothing plays on the track, or its entry has reached its animation's end.
    bool isSkeletonAniCompleted(int track = 0) const;
    /// True when the track has an entry and that entry loops.
    bool isAnimationLoop(int track = 0) const;
    /// The animation playing on the track; "" when nothing plays or a non-looping one has ended.
    std::string getPlayingAnimationName(int track = 0) const;
    /// The animation last started on the track (kept after it ends), "" when none.
    std::string getAnimationName(int track = 0) const;

    /// The completion handler (see the file comment); an empty handler clears it.
    void setOnSkeletonCompleted(const CompletedHandler& handler) { onCompleted_ = handler; }
    template <class T, class M>
    void setOnSkeletonCompleted(T* target, void (M::*handler)(FyxSkeletonAnimation*, int)) {
        static_assert(std::is_base_of_v<M, T>, "the handler must be a member of the target's class");
        onCompleted_ = target && handler ? CompletedHandler(static_cast<M*>(target), handler) : CompletedHandler();
    }
    /// The same with a handler taking the node as an engine::Node.
    template <class T, class M>
    void setOnSkeletonCompleted(T* target, void (M::*handler)(engine::Node*, int)) {
        static_assert(std::is_base_of_v<M, T>, "the handler must be a member of the target's class");
        if (!target || !handler) {
            onCompleted_ = CompletedHandler();
            return;
        }
        M* object = static_cast<M*>(target);
        // Guarded by the target: once it dies the handler does nothing.
        onCompleted_ = CompletedHandler(static_cast<engine::Object*>(object),
                                        [object, handler](FyxSkeletonAnimation* node, int track) {
                                            (object->*handler)(node, track);
                                        });
    }
    /// The user-event handler (see the file comment); an empty handler clears it.
    void setOnSkeletonEventsTrigger(const EventsTriggerHandler& handler) { onEventsTrigger_ = handler; }
    template <class T, class M>
    void setOnSkeletonEventsTrigger(T* target, void (M::*handler)(FyxSkeletonAnimation*, const std::string&, float,
                                                                   int, const std::string&, int)) {
        static_assert(std::is_base_of_v<M, T>, "the handler must be a member of the target's class");
        onEventsTrigger_ =
            target && handler ? EventsTriggerHandler(static_cast<M*>(target), handler) : EventsTriggerHandler();
    }

    // --- Slots and bones -----------------------------------------------------------------------

    /// Shows the image file in the slot, stretched over the place and size of the slot's setup
    /// picture, on a one-region atlas of the given pixel format name. The texture is the one
    /// registered in FyxSlotTextureRegistry under the file name, else the file through
    /// engine::TextureCache. A picture this node put in the slot before is let go. An unknown
    /// slot, or an image that cannot be loaded, changes nothing (logged). Answers whether the
    /// picture is shown.
    bool setSlotTexture(const std::string& slotName, const std::string& imageFile,
                        const std::string& textureFormat = "RGBA8888");
    bool setSlotTexture(skeleton::Slot* slot, const std::string& imageFile,
                        const std::string& textureFormat = "RGBA8888");
    /// The same with a texture in memory (registered under "_slotTextureKey_" for the call).
    bool setSlotTexture(const std::string& slotName, engine::Texture2D* texture);
    bool setSlotTexture(skeleton::Slot* slot, engine::Texture2D* texture);
    /// Lets go of the picture setSlotTexture put in the slot, if any, and empties the slot.
    /// Nothing for an unknown slot.
    void clearSlotTexture(const std::string& slotName);
    void clearSlotTexture(skeleton::Slot* slot);

    /// Where the slot's bone origin lies relative to the slot's picture ((0, 0) its bottom-left,
    /// (1, 1) its top-right). (0, 0) for an unknown slot or one without a picture.
    engine::Vec2 getSlotAnchorPoint(const std::string& slotName) const;
    engine::Vec2 getSlotAnchorPoint(const skeleton::Slot* slot) const;
    /// The slot's anchor point (as above), position (getSlotWorldPosition), picture size (the
    /// region attachment's width and height) and the local rotation of its bone (degrees,
    /// counter-clockwise). False, with every output untouched, for an unknown slot.
    bool getSlotInfo(const std::string& slotName, engine::Vec2& anchor, engine::Vec2& position, engine::Size& size,
                     float& rotation) const;
    bool getSlotInfo(const skeleton::Slot* slot, engine::Vec2& anchor, engine::Vec2& position, engine::Size& size,
                     float& rotation) const;
    /// Node position + world position of bone "root" + world position of the slot's bone.
    /// The node position alone for an unknown slot.
    engine::Vec2 getSlotWorldPosition(const std::string& slotName) const;
    engine::Vec2 getSlotWorldPosition(const skeleton::Slot* slot) const;
    /// Node position + world position of bone "root" + world position of the bone. The node
    /// position alone for an unknown bone.
    engine::Vec2 getBoneWorldPosition(const std::string& boneName) const;
    engine::Vec2 getBoneWorldPosition(const skeleton::Bone* bone) const;

    // --- Framework node ------------------------------------------------------------------------

    /// Hit tests use (-width × anchor x, -height × anchor y, width, height) in node space.
    void setTouchAbleSize(engine::Size size);

    int getFyxInstanceType() const override { return kFyxTypeSkeleton; }
    engine::Node* nodeInstance() override { return this; }
    /// Registers a one-touch handler when click-able or move-able (see FyxBase).
    void addTouchDelegate() override;
    /// The customised touch rectangle when set, else the box of the shown pictures in the
    /// parent's space against the touch in the parent's space.
    bool containsTouchLocation(engine::Touch* touch) override;
    /// A skeleton has no sprite texture to swap: these do nothing.
    void loadSpriteTexture(bool async) override {}
    void unloadSpriteTexture() override {}
    void loadSpriteTextureAddSuffix(const std::string& suffix, const std::string& extra, bool async) override {}
    void loadSpriteTextureRemoveSuffix(const std::string& suffix, bool async) override {}
    /// The size of getBoundingBox.
    engine::Size getContentScaleSize() override;
    /// getBoundingBox through the parent's node-to-world transform.
    engine::Rect getContentRectInWorld() override;
    /// getContentRectInWorld brought into the node's space.
    engine::Rect getContentRectNotTransform() override;
    /// Does nothing: the press effect does not change a skeleton's opacity.
    void setOpacity2(uint8_t opacity) override {}
    /// Stores the colour and tints the node with it.
    void setColor2(engine::Color3B color) override;
    engine::Color3B getColor2() override { return color2_; }
    /// After delay: show (with showHidden), then fade in. depth is not used by skeletons.
    void runActionFadeIn(float duration, float delay = 0.f, bool showHidden = false, int depth = 0,
                         bool stopActions = false) override;
    /// After delay: fade out, then hide (with hide).
    void runActionFadeOut(float duration, float delay = 0.f, bool hide = false, int depth = 0,
                          bool stopActions = false) override;
    /// After delay: fade to opacity.
    void runActionFadeTo(float duration, uint8_t opacity, float delay = 0.f, bool stopActions = false) override;
    /// A node on the same data (shared: the same FyxSkeletonData, or the same runtime data and
    /// atlas), with the framework properties (copyProperties; copyAll adds handlers and flags),
    /// the opacity and the stored colour. Autoreleased; answers its framework part.
    FyxBase* clone(bool copyAll = true, bool deep = false) override;
    /// A node on the same runtime data and atlas (shared by reference count) with the same file
    /// names; with copyFrameworkProperties also the framework properties, opacity and colour.
    /// Autoreleased.
    FyxSkeletonAnimation* cloneWithSkeletonData(bool copyFrameworkProperties = true, bool copyAll = true);

    /// Enters the running scene: schedules the animation update, then registers for touches.
    void onEnter() override;
    /// Leaves the running scene: unregisters from touches.
    void onExit() override;

protected:
    FyxSkeletonAnimation(skeleton::SkeletonData* data, skeleton::Atlas* atlas);

private:
    // The runtime's start, completion and event listeners feed the handlers above; hidden so
    // that nobody replaces them by mistake.
    using skeleton::SkeletonNode::setCompleteListener;
    using skeleton::SkeletonNode::setEventListener;
    using skeleton::SkeletonNode::setStartListener;

    /// A picture setSlotTexture put in a slot: the attachment and the one-page atlas it shows.
    struct SlotPicture {
        int slotIndex;
        engine::Ref<skeleton::RegionAttachment> attachment;
        engine::Ref<skeleton::Atlas> atlas;
    };

    /// Page textures from the registry first, then the node (whose constructor loads the rest).
    static FyxSkeletonAnimation* make(skeleton::SkeletonData* data, skeleton::Atlas* atlas);
    void onTrackStart(skeleton::SkeletonNode* node, int track);
    void onTrackComplete(skeleton::SkeletonNode* node, int track);
    void onTrackUserEvent(skeleton::SkeletonNode* node, int track, const skeleton::Event& event);
    /// Forgets the picture made for slotIndex; answers whether there was one.
    bool dropSlotPicture(int slotIndex);
    /// Copies file names, opacity and colour (and, when asked, framework properties) to a clone.
    void copyToClone(FyxSkeletonAnimation* clone, bool copyFrameworkProperties, bool copyAll);

    std::string skeletonDataFile_;
    std::string atlasFile_;
    engine::Ref<FyxSkeletonData> sharedData_;
    bool ownsSkeletonData_ = false;
    std::vector<SlotPicture> slotPictures_;
    std::map<int, std::string> startedAnimations_;
    CompletedHandler onCompleted_;
    EventsTriggerHandler onEventsTrigger_;
    engine::Color3B color2_{255, 255, 255};
};

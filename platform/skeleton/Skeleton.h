#pragma once
/// @file Skeleton.h
/// One posed instance of shared skeleton data: bones with local and world transforms, slots with
/// their colours and attachments, the draw order, the current skin, and the skeleton's colour.
///
/// A frame goes: AnimationState::update, AnimationState::apply (writes local poses, slot colours,
/// attachments, draw order), then `updateWorldTransform` (parents first), then drawing or
/// queries (bone world positions, `getBounds`). Game thread; one skeleton is not shared between
/// threads.
///
/// Attachment lookup: a slot's attachment named N is the current skin's entry (slot, N) if it has
/// one, else the default skin's.
///
/// Switching skins on a live skeleton (`setSkin`), slot by slot:
/// - a slot showing an attachment that the old skin (or the default skin) lists under name N
///   shows the new skin's N (or the default skin's N); when neither lists N, it shows its setup
///   attachment as the new skin resolves it, or nothing;
/// - an empty slot whose setup attachment the old skin could not resolve (so it was empty for want
///   of a skin) shows the setup attachment as the new skin resolves it;
/// - any other slot (emptied on purpose, or showing an attachment made at run time) is left alone.
/// So a slot shows what it would show had the new skin been set from the start, except where an
/// animation or a caller chose otherwise. Bones, colours and draw order are not touched.

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "skeleton/Bone.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/Slot.h"

namespace skeleton {

class Atlas;

class Skeleton : public engine::Object {
public:
    /// A skeleton over data (retained), in its setup pose with only the default skin, world
    /// transforms computed. Null data (logged) gives a skeleton with no bones.
    explicit Skeleton(SkeletonData* data);
    ~Skeleton() override;

    /// The shared data this skeleton poses.
    SkeletonData* data() const { return data_.get(); }

    // --- Bones -------------------------------------------------------------------------------

    /// Bones in data order (parents first). The vector never changes size.
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    /// The first bone, or null for a skeleton without bones.
    Bone* rootBone() { return bones_.empty() ? nullptr : &bones_.front(); }
    /// The bone named `name`, or null.
    Bone* findBone(const std::string& name);
    const Bone* findBone(const std::string& name) const;
    /// Bone i, or null when out of range.
    Bone* boneAt(int i) { return i >= 0 && size_t(i) < bones_.size() ? &bones_[size_t(i)] : nullptr; }

    // --- Slots and draw order ----------------------------------------------------------------

    /// Slots in data order. The vector never changes size.
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    /// The slot named `name`, or null.
    Slot* findSlot(const std::string& name);
    const Slot* findSlot(const std::string& name) const;
    /// Slot i, or null when out of range.
    Slot* slotAt(int i) { return i >= 0 && size_t(i) < slots_.size() ? &slots_[size_t(i)] : nullptr; }

    /// Slots in the order they are drawn, back to front.
    const std::vector<Slot*>& drawOrder() const { return drawOrder_; }
    /// Sets the draw order from slot indices; an empty list, or one that is not a permutation of
    /// all slots, restores the setup order.
    void setDrawOrder(const std::vector<int>& slotOrder);

    // --- Pose ----------------------------------------------------------------------------------

    /// Where root bones are placed in skeleton space (added to their own x, y).
    float x = 0.f;
    float y = 0.f;
    /// The skeleton's colour, multiplied into every slot's.
    engine::Color4F color;

    /// Computes every bone's world transform from the local poses, parents first.
    void updateWorldTransform();
    /// Bones and slots to the setup pose.
    void setToSetupPose();
    /// Every bone's local pose to its setup values.
    void setBonesToSetupPose();
    /// Every slot's colour and attachment (resolved through the current skin) to its setup
    /// values, and the draw order to the setup order. Attachments made at run time are dropped.
    void setSlotsToSetupPose();

    // --- Skins and attachments ---------------------------------------------------------------

    /// The current skin, or null when only the default skin is used.
    const Skin* skin() const { return skin_; }
    /// Switches to the skin named `name` (see the file comment). "default" uses only the default
    /// skin. An empty or unknown name is logged and also falls back to the default skin; answers
    /// false then.
    bool setSkin(const std::string& name);
    /// Switches to skin, which must belong to this skeleton's data (null or the default skin:
    /// only the default skin).
    void setSkin(const Skin* skin);

    /// The attachment a slot would show for `attachmentName` (current skin, then default), or null.
    Attachment* getAttachment(const std::string& slotName, const std::string& attachmentName) const;
    Attachment* getAttachment(int slotIndex, const std::string& attachmentName) const;
    /// Shows the named attachment in the named slot; an empty attachment name empties it. Answers
    /// false (logged, nothing changed) for an unknown slot or attachment.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);

    /// Replaces what a slot shows by a new region attachment showing `regionName` of atlas. It
    /// takes the placement (x, y, rotation, scale, width, height) of the slot's setup attachment as
    /// the current skin resolves it; without a setup region attachment it is centred on the bone
    /// at the region's original size times the data's load scale. The slot owns the new attachment (until its attachment
    /// changes again). Answers it, or null (nothing changed) for an unknown slot (a debug line) or
    /// region (logged).
    RegionAttachment* setSlotRegion(const std::string& slotName, Atlas* atlas, const std::string& regionName);

    // --- Colour and bounds -------------------------------------------------------------------

    /// The colour a slot is drawn with: skeleton colour × slot colour (× the attachment's own
    /// colour for a region attachment).
    engine::Color4F slotColor(const Slot& slot) const;
    /// The axis-aligned box, in skeleton space, of the corners of every region attachment shown
    /// (world transforms as of the last updateWorldTransform). A zero rectangle at the origin when
    /// nothing is shown.
    engine::Rect getBounds() const;

private:
    /// The attachment for (slot, name) through the current skin, then the default skin.
    Attachment* resolve(const Skin* skin, int slotIndex, const std::string& name) const;
    void setSlotToSetupPose(Slot& slot);

    engine::Ref<SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<Slot*> drawOrder_;
    const Skin* skin_ = nullptr;
};

}  // namespace skeleton

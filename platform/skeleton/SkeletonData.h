#pragma once
/// @file SkeletonData.h
/// Everything a skeleton file defines, shared read-only by every skeleton and animation state
/// made from it: bones (parents first), slots (in setup draw order), skins (always including
/// "default"), event declarations and animations.
///
/// Threads: readers build it on any thread with plain `new` (held in an engine::Ref via
/// Ref::adopt; never autoreleased); it holds no texture and no global state. Once handed over it
/// is only read, so any number of skeletons on the game thread may share it. The building calls
/// below are for readers and tests, before the data is shared.

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Object.h"
#include "skeleton/Animation.h"
#include "skeleton/BoneData.h"
#include "skeleton/EventData.h"
#include "skeleton/Skin.h"
#include "skeleton/SlotData.h"

namespace skeleton {

class SkeletonData : public engine::Object {
public:
    /// Empty data with an empty default skin. Build it with the add… calls.
    SkeletonData();
    ~SkeletonData() override;

    /// The file (or text name) the data was read from, for log lines.
    const std::string& sourceName() const { return sourceName_; }
    void setSourceName(std::string name) { sourceName_ = std::move(name); }
    /// The load scale applied to lengths, positions and sizes when reading.
    float scale() const { return scale_; }
    void setScale(float s) { scale_ = s; }

    /// The setup-pose bounds the file declares ("skeleton": x, y, width, height; scaled), 0 if none.
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

    /// Bones, parents before children.
    const std::vector<BoneData>& bones() const { return bones_; }
    /// The bone named `name`, or null.
    const BoneData* findBone(const std::string& name) const;
    /// The bone's index, or -1.
    int findBoneIndex(const std::string& name) const;

    /// Slots in setup draw order.
    const std::vector<SlotData>& slots() const { return slots_; }
    /// The slot named `name` (or its index), or null (-1).
    const SlotData* findSlot(const std::string& name) const;
    int findSlotIndex(const std::string& name) const;

    /// The default skin (never null).
    const Skin* defaultSkin() const { return skins_.front().get(); }
    /// All skins, the default one first.
    const std::vector<std::unique_ptr<Skin>>& skins() const { return skins_; }
    /// The skin named `name` ("default" included), or null.
    const Skin* findSkin(const std::string& name) const;

    /// Event declarations in file order; their addresses stay put as more are added.
    const std::deque<EventData>& events() const { return events_; }
    /// The event declared as `name`, or null.
    const EventData* findEvent(const std::string& name) const;

    /// Animations in file order; their addresses stay put as more are added.
    const std::deque<Animation>& animations() const { return animations_; }
    /// The animation named `name`, or null. The pointer lives as long as the data.
    const Animation* findAnimation(const std::string& name) const;

    // --- Building (before the data is shared) --------------------------------------------------

    /// Appends a bone; its index is set here. The parent must be an earlier bone or -1. Answers
    /// the index, or -1 (nothing added) for a duplicate name or a bad parent.
    int addBone(BoneData bone);
    /// Appends a slot on an existing bone; answers its index, or -1 for a duplicate or a bad bone.
    int addSlot(SlotData slot);
    /// The skin named `name`, made (empty) if new. "default" is the default skin.
    Skin& skin(const std::string& name);
    /// Declares an event; answers false for a duplicate name.
    bool addEvent(EventData event);
    /// Appends an animation; answers false (nothing added) for a duplicate name.
    bool addAnimation(Animation animation);

private:
    std::string sourceName_;
    float scale_ = 1.f;
    std::vector<BoneData> bones_;
    std::unordered_map<std::string, int> boneIndex_;
    std::vector<SlotData> slots_;
    std::unordered_map<std::string, int> slotIndex_;
    std::vector<std::unique_ptr<Skin>> skins_;
    std::deque<EventData> events_;
    std::unordered_map<std::string, size_t> eventIndex_;
    std::deque<Animation> animations_;
    std::unordered_map<std::string, size_t> animationIndex_;
};

}  // namespace skeleton

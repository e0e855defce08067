/*
 * Stores bones, slots, skins, events and animations and finds them by name. Except for skins, each
 * list has a map from name to position; the add methods fill list and map together and refuse a
 * repeated name, so the two agree. Bones must be added before the slots that hang on them.
 */
#include "skeleton/SkeletonData.h"

namespace skeleton {

// The default skin is made at once and comes first, because defaultSkin answers skins_.front()
// without a check.
SkeletonData::SkeletonData() { skins_.push_back(std::make_unique<Skin>("default")); }

SkeletonData::~SkeletonData() = default;

const BoneData* SkeletonData::findBone(const std::string& name) const {
    int i = findBoneIndex(name);
    return i < 0 ? nullptr : &bones_[size_t(i)];
}

int SkeletonData::findBoneIndex(const std::string& name) const {
    auto it = boneIndex_.find(name);
    return it == boneIndex_.end() ? -1 : it->second;
}

const SlotData* SkeletonData::findSlot(const std::string& name) const {
    int i = findSlotIndex(name);
    return i < 0 ? nullptr : &slots_[size_t(i)];
}

int SkeletonData::findSlotIndex(const std::string& name) const {
    auto it = slotIndex_.find(name);
    return it == slotIndex_.end() ? -1 : it->second;
}

const Skin* SkeletonData::findSkin(const std::string& name) const {
    for (const auto& s : skins_)
        if (s->name() == name) return s.get();
    return nullptr;
}

const EventData* SkeletonData::findEvent(const std::string& name) const {
    auto it = eventIndex_.find(name);
    return it == eventIndex_.end() ? nullptr : &events_[it->second];
}

const Animation* SkeletonData::findAnimation(const std::string& name) const {
    auto it = animationIndex_.find(name);
    return it == animationIndex_.end() ? nullptr : &animations_[it->second];
}

int SkeletonData::addBone(BoneData bone) {
    if (boneIndex_.count(bone.name)) return -1;
    // Accepting only -1 or an earlier bone keeps parents before children: with two bones stored,
    // -1, 0 and 1 pass and 2 is refused.
    if (bone.parent < -1 || bone.parent >= int(bones_.size())) return -1;
    bone.index = int(bones_.size());
    // The name goes into the map before the move below takes it.
    boneIndex_.emplace(bone.name, bone.index);
    bones_.push_back(std::move(bone));
    return bones_.back().index;
}

int SkeletonData::addSlot(SlotData slot) {
    if (slotIndex_.count(slot.name)) return -1;
    if (slot.bone < 0 || slot.bone >= int(bones_.size())) return -1;
    slot.index = int(slots_.size());
    slotIndex_.emplace(slot.name, slot.index);
    slots_.push_back(std::move(slot));
    return slots_.back().index;
}

Skin& SkeletonData::skin(const std::string& name) {
    for (auto& s : skins_)
        if (s->name() == name) return *s;
    // Skins sit behind pointers, so a reference answered earlier stays valid when the vector
    // grows.
    skins_.push_back(std::make_unique<Skin>(name));
    return *skins_.back();
}

bool SkeletonData::addEvent(EventData event) {
    if (eventIndex_.count(event.name)) return false;
    // The size before the push is the position the new event will get.
    eventIndex_.emplace(event.name, events_.size());
    events_.push_back(std::move(event));
    return true;
}

bool SkeletonData::addAnimation(Animation animation) {
    if (animationIndex_.count(animation.name())) return false;
    animationIndex_.emplace(animation.name(), animations_.size());
    animations_.push_back(std::move(animation));
    return true;
}

}  // namespace skeleton

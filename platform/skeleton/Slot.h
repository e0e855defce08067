#pragma once
/// @file Slot.h
/// One slot of a posed skeleton: its colour and the attachment it shows now.

#include "engine/base/Ref.h"
#include "engine/math/Color.h"
#include "skeleton/Attachment.h"
#include "skeleton/SlotData.h"

namespace skeleton {

class Bone;

class Slot {
public:
    /// A slot on bone showing nothing, in its setup colour. Data and bone must outlive it.
    Slot(const SlotData& data, Bone& bone) : color(data.color), data_(&data), bone_(&bone) {}

    /// The slot's setup data, and the bone it follows.
    const SlotData& data() const { return *data_; }
    Bone& bone() const { return *bone_; }

    /// The slot's colour now (animations write it), multiplied into the attachment's.
    engine::Color4F color;

    /// The attachment shown, or null for an empty slot.
    Attachment* attachment() const { return attachment_.get(); }
    /// Shows attachment (retained; null empties the slot).
    void setAttachment(Attachment* attachment) {
        if (attachment != attachment_.get()) attachment_ = attachment;
    }

private:
    const SlotData* data_;
    Bone* bone_;
    engine::Ref<Attachment> attachment_;
};

}  // namespace skeleton

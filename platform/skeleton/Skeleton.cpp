/*
 * Builds a poseable instance from shared data and answers how it looks. The constructor makes the
 * bones, then the slots that hang on them, then applies the setup pose; later changes to local
 * poses show in getBounds only after updateWorldTransform. Attachment names go through resolve,
 * which tries one skin and then the default skin, so setup pose, skin switching and lookups by
 * name agree. The draw order holds pointers into the slot vector, so that vector must keep its
 * size.
 */
#include "skeleton/Skeleton.h"

#include <algorithm>
#include <cfloat>

#include "engine/base/Log.h"
#include "skeleton/Atlas.h"

namespace skeleton {
namespace {
constexpr const char* kTag = "skeleton";
}

Skeleton::Skeleton(SkeletonData* data) : data_(data) {
    if (!data_) {
        engine::log(engine::LogLevel::Error, kTag, "skeleton made without data; it has no bones");
        // Empty data stands in for null, so the other methods can use data_ without a check. It
        // still has the default skin that resolve needs.
        data_ = engine::makeRef<SkeletonData>();
    }
    const auto& boneData = data_->bones();
    bones_.reserve(boneData.size());  // bones point at their parents: no reallocation after this
    for (const auto& bd : boneData) {
        Bone* parent = bd.parent >= 0 ? &bones_[size_t(bd.parent)] : nullptr;
        bones_.emplace_back(bd, parent);
    }
    const auto& slotData = data_->slots();
    // Draw order entries point into this vector, so it gets its full capacity before it is filled.
    slots_.reserve(slotData.size());
    for (const auto& sd : slotData) slots_.emplace_back(sd, bones_[size_t(sd.bone)]);
    drawOrder_.reserve(slots_.size());
    // The pose comes first because world transforms are computed from local poses. This call also
    // fills drawOrder_, which has only been reserved so far.
    setToSetupPose();
    updateWorldTransform();
}

Skeleton::~Skeleton() = default;

Bone* Skeleton::findBone(const std::string& name) { return boneAt(data_->findBoneIndex(name)); }

const Bone* Skeleton::findBone(const std::string& name) const {
    int i = data_->findBoneIndex(name);
    return i < 0 ? nullptr : &bones_[size_t(i)];
}

Slot* Skeleton::findSlot(const std::string& name) { return slotAt(data_->findSlotIndex(name)); }

const Slot* Skeleton::findSlot(const std::string& name) const {
    int i = data_->findSlotIndex(name);
    return i < 0 ? nullptr : &slots_[size_t(i)];
}

// Checks the whole list before using any of it. With three slots, {2, 0, 1} draws slot 2 first;
// {0, 0, 1} repeats a slot and {0, 1} is too short, so both give 0, 1, 2.
void Skeleton::setDrawOrder(const std::vector<int>& slotOrder) {
    drawOrder_.clear();
    bool valid = slotOrder.size() == slots_.size();
    if (valid) {
        std::vector<bool> seen(slots_.size(), false);
        for (int i : slotOrder) {
            if (i < 0 || size_t(i) >= slots_.size() || seen[size_t(i)]) {
                valid = false;
                break;
            }
            seen[size_t(i)] = true;
        }
    }
    if (valid) {
        for (int i : slotOrder) drawOrder_.push_back(&slots_[size_t(i)]);
    } else {
        for (auto& s : slots_) drawOrder_.push_back(&s);
    }
}

void Skeleton::updateWorldTransform() {
    for (auto& b : bones_) b.updateWorldTransform(x, y);
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (auto& b : bones_) b.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (auto& s : slots_) setSlotToSetupPose(s);
    // With slots present, an empty list fails the size check in setDrawOrder, which brings back
    // the setup order.
    setDrawOrder({});
}

void Skeleton::setSlotToSetupPose(Slot& slot) {
    const SlotData& d = slot.data();
    slot.color = d.color;
    slot.setAttachment(d.attachmentName.empty() ? nullptr : resolve(skin_, d.index, d.attachmentName));
}

// Takes the skin as an argument instead of reading skin_, so that setSkin can ask what the old and
// the new skin would each give. A null skin means the default skin alone.
Attachment* Skeleton::resolve(const Skin* skin, int slotIndex, const std::string& name) const {
    if (skin) {
        if (Attachment* a = skin->getAttachment(slotIndex, name)) return a;
    }
    return data_->defaultSkin()->getAttachment(slotIndex, name);
}

bool Skeleton::setSkin(const std::string& name) {
    if (name.empty()) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: empty skin name; using the default skin",
                    data_->sourceName().c_str());
        setSkin(static_cast<const Skin*>(nullptr));
        return false;
    }
    const Skin* s = data_->findSkin(name);
    if (!s) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: no skin '%s'; using the default skin",
                    data_->sourceName().c_str(), name.c_str());
        setSkin(static_cast<const Skin*>(nullptr));
        return false;
    }
    setSkin(s);
    return true;
}

void Skeleton::setSkin(const Skin* newSkin) {
    // The default skin is stored as null, so passing it and passing null count as the same skin,
    // and the early return below catches a switch between them.
    if (newSkin == data_->defaultSkin()) newSkin = nullptr;
    const Skin* oldSkin = skin_;
    if (newSkin == oldSkin) return;
    for (auto& slot : slots_) {
        const int si = slot.data().index;
        const std::string& setupName = slot.data().attachmentName;
        Attachment* current = slot.attachment();
        if (current) {
            // Compared by pointer, not by name: an attachment made at run time may share its name
            // with a skin's entry and must still stay.
            if (resolve(oldSkin, si, current->name()) != current) continue;  // not the skins' choice
            Attachment* next = resolve(newSkin, si, current->name());
            // Example: the slot shows "open", its setup attachment is "closed", and "open" is not
            // found for the new skin. The slot then shows "closed", or nothing if that is not
            // found either.
            if (!next && !setupName.empty()) next = resolve(newSkin, si, setupName);
            slot.setAttachment(next);
        } else if (!setupName.empty() && !resolve(oldSkin, si, setupName)) {
            // Reached only when the old skin had nothing for the setup name. If it had, the slot
            // was emptied on purpose and stays empty.
            slot.setAttachment(resolve(newSkin, si, setupName));
        }
    }
    skin_ = newSkin;
}

Attachment* Skeleton::getAttachment(const std::string& slotName, const std::string& attachmentName) const {
    return getAttachment(data_->findSlotIndex(slotName), attachmentName);
}

Attachment* Skeleton::getAttachment(int slotIndex, const std::string& attachmentName) const {
    if (slotIndex < 0) return nullptr;
    return resolve(skin_, slotIndex, attachmentName);
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    Slot* slot = findSlot(slotName);
    if (!slot) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: setAttachment: no slot '%s'", data_->sourceName().c_str(),
                    slotName.c_str());
        return false;
    }
    if (attachmentName.empty()) {
        slot->setAttachment(nullptr);
        return true;
    }
    Attachment* a = getAttachment(slot->data().index, attachmentName);
    if (!a) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: setAttachment: no attachment '%s' for slot '%s'",
                    data_->sourceName().c_str(), attachmentName.c_str(), slotName.c_str());
        return false;
    }
    slot->setAttachment(a);
    return true;
}

RegionAttachment* Skeleton::setSlotRegion(const std::string& slotName, Atlas* atlas, const std::string& regionName) {
    Slot* slot = findSlot(slotName);
    if (!slot) {
        engine::log(engine::LogLevel::Debug, kTag, "%s: setSlotRegion: no slot '%s'; nothing changed",
                    data_->sourceName().c_str(), slotName.c_str());
        return nullptr;
    }
    const AtlasRegion* region = atlas ? atlas->findRegion(regionName) : nullptr;
    if (!region) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: setSlotRegion: no region '%s' in %s",
                    data_->sourceName().c_str(), regionName.c_str(), atlas ? atlas->sourceName().c_str() : "(no atlas)");
        return nullptr;
    }
    auto made = engine::makeRef<RegionAttachment>(regionName);
    made->setPath(regionName);
    made->setRegion(atlas, region);

    const SlotData& d = slot->data();
    // Starts from the setup attachment, not from the one now shown, so repeated calls under one
    // skin all get the same placement.
    Attachment* setup = d.attachmentName.empty() ? nullptr : resolve(skin_, d.index, d.attachmentName);
    if (setup && setup->type() == AttachmentType::Region) {
        const auto* s = static_cast<const RegionAttachment*>(setup);
        made->x = s->x;
        made->y = s->y;
        made->rotation = s->rotation;
        made->scaleX = s->scaleX;
        made->scaleY = s->scaleY;
        made->width = s->width;
        made->height = s->height;
    } else {
        // With no placement to copy, x, y and rotation stay 0 and the scales 1. A region
        // originally 200 wide becomes 100 wide at load scale 0.5.
        made->width = float(region->originalWidth) * data_->scale();
        made->height = float(region->originalHeight) * data_->scale();
    }
    made->updateOffset();
    slot->setAttachment(made.get());
    return made.get();
}

engine::Color4F Skeleton::slotColor(const Slot& slot) const {
    engine::Color4F c{color.r * slot.color.r, color.g * slot.color.g, color.b * slot.color.b, color.a * slot.color.a};
    if (const Attachment* a = slot.attachment(); a && a->type() == AttachmentType::Region) {
        const engine::Color4F& t = static_cast<const RegionAttachment*>(a)->color;
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    }
    return c;
}

engine::Rect Skeleton::getBounds() const {
    // The limits start inside out, so the first corner replaces all four. The upper ones start at
    // -FLT_MAX because FLT_MIN is a tiny positive number.
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    bool any = false;
    float v[8];
    for (const Slot* slot : drawOrder_) {
        const Attachment* a = slot->attachment();
        if (!a || a->type() != AttachmentType::Region) continue;
        static_cast<const RegionAttachment*>(a)->computeWorldVertices(slot->bone(), v);
        for (int i = 0; i < 8; i += 2) {
            minX = std::min(minX, v[i]);
            maxX = std::max(maxX, v[i]);
            minY = std::min(minY, v[i + 1]);
            maxY = std::max(maxY, v[i + 1]);
        }
        any = true;
    }
    // Without this exit the untouched limits would give a box of infinite negative size.
    if (!any) return engine::Rect();
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace skeleton

/*
 * Keeps one name-to-attachment map per slot index, in a vector that grows to the highest index
 * listed; lookups past its end find nothing.
 */
#include "skeleton/Skin.h"

namespace skeleton {

void Skin::setAttachment(int slotIndex, const std::string& name, Attachment* attachment) {
    // A null attachment is ignored, so it does not unlist an earlier one.
    if (slotIndex < 0 || !attachment) return;
    if (size_t(slotIndex) >= slots_.size()) slots_.resize(size_t(slotIndex) + 1);
    slots_[size_t(slotIndex)][name] = attachment;
}

Attachment* Skin::getAttachment(int slotIndex, const std::string& name) const {
    if (slotIndex < 0 || size_t(slotIndex) >= slots_.size()) return nullptr;
    const auto& map = slots_[size_t(slotIndex)];
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second.get();
}

// The reference points into slots_: a later setAttachment that grows the vector invalidates it.
const std::unordered_map<std::string, engine::Ref<Attachment>>& Skin::attachments(int slotIndex) const {
    static const std::unordered_map<std::string, engine::Ref<Attachment>> kNone;
    if (slotIndex < 0 || size_t(slotIndex) >= slots_.size()) return kNone;
    return slots_[size_t(slotIndex)];
}

size_t Skin::size() const {
    size_t n = 0;
    for (const auto& m : slots_) n += m.size();
    return n;
}

}  // namespace skeleton

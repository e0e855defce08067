#pragma once
/// @file Skin.h
/// A named set of attachments, listed per slot by name. Every skeleton has the "default" skin;
/// a skeleton shows another skin's attachments first and falls back to the default skin's.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "skeleton/Attachment.h"

namespace skeleton {

class Skin {
public:
    /// An empty skin.
    explicit Skin(std::string name) : name_(std::move(name)) {}

    /// The skin's name ("default" for the default skin).
    const std::string& name() const { return name_; }

    /// Lists attachment under (slotIndex, name), replacing an earlier one. Retains it.
    void setAttachment(int slotIndex, const std::string& name, Attachment* attachment);
    /// The attachment listed under (slotIndex, name), or null.
    Attachment* getAttachment(int slotIndex, const std::string& name) const;
    /// Every attachment listed for a slot, by name (empty for an unknown slot).
    const std::unordered_map<std::string, engine::Ref<Attachment>>& attachments(int slotIndex) const;
    /// The number of attachments listed over all slots.
    size_t size() const;

private:
    std::string name_;
    std::vector<std::unordered_map<std::string, engine::Ref<Attachment>>> slots_;
};

}  // namespace skeleton

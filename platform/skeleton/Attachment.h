#pragma once
/// @file Attachment.h
/// What a slot shows. Attachments belong to skins (shared, read-only once loaded) or are made at
/// run time for one skeleton; slots hold them by reference count, so either kind lives as long
/// as something shows or lists it.

#include <string>

#include "engine/base/Object.h"

namespace skeleton {

enum class AttachmentType { Region };

class Attachment : public engine::Object {
public:
    /// The kind, for a checked downcast.
    AttachmentType type() const { return type_; }
    /// The name the attachment is listed under in its skin (what timelines and
    /// Skeleton::setAttachment ask for).
    const std::string& name() const { return name_; }

protected:
    Attachment(AttachmentType type, std::string name) : type_(type), name_(std::move(name)) {}

private:
    AttachmentType type_;
    std::string name_;
};

}  // namespace skeleton

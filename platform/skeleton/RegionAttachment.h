#pragma once
/// @file RegionAttachment.h
/// A textured rectangle placed on a bone: the one attachment kind this runtime draws.
///
/// Its placement (x, y, rotation, scaleX, scaleY in the bone's space; width and height of the whole
/// picture) gives four corner offsets in the bone's space, recomputed by `updateOffset`. When the
/// atlas stripped blank borders, the offsets cover only the stored pixels, at their place within
/// the whole picture. Corners are always listed bottom-left, top-left, top-right, bottom-right of
/// the upright picture, as (x, y) pairs.

#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Color.h"
#include "skeleton/Atlas.h"
#include "skeleton/Attachment.h"

namespace skeleton {

class Bone;

class RegionAttachment : public Attachment {
public:
    /// An attachment listed as `name`, showing nothing until a region is set.
    explicit RegionAttachment(std::string name) : Attachment(AttachmentType::Region, std::move(name)) {}

    /// The region shown, and the atlas holding it (retained, so the region outlives any other
    /// owner of the atlas). Null atlas or region clears it. Call updateOffset afterwards.
    void setRegion(Atlas* atlas, const AtlasRegion* region);
    const AtlasRegion* region() const { return region_; }
    Atlas* atlas() const { return atlas_.get(); }

    /// The region name the attachment was asked to show (the "path" of the skeleton file).
    const std::string& path() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }

    // Placement in the bone's space (skeleton units, degrees). Change them, then updateOffset.
    float x = 0.f;
    float y = 0.f;
    float rotation = 0.f;
    float scaleX = 1.f;
    float scaleY = 1.f;
    /// Size of the whole picture (before border stripping), skeleton units.
    float width = 0.f;
    float height = 0.f;
    /// Tint multiplied into the slot's colour.
    engine::Color4F color;

    /// Recomputes the four corner offsets from the placement and the region.
    void updateOffset();
    /// The corner offsets in the bone's space (8 floats: BL, TL, TR, BR).
    const float* offsets() const { return offsets_; }
    /// The corners in skeleton space from bone's world transform (8 floats: BL, TL, TR, BR).
    void computeWorldVertices(const Bone& bone, float* out) const;
    /// Texture coordinates of the corners (8 floats, same order), the atlas' rotation undone.
    /// All zero while the region's page size is unknown or no region is set.
    void computeUVs(float* out) const;

private:
    engine::Ref<Atlas> atlas_;
    const AtlasRegion* region_ = nullptr;
    std::string path_;
    float offsets_[8] = {};
};

}  // namespace skeleton

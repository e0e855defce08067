#include "skeleton/RegionAttachment.h"

#include <cmath>
#include <numbers>

#include "skeleton/Bone.h"

namespace skeleton {

void RegionAttachment::setRegion(Atlas* atlas, const AtlasRegion* region) {
    if (!atlas || !region) {
        atlas_ = nullptr;
        region_ = nullptr;
        return;
    }
    atlas_ = atlas;
    region_ = region;
}

void RegionAttachment::updateOffset() {
    // The stored pixels as a part of the whole picture (width × height units). Without a region,
    // or with an unknown original size, the quad is the whole picture.
    float left = -width * 0.5f, bottom = -height * 0.5f;
    float right = width * 0.5f, top = height * 0.5f;
    if (region_ && region_->originalWidth > 0 && region_->originalHeight > 0) {
        const float unitX = width / float(region_->originalWidth);
        const float unitY = height / float(region_->originalHeight);
        left += float(region_->offsetX) * unitX;
        bottom += float(region_->offsetY) * unitY;
        right = left + float(region_->width) * unitX;
        top = bottom + float(region_->height) * unitY;
    }
    left *= scaleX;
    right *= scaleX;
    bottom *= scaleY;
    top *= scaleY;

    const float radians = rotation * std::numbers::pi_v<float> / 180.f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    const float corners[8] = {left, bottom, left, top, right, top, right, bottom};
    for (int i = 0; i < 8; i += 2) {
        const float cx = corners[i], cy = corners[i + 1];
        offsets_[i] = x + cx * cs - cy * sn;
        offsets_[i + 1] = y + cx * sn + cy * cs;
    }
}

void RegionAttachment::computeWorldVertices(const Bone& bone, float* out) const {
    const float a = bone.a(), b = bone.b(), c = bone.c(), d = bone.d();
    const float wx = bone.worldX(), wy = bone.worldY();
    for (int i = 0; i < 8; i += 2) {
        const float ox = offsets_[i], oy = offsets_[i + 1];
        out[i] = a * ox + b * oy + wx;
        out[i + 1] = c * ox + d * oy + wy;
    }
}

void RegionAttachment::computeUVs(float* out) const {
    float u = 0, v = 0, u2 = 0, v2 = 0;
    if (region_) region_->uvs(u, v, u2, v2);
    if (region_ && region_->rotate) {
        // Stored turned a quarter counter-clockwise: the picture's top edge runs down the stored
        // rectangle's left side, so its bottom-left corner is the rectangle's bottom-right.
        const float uv[8] = {u2, v2, u, v2, u, v, u2, v};
        for (int i = 0; i < 8; ++i) out[i] = uv[i];
    } else {
        const float uv[8] = {u, v2, u, v, u2, v, u2, v2};
        for (int i = 0; i < 8; ++i) out[i] = uv[i];
    }
}

}  // namespace skeleton

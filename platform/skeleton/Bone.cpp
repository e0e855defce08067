/*
 * Turns a bone's local pose into a 2 × 2 matrix and an origin in skeleton space. Each update
 * builds on the parent's stored result, so a stale parent gives a stale child. The conversions
 * read the last update and do not notice local fields changed since.
 */
#include "skeleton/Bone.h"

#include <cmath>
#include <numbers>

namespace skeleton {
namespace {
constexpr float kRadians = std::numbers::pi_v<float> / 180.f;
}

Bone::Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent) { setToSetupPose(); }

void Bone::setToSetupPose() {
    x = data_->x;
    y = data_->y;
    rotation = data_->rotation;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
    shearX = data_->shearX;
    shearY = data_->shearY;
}

void Bone::updateWorldTransform(float skeletonX, float skeletonY) {
    // The local axes: x turned by rotation + shearX, y by rotation + 90° + shearY, each scaled.
    const float rx = (rotation + shearX) * kRadians;
    // With rotation 90, unit scales and no shear, ry is 180°, giving a = 0, b = -1, c = 1, d = 0
    // for a root: local x points up, local y left.
    const float ry = (rotation + 90.f + shearY) * kRadians;
    const float la = std::cos(rx) * scaleX, lb = std::cos(ry) * scaleY;
    const float lc = std::sin(rx) * scaleX, ld = std::sin(ry) * scaleY;
    if (!parent_) {
        a_ = la;
        b_ = lb;
        c_ = lc;
        d_ = ld;
        worldX_ = x + skeletonX;
        worldY_ = y + skeletonY;
        return;
    }
    const Bone& p = *parent_;
    worldX_ = p.a_ * x + p.b_ * y + p.worldX_;
    worldY_ = p.c_ * x + p.d_ * y + p.worldY_;
    a_ = p.a_ * la + p.b_ * lc;
    b_ = p.a_ * lb + p.b_ * ld;
    c_ = p.c_ * la + p.d_ * lc;
    d_ = p.c_ * lb + p.d_ * ld;
}

float Bone::worldRotationX() const { return std::atan2(c_, a_) / kRadians; }

engine::Vec2 Bone::worldToLocal(engine::Vec2 p) const {
    const float det = a_ * d_ - b_ * c_;
    // A zero scaleX or scaleY flattens the bone's space, so no inverse exists.
    if (det == 0.f) return {};
    const float dx = p.x - worldX_, dy = p.y - worldY_;
    return {(d_ * dx - b_ * dy) / det, (a_ * dy - c_ * dx) / det};
}

}  // namespace skeleton

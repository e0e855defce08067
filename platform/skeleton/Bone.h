#pragma once
/// @file Bone.h
/// One bone of a posed skeleton: its local pose (written by animations and callers) and its world
/// transform (computed by Skeleton::updateWorldTransform, parents first).
///
/// Space: skeleton space is y-up; angles are degrees, counter-clockwise. The world transform maps
/// a point (x, y) of the bone's space to skeleton space as
///     x' = a·x + b·y + worldX,    y' = c·x + d·y + worldY.

#include "engine/math/Vec2.h"
#include "skeleton/BoneData.h"

namespace skeleton {

class Bone {
public:
    /// A bone in its setup pose; parent is null for a root bone. The data must outlive the bone.
    Bone(const BoneData& data, Bone* parent);

    /// The bone's setup data, and its parent (null for a root bone).
    const BoneData& data() const { return *data_; }
    Bone* parent() const { return parent_; }

    // Local pose in the parent's space (root bones: in skeleton space, offset by the skeleton's
    // position). Units as in BoneData.
    float x = 0.f;
    float y = 0.f;
    float rotation = 0.f;
    float scaleX = 1.f;
    float scaleY = 1.f;
    float shearX = 0.f;
    float shearY = 0.f;

    /// Puts the local pose back to the setup pose.
    void setToSetupPose();
    /// Computes the world transform from the local pose and the parent's world transform (which
    /// must be current). Root bones are placed at (skeletonX, skeletonY) plus their own x, y.
    void updateWorldTransform(float skeletonX = 0.f, float skeletonY = 0.f);

    // The world transform (see the file comment), as of the last updateWorldTransform.
    float a() const { return a_; }
    float b() const { return b_; }
    float c() const { return c_; }
    float d() const { return d_; }
    float worldX() const { return worldX_; }
    float worldY() const { return worldY_; }
    /// The bone's origin in skeleton space.
    engine::Vec2 worldPosition() const { return {worldX_, worldY_}; }
    /// The direction of the bone's x axis in skeleton space, degrees counter-clockwise.
    float worldRotationX() const;
    /// A point of the bone's space in skeleton space.
    engine::Vec2 localToWorld(engine::Vec2 p) const { return {a_ * p.x + b_ * p.y + worldX_, c_ * p.x + d_ * p.y + worldY_}; }
    /// A point of skeleton space in the bone's space (the origin when the transform is singular).
    engine::Vec2 worldToLocal(engine::Vec2 p) const;

private:
    const BoneData* data_;
    Bone* parent_;
    float a_ = 1.f, b_ = 0.f, c_ = 0.f, d_ = 1.f;
    float worldX_ = 0.f, worldY_ = 0.f;
};

}  // namespace skeleton

#pragma once
/// @file BoneData.h
/// The setup pose of one bone, shared by every skeleton made from the same data.

#include <string>

namespace skeleton {

/// A bone as the skeleton file defines it. Lengths and positions are in skeleton units (pixels
/// times the load scale); angles in degrees, counter-clockwise in the y-up skeleton space.
struct BoneData {
    std::string name;
    /// Position in SkeletonData::bones(); parents always come before their children.
    int index = 0;
    /// The parent's index, or -1 for a root bone.
    int parent = -1;
    float length = 0.f;
    /// Local setup pose: position in the parent's space, rotation, scale and shear.
    float x = 0.f;
    float y = 0.f;
    float rotation = 0.f;
    float scaleX = 1.f;
    float scaleY = 1.f;
    float shearX = 0.f;
    float shearY = 0.f;
};

}  // namespace skeleton

#pragma once
/// @file FyxLayerEx.h
/// A walking visitor of the park: a layer holding two copies of one kind's skeleton, one per
/// walking direction ("<kind>1" walks back, "<kind>2" walks out), both in the same skin.
///
///     FyxLayerEx* cat = FyxLayerEx::create("game/skeleton/mapnpc/cat", 2);
///     cat->setSkeletonVisiible(false, true);   // walking out
///
/// The layer is 1363 × 768 points, scaled by the height scale factor and positioned by its
/// centre; both skeletons stand at that centre at z-order 100 and loop "animation".
///
/// Ownership: the factory answers an autoreleased node; the skeletons are its children.
/// Game thread only.

#include <string>

#include "fyx/nodes/FyxLayer.h"

class FyxSkeletonAnimation;

class FyxLayerEx : public FyxLayer {
public:
    /// The layer's content size (points) and the skeletons' z-order in it.
    static constexpr float kWidth = 1363.f;
    static constexpr float kHeight = 768.f;
    static constexpr int kSkeletonZOrder = 100;

    /// The visitor of the skeletons path + "1" and path + "2" (".json" and ".atlas"), in a skin
    /// picked at random among "1" .. skins (in decimal). Autoreleased; null when the layer cannot
    /// be made. Skeleton files that do not load give empty skeletons (logged).
    static FyxLayerEx* create(const std::string& path, int skins);

    /// Shows or hides each skeleton.
    void setSkeletonVisiible(bool first, bool second);
    /// Mirrors both skeletons horizontally (each scale x changes sign). The angle is not used.
    void setSkletonRotation(float angle);

    /// The skeletons (children of the layer).
    FyxSkeletonAnimation* getFirstSkeleton() const { return first_; }
    FyxSkeletonAnimation* getSecondSkeleton() const { return second_; }
    /// The skin both skeletons wear ("1" .. skins).
    const std::string& getSkinName() const { return skin_; }

private:
    bool initWithPath(const std::string& path, int skins);
    FyxSkeletonAnimation* addSkeleton(const std::string& file);

    FyxSkeletonAnimation* first_ = nullptr;   // child
    FyxSkeletonAnimation* second_ = nullptr;  // child
    std::string skin_;
};

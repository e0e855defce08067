#pragma once
/// @file AssetFiles.h
/// Reading the shipped files under assets/ as the game reads them, for the asset checks: paths,
/// whole files, picture sizes, and skeletons read with the runtime's own readers, posed and
/// compared.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "skeleton/Animation.h"
#include "skeleton/Atlas.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"

namespace assettest {

// --- Files ---------------------------------------------------------------------------------------

/// The full path of rel, a path under assets/ ("game/json/top.json").
std::string asset(const std::string& rel);

/// True when assets/<rel> can be opened.
bool assetExists(const std::string& rel);

/// The whole content of the file at path (a full path), or "" when it cannot be read.
std::string readText(const std::string& path);

/// The size in pixels of the PNG picture assets/<rel>, from its header. Answers false (width and
/// height then say nothing) when the header cannot be read.
bool pngSize(const std::string& rel, int& width, int& height);

// --- Skeletons -----------------------------------------------------------------------------------

/// A skeleton's two files read with the runtime's readers. The atlas and the data are shared
/// (retained here); data refers to atlas, so keep both while the data is used.
struct SkeletonFiles {
    engine::Ref<skeleton::Atlas> atlas;        ///< null when the atlas does not load
    engine::Ref<skeleton::SkeletonData> data;  ///< null when the atlas or the skeleton does not load
    std::string complaints;                    ///< what the readers logged as warnings or errors ("" for none)
};

/// Reads assets/<path>.atlas, then assets/<path>.json over it (path without either ending).
SkeletonFiles loadSkeleton(const std::string& path);

/// Checks that every attachment any skin of data gives any slot is a region that lies on page
/// (the atlas' one page). Answers how many attachments it checked.
size_t expectRegionsOnPage(const skeleton::SkeletonData& data, const skeleton::AtlasPage& page);

/// What is on screen after posing sk in animation at time seconds (from the setup pose): for each
/// slot, 8 values: whether it shows something and, if it does, its opacity and its bone's world
/// transform (a, b, c, d, x, y); zeros for a slot that shows nothing.
std::vector<float> poseAt(skeleton::Skeleton& sk, const skeleton::Animation& animation, float seconds);

/// Checks that a looping animation lasts and ends showing what it starts with, or it would jump
/// at every turn. Leaves sk posed at the animation's end.
void expectSeamless(skeleton::Skeleton& sk, const skeleton::Animation& animation);

}  // namespace assettest

#pragma once
/// @file SkeletonTestSupport.h
/// Shared by the skeleton suites: fixture paths, the arm fixture loaded once per test, and a
/// capture of log lines.

#include <gtest/gtest.h>

#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "support/ScratchFolder.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonJson.h"

namespace skeletontest {

inline std::string fixture(const std::string& name) { return std::string(SKELETON_FIXTURES) + "/" + name; }

/// Log lines captured while alive (shared with the engine suites).
using LogCapture = enginetest::LogCapture;

/// The arm atlas and skeleton data at a load scale (1 unless given).
struct Arm {
    explicit Arm(float scale = 1.f) {
        atlas = skeleton::Atlas::createFromFile(fixture("arm.atlas"));
        if (atlas) data = skeleton::SkeletonJson(atlas.get(), scale).readFile(fixture("arm.json"));
        EXPECT_TRUE(atlas && data) << "arm fixture did not load";
    }
    engine::Ref<skeleton::Atlas> atlas;
    engine::Ref<skeleton::SkeletonData> data;
};

}  // namespace skeletontest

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
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonJson.h"

namespace skeletontest {

inline std::string fixture(const std::string& name) { return std::string(SKELETON_FIXTURES) + "/" + name; }

/// Every log line while alive (any thread), as "tag: message"; the previous sink comes back after.
class LogCapture {
public:
    LogCapture() {
        previous_ = engine::setLogSink([this](engine::LogLevel, const std::string& tag, const std::string& message) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(tag + ": " + message);
        });
    }
    ~LogCapture() { engine::setLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    /// True when one line holds every fragment.
    bool has(std::initializer_list<std::string> fragments) const {
        for (const auto& line : lines()) {
            bool all = true;
            for (const auto& f : fragments) all = all && line.find(f) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    size_t count() const { return lines().size(); }
    std::string dump() const {
        std::string out;
        for (const auto& l : lines()) out += l + "\n";
        return out;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    engine::LogSink previous_;
};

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

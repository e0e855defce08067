#pragma once
/// @file FyxSceneFileFixture.h
/// Shared by the scene-file, preloader and property-list node suites: the framework node
/// fixture (a Stage running an empty scene, the data folder on the search path) with the test
/// fixtures folder on the search path too, so "scenefiles/widgets.json" names
/// tests/fixtures/scenefiles/widgets.json while its pictures come from the shipped assets.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FyxNodeFixture.h"
#include "engine/io/FileUtils.h"
#include "fyx/scenefile/FyxLayerJson.h"
#include "support/ScratchFolder.h"

namespace fyxscenetest {

/// The folder holding tests/fixtures/scenefiles, as a search folder.
inline std::string fixturesFolder() { return std::string(BRIMBLE_ASSETS_DIR) + "/../tests/fixtures/"; }

class FyxSceneFileTest : public fyxnodetest::FyxNodeTest {
protected:
    void SetUp() override {
        FyxNodeTest::SetUp();
        engine::FileUtils::shared().addSearchPath(fixturesFolder());
    }

    /// Writes text to relative under the data folder (on the search path) and answers relative.
    std::string writeText(const std::string& relative, const std::string& text) {
        const std::filesystem::path full = std::filesystem::path(stage.dataDir()) / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
        return relative;
    }

    /// The scene file built and added to the running scene (null when it fails to build).
    FyxLayerJson* load(const std::string& file) {
        FyxLayerJson* layer = FyxLayerJson::create(file);
        if (layer) scene->addChild(layer);
        return layer;
    }

    /// The world position of a node's anchor point.
    static engine::Vec2 worldAnchor(const engine::Node* node) {
        return node->convertToWorldSpace(node->getAnchorPointInPoints());
    }
};

}  // namespace fyxscenetest

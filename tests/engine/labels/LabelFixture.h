#pragma once
// Shared set-up for the label suites: a Stage, the shipped assets (fonts/) and the label
// fixtures on the search path, fresh font registry and bitmap-font cache, and helpers that read
// where a label's picture has ink.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"
#include "engine/io/FileUtils.h"
#include "engine/labels/BMFontCache.h"
#include "engine/labels/FontRegistry.h"
#include "engine/textures/Image.h"
#include "support/Stage.h"

namespace labeltest {

/// The repository's folders, found from this file's place (tests/engine/labels/).
inline std::string repoFolder(const std::string& relative) {
    return (std::filesystem::path(__FILE__).parent_path() / "../../.." / relative).lexically_normal().string();
}
inline std::string assetsFolder() { return repoFolder("assets"); }
inline std::string fixturesFolder() { return repoFolder("tests/fixtures/labels"); }

/// The columns and rows of an image holding ink (alpha above a faint threshold), as a box in
/// image pixels (rows from the top). Empty (x1 < x0) when there is none.
struct Ink {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0; }
    int width() const { return empty() ? 0 : x1 - x0 + 1; }
    int height() const { return empty() ? 0 : y1 - y0 + 1; }
};

inline Ink inkOf(const engine::Image* image, uint8_t threshold = 16) {
    Ink ink;
    if (!image) return ink;
    ink.x0 = image->getWidth();
    ink.y0 = image->getHeight();
    for (int y = 0; y < image->getHeight(); ++y)
        for (int x = 0; x < image->getWidth(); ++x)
            if (image->getPixel(x, y).a > threshold) {
                ink.x0 = std::min(ink.x0, x);
                ink.y0 = std::min(ink.y0, y);
                ink.x1 = std::max(ink.x1, x);
                ink.y1 = std::max(ink.y1, y);
            }
    if (ink.x1 < 0) ink = Ink{};
    return ink;
}

/// A Stage with the assets and fixtures on the search path (restored afterwards).
class LabelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        savedPaths_ = engine::FileUtils::shared().getSearchPaths();
        engine::FileUtils::shared().setSearchPaths({assetsFolder(), fixturesFolder()});
        engine::FontRegistry::shared().reset();
        engine::BMFontCache::shared().clear();
    }
    void TearDown() override {
        engine::FontRegistry::shared().reset();
        engine::BMFontCache::shared().clear();
        engine::FileUtils::shared().setSearchPaths(savedPaths_);
    }

    test::Stage stage;
    enginetest::LogCapture logs;

private:
    std::vector<std::string> savedPaths_;
};

}  // namespace labeltest

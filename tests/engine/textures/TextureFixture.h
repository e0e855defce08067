#pragma once
// Shared set-up for the texture-cache, sprite-frame and sprite-file suites: a Stage (manual
// clock, fresh director, nothing drawn, so no GL), a scratch folder that is FileUtils' only
// search folder, log capture, and empty caches before and after each test.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/math/Color.h"
#include "engine/textures/Image.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "support/Stage.h"

namespace test {

class TextureFixture : public ::testing::Test {
protected:
    void SetUp() override {
        searchPaths_ = engine::FileUtils::shared().getSearchPaths();
        engine::FileUtils::shared().setSearchPaths({folder_.path()});
        clearCaches();
    }

    void TearDown() override {
        // Nothing of this test may complete in the next one.
        engine::TextureCache::shared()->waitForDecodes();
        for (int i = 0; i < 4 && engine::TextureCache::shared()->pendingAsyncCount() > 0; ++i) stage_.frame();
        EXPECT_EQ(engine::TextureCache::shared()->pendingAsyncCount(), 0u);
        clearCaches();
        engine::FileUtils::shared().setSearchPaths(searchPaths_);
    }

    static void clearCaches() {
        engine::TextureCache::shared()->setDecoder(nullptr);
        engine::TextureCache::shared()->removeAllTextures();
        engine::SpriteFrameCache::shared()->removeSpriteFrames();
    }

    /// Writes a w × h PNG of one colour at relative (in the scratch folder) and answers relative.
    std::string writePng(const std::string& relative, int w, int h, engine::Color4B colour = {200, 40, 90, 255}) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        for (size_t i = 0; i < px.size(); i += 4) px[i] = colour.r, px[i + 1] = colour.g, px[i + 2] = colour.b, px[i + 3] = colour.a;
        engine::Ref<engine::Image> image = engine::makeRef<engine::Image>();
        EXPECT_TRUE(image->initWithRawData(px.data(), w, h, false));
        const std::string full = folder_ / relative;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        EXPECT_TRUE(image->saveToFile(full)) << full;
        return relative;
    }

    /// Copies a committed fixture from tests/fixtures/textures into the scratch folder.
    std::string copyFixture(const std::string& name, const std::string& relative) {
        const auto from = std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "fixtures" / "textures" / name;
        const std::string to = folder_ / relative;
        std::filesystem::create_directories(std::filesystem::path(to).parent_path());
        std::error_code ec;
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
        EXPECT_FALSE(ec) << from << ": " << ec.message();
        return relative;
    }

    /// Runs frames until done() holds or the bound is reached (decodes are waited for, never slept on).
    template <class F>
    bool framesUntil(F done, int bound = 10) {
        for (int i = 0; i < bound && !done(); ++i) {
            engine::TextureCache::shared()->waitForDecodes();
            stage_.frame();
        }
        return done();
    }

    engine::TextureCache& cache() { return *engine::TextureCache::shared(); }
    engine::SpriteFrameCache& frames() { return *engine::SpriteFrameCache::shared(); }

    Stage stage_;
    enginetest::ScratchFolder folder_;
    enginetest::LogCapture logs_;

private:
    std::vector<std::string> searchPaths_;
};

}  // namespace test

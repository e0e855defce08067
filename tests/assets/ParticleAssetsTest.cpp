// The shipped particle emitters under assets/particles/ (made by `tools/make-assets particles`
// from art/particles/, their textures by the pictures step), run as the game runs them: each file
// loads with its texture, emits once it is in a running scene, draws on screen, and either ends
// before the game removes it or keeps going for as long as the game keeps it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/textures/Image.h"
#include "support/Stage.h"

namespace {

using namespace engine;
using Type = ParticleSystem::PositionType;

constexpr double kForever = -1;

struct Emitter {
    const char* file;
    std::vector<Type> positionTypes;  // the ones the game's use works with
    double gameRemovesAfter;          // seconds; a burst must be over by then (kForever: it never ends)
    float scale;                      // as the game shows it
};

// What the game does with each file: a trail that moves must be free, an emitter riding on a
// moving node relative or grouped; bursts are removed after a fixed time, so they must be over.
const Emitter kEmitters[] = {
    {"particles/fireworks.plist", {Type::Relative}, 1.2, 1.f},
    {"particles/score.plist", {Type::Free, Type::Relative, Type::Grouped}, 1.0, 1.f},
    {"particles/P001.plist", {Type::Free}, kForever, 1.f},
    {"particles/P001_2.plist", {Type::Relative, Type::Grouped}, kForever, 1.f},
    {"particles/002.plist", {Type::Free, Type::Relative, Type::Grouped}, 1.0, 2.f},
    {"particles/start.plist", {Type::Free, Type::Relative, Type::Grouped}, 5.0, 3.f},
    {"particles/boatSmoke.plist", {Type::Relative}, kForever, 1.f},
};

/// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        previous_ = setLogSink([this](LogLevel, const std::string&, const std::string& m) { lines.push_back(m); });
    }
    ~LogCapture() { setLogSink(previous_); }
    std::vector<std::string> lines;

private:
    LogSink previous_;
};

/// Counts pixels that differ clearly from the background colour.
long changedPixels(const Image& shot, Color4B background) {
    long n = 0;
    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x) {
            const Color4B p = shot.getPixel(x, y);
            n += std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) > 24;
        }
    return n;
}

TEST(ParticleAssets, EveryShippedEmitterLoadsAndEmits) {
    const Color4B sea{47, 164, 231, 255};  // the palette's sea blue, as behind most effects
    for (const Emitter& e : kEmitters) {
        SCOPED_TRACE(e.file);
        test::Stage stage;
        LogCapture log;

        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(sea));
        ParticleSystem* system = ParticleSystem::create(e.file);
        system->setPosition(512, 384);
        system->setScale(e.scale);
        scene->addChild(system);
        stage.run(scene);

        EXPECT_TRUE(system->isActive()) << "the file did not load";
        EXPECT_NE(system->getTexture(), nullptr);
        EXPECT_FALSE(system->getConfig().hasEmbeddedImage);
        const std::vector<Type>& allowed = e.positionTypes;
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), system->getPositionType()), allowed.end())
            << "position type " << int(system->getPositionType());

        stage.advance(0.2);
        EXPECT_GT(system->getParticleCount(), 0u) << "no live particles after 0.2 s";

        if (stage.enableRendering()) {
            Ref<Image> shot = stage.screenshotPixels();
            ASSERT_NE(shot, nullptr);
            EXPECT_GT(changedPixels(*shot, sea), 200) << "the particles barely show on screen";
        }

        if (e.gameRemovesAfter == kForever) {
            stage.advance(3.0);
            EXPECT_TRUE(system->isActive()) << "a continuous emitter stopped";
            EXPECT_GT(system->getParticleCount(), 0u);
        } else {
            stage.advance(e.gameRemovesAfter - 0.2);
            EXPECT_FALSE(system->isActive());
            EXPECT_EQ(system->getParticleCount(), 0u) << "particles still alive when the game removes the emitter";
        }

        for (const std::string& line : log.lines)
            EXPECT_EQ(line.find("ParticleSystem"), std::string::npos) << line;
    }
}

}  // namespace

// The shipped skeletons under assets/ (made by `tools/make-assets skeletons` from art/skeletons/)
// are read with the runtime's own atlas and skeleton readers, as the game reads them: they load
// without a complaint, every part a slot can show is on the page, the page image has the size
// the atlas states, and every animation the game plays by name exists, lasts and completes.
// Then they are drawn: the countdown shows a number half a second in and leaves nothing behind
// at its end (the game does not hide it), and the results pictures stay on screen once played.
//
// The animation names live here, as the game plays them, so a renamed animation fails here.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/AssetFiles.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/math/Vec2.h"
#include "engine/nodes/Scene.h"
#include "engine/textures/Image.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Atlas.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonNode.h"
#include "support/Stage.h"

using engine::makeRef;
using engine::Ref;

namespace {

struct Shipped {
    std::string path;  // under assets/, without .json / .atlas
    std::vector<std::string> animations;
};

// Every skeleton the game loads from these files, with the animations it plays on it.
const std::vector<Shipped> kShipped = {
    {"game/skeleton/123/123", {"animation"}},         // the countdown, once per play and bonus time
    {"game/skeleton/end/timesup", {"animation"}},     // the results dialog's "time's up", once
    {"game/skeleton/end/star", {"aniIdle"}},          // one per star earned, once each
};

TEST(SkeletonAssets, EveryShippedSkeletonLoadsAndPlaysItsAnimations) {
    for (const Shipped& shipped : kShipped) {
        SCOPED_TRACE(shipped.path);
        const assettest::SkeletonFiles files = assettest::loadSkeleton(shipped.path);
        ASSERT_TRUE(files.atlas) << "atlas does not load";
        ASSERT_TRUE(files.data) << "skeleton does not load";
        EXPECT_EQ(files.complaints, "") << "the readers skipped something";

        // One page, whose image decodes at the size the atlas states.
        ASSERT_EQ(files.atlas->pageCount(), 1u);
        const skeleton::AtlasPage& page = files.atlas->page(0);
        auto image = makeRef<engine::Image>();
        ASSERT_TRUE(image->initWithFile(page.path)) << page.path << " does not decode";
        EXPECT_EQ(image->getWidth(), page.width);
        EXPECT_EQ(image->getHeight(), page.height);
        EXPECT_LE(page.width, 1024);
        EXPECT_LE(page.height, 1024);

        // Every attachment of every skin shows a region that lies on the page.
        ASSERT_FALSE(files.data->slots().empty());
        EXPECT_GT(assettest::expectRegionsOnPage(*files.data, page), 0u);
        // A slot's setup attachment is one it has.
        auto sk = makeRef<skeleton::Skeleton>(files.data.get());
        for (const skeleton::SlotData& slot : files.data->slots()) {
            if (!slot.attachmentName.empty()) {
                EXPECT_NE(sk->getAttachment(slot.index, slot.attachmentName), nullptr) << slot.name;
            }
        }

        // Each animation lasts and completes at its end, not before.
        for (const std::string& name : shipped.animations) {
            SCOPED_TRACE("animation " + name);
            const skeleton::Animation* animation = files.data->findAnimation(name);
            ASSERT_NE(animation, nullptr) << "missing";
            const float duration = animation->duration();
            EXPECT_GT(duration, 0.f);
            auto state = makeRef<skeleton::AnimationState>(files.data.get());
            int completed = 0;
            state->setListener([&](const skeleton::TrackEvent& e) {
                if (e.type == skeleton::TrackEventType::Complete) ++completed;
            });
            ASSERT_TRUE(state->setAnimation(0, name, false));
            for (float t = 0.f; t + 1.f / 60.f < duration - 0.01f; t += 1.f / 60.f) {
                state->update(1.f / 60.f);
                state->apply(*sk);
                sk->updateWorldTransform();
            }
            EXPECT_EQ(completed, 0) << "completed early";
            state->update(0.05f);
            EXPECT_EQ(completed, 1);
        }
    }
}

/// Pixels of the screenshot that differ from the cleared background (its corner pixel).
long drawnPixels(const engine::Image& image) {
    const engine::Color4B bg = image.getPixel(0, 0);
    long n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x) {
            const engine::Color4B p = image.getPixel(x, y);
            if (p.r != bg.r || p.g != bg.g || p.b != bg.b) ++n;
        }
    return n;
}

struct Moment {
    std::string path;
    std::string animation;
    double seconds;  // played this long before the shot
    bool drawn;      // something on screen then
};

TEST(SkeletonAssets, ShippedSkeletonsDrawWhatTheGameExpects) {
    test::Stage stage;
    ASSERT_TRUE(stage.enableRendering()) << "no headless GL context";
    const Moment moments[] = {
        {"game/skeleton/123/123", "animation", 0.5, true},    // the "3" is up
        {"game/skeleton/123/123", "animation", 3.5, true},    // "go"
        {"game/skeleton/123/123", "animation", 4.5, false},   // gone: play runs under it
        {"game/skeleton/end/timesup", "animation", 5.0, true},
        {"game/skeleton/end/star", "aniIdle", 3.0, true},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.path + " at " + std::to_string(m.seconds) + " s");
        engine::Scene* scene = engine::Scene::create();
        stage.run(scene);
        skeleton::SkeletonNode* node = skeleton::SkeletonNode::createWithFiles(m.path + ".json", m.path + ".atlas");
        node->setPosition(engine::Vec2(512, 384));
        scene->addChild(node);
        ASSERT_TRUE(node->setAnimation(0, m.animation, false));
        stage.advance(m.seconds);
        Ref<engine::Image> shot = stage.screenshotPixels();
        ASSERT_TRUE(shot);
        const long drawn = drawnPixels(*shot);
        if (m.drawn)
            EXPECT_GT(drawn, 2000) << "nearly nothing on screen";
        else
            EXPECT_EQ(drawn, 0) << "something is left on screen";
    }
}

}  // namespace

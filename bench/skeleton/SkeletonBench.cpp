// Skeleton frame cost: AnimationState::update + apply + Skeleton::updateWorldTransform for a crowd
// of skeletons, one frame of 1/60 s per iteration. The data is made in code: 30 bones (a root and
// three limbs of nine bones each, plus two free bones), one region slot per bone, and a looping
// two-second animation keying every bone's rotation (Bézier), half of them a translation and
// scale, every slot's colour, and two user events.
//
// Then the same crowd as SkeletonNodes: the quads drawing hands the renderer (world corners,
// UVs, premultiplied colours) for 100 skeletons, with and without the frame's update, and the
// whole headless draw (visit + batch + GL draw + glFinish on llvmpipe) at 1024 × 768.

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/View.h"
#include "engine/nodes/Node.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

#include "skeleton/AnimationState.h"
#include "skeleton/Atlas.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonNode.h"

namespace {

using skeleton::Timeline;

constexpr int kBones = 30;
constexpr float kFrame = 1.f / 60.f;

engine::Ref<skeleton::SkeletonData> makeData(skeleton::Atlas* atlas) {
    auto data = engine::makeRef<skeleton::SkeletonData>();
    data->setSourceName("bench");
    skeleton::BoneData root;
    root.name = "root";
    data->addBone(root);
    for (int i = 1; i < kBones; ++i) {
        skeleton::BoneData b;
        b.name = "bone" + std::to_string(i);
        // Three chains of nine hanging off the root; the last two bones sit on the root directly.
        const int limb = (i - 1) / 9, link = (i - 1) % 9;
        b.parent = (i > 27 || link == 0) ? 0 : i - 1;
        b.length = 20.f;
        b.x = link == 0 ? 5.f * float(limb) : 20.f;
        b.rotation = 10.f * float(limb);
        data->addBone(b);
    }
    auto& skin = data->skin("default");
    for (int i = 0; i < kBones; ++i) {
        skeleton::SlotData s;
        s.name = "slot" + std::to_string(i);
        s.bone = i;
        s.attachmentName = "piece";
        const int si = data->addSlot(s);
        auto a = engine::makeRef<skeleton::RegionAttachment>("piece");
        a->setRegion(atlas, atlas->findRegion("piece"));
        a->width = 20.f;
        a->height = 8.f;
        a->x = 10.f;
        a->updateOffset();
        skin.setAttachment(si, "piece", a.get());
    }
    data->addEvent({"tick", 1, 0.5f, "t"});

    std::vector<Timeline> timelines;
    for (int i = 0; i < kBones; ++i) {
        Timeline rotate(Timeline::Kind::Rotate, i, 3);
        rotate.setFrame(0, 0.f, 0.f);
        rotate.setFrame(1, 1.f, 30.f + float(i));
        rotate.setFrame(2, 2.f, 0.f);
        rotate.setCurve(0, skeleton::Curve::bezier(0.25f, 0.1f, 0.25f, 1.f));
        rotate.setCurve(1, skeleton::Curve::bezier(0.42f, 0.f, 0.58f, 1.f));
        timelines.push_back(std::move(rotate));
        if (i % 2 == 0) {
            Timeline translate(Timeline::Kind::Translate, i, 2);
            translate.setFrame(0, 0.f, 0.f, 0.f);
            translate.setFrame(1, 2.f, 4.f, -3.f);
            timelines.push_back(std::move(translate));
            Timeline scale(Timeline::Kind::Scale, i, 2);
            scale.setFrame(0, 0.f, 1.f, 1.f);
            scale.setFrame(1, 2.f, 1.2f, 0.9f);
            timelines.push_back(std::move(scale));
        }
        Timeline color(Timeline::Kind::Color, i, 2);
        color.setFrame(0, 0.f, 1.f, 1.f, 1.f, 1.f);
        color.setFrame(1, 2.f, 1.f, 0.5f, 0.5f, 0.8f);
        timelines.push_back(std::move(color));
    }
    std::vector<skeleton::Event> events(2);
    events[0].data = &data->events().front();
    events[0].time = 0.5f;
    events[1].data = &data->events().front();
    events[1].time = 1.5f;
    data->addAnimation(skeleton::Animation("swim", std::move(timelines), std::move(events)));
    return data;
}

struct Crowd {
    engine::Ref<skeleton::Atlas> atlas;
    engine::Ref<skeleton::SkeletonData> data;
    std::vector<engine::Ref<skeleton::Skeleton>> skeletons;
    std::vector<engine::Ref<skeleton::AnimationState>> states;

    explicit Crowd(int count) {
        atlas = skeleton::Atlas::createSingleRegion("piece", "piece.png", 32, 16);
        data = makeData(atlas.get());
        for (int i = 0; i < count; ++i) {
            skeletons.push_back(engine::makeRef<skeleton::Skeleton>(data.get()));
            auto state = engine::makeRef<skeleton::AnimationState>(data.get());
            state->setAnimation(0, "swim", true)->setTrackTime(0.013 * i);  // out of step
            state->setListener([](const skeleton::TrackEvent& e) { benchmark::DoNotOptimize(e.loopCount); });
            states.push_back(state);
        }
    }

    void frame() {
        for (size_t i = 0; i < skeletons.size(); ++i) {
            states[i]->update(kFrame);
            states[i]->apply(*skeletons[i]);
            skeletons[i]->updateWorldTransform();
        }
    }
};

void BM_SkeletonFrame(benchmark::State& state) {
    Crowd crowd(int(state.range(0)));
    for (auto _ : state) {
        crowd.frame();
        benchmark::DoNotOptimize(crowd.skeletons.front()->bones().back().worldX());
    }
    state.counters["skeletons"] = double(state.range(0));
    state.counters["bones"] = double(state.range(0) * kBones);
    state.counters["per_skeleton"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SkeletonFrame)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same frame plus the bounds of every skeleton (what hit tests on a crowd would add).
void BM_SkeletonFrameWithBounds(benchmark::State& state) {
    Crowd crowd(100);
    for (auto _ : state) {
        crowd.frame();
        for (auto& s : crowd.skeletons) benchmark::DoNotOptimize(s->getBounds());
    }
}
BENCHMARK(BM_SkeletonFrameWithBounds)->Unit(benchmark::kMicrosecond);

// --- Skeleton nodes: drawing -------------------------------------------------------------------

/// count nodes on the bench data, spread over the 1024 × 768 canvas under one root, out of step.
/// The page gets an in-memory texture first, so no file is read.
struct NodeCrowd {
    engine::Ref<skeleton::Atlas> atlas;
    engine::Ref<skeleton::SkeletonData> data;
    engine::Ref<engine::Node> root;
    std::vector<skeleton::SkeletonNode*> nodes;  // owned by root

    explicit NodeCrowd(int count) {
        atlas = skeleton::Atlas::createSingleRegion("piece", "piece.png", 32, 16);
        std::vector<uint8_t> px(32 * 16 * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = 200, px[i + 1] = 120, px[i + 2] = 40, px[i + 3] = uint8_t(i % 7 == 0 ? 128 : 255);
        }
        auto image = engine::makeRef<engine::Image>();
        image->initWithRawData(px.data(), 32, 16, false);
        atlas->setPageTexture(0, engine::Texture2D::createWithImage(image.get()));
        data = makeData(atlas.get());
        root = engine::Node::create();
        for (int i = 0; i < count; ++i) {
            skeleton::SkeletonNode* node = skeleton::SkeletonNode::createWithData(data.get(), atlas.get());
            node->setPosition(60.f + float(i % 10) * 100.f, 60.f + float(i / 10) * 70.f);
            node->setScale(0.3f);
            node->setAnimation(0, "swim", true)->setTrackTime(0.013 * i);
            node->update(0.f);  // posed
            root->addChild(node);
            nodes.push_back(node);
        }
        engine::AutoreleasePool::shared().drain();
    }
};

void BM_SkeletonNodeDrawPrep(benchmark::State& state) {
    NodeCrowd crowd(int(state.range(0)));
    std::vector<skeleton::SkeletonNode::DrawQuad> quads;
    for (auto _ : state) {
        quads.clear();
        for (skeleton::SkeletonNode* n : crowd.nodes) n->prepareQuads(n->nodeToWorldTransform(), quads);
        benchmark::DoNotOptimize(quads.data());
    }
    state.counters["quads"] = double(quads.size());
}
BENCHMARK(BM_SkeletonNodeDrawPrep)->Arg(100)->Unit(benchmark::kMicrosecond);

// The frame's update (state, pose, world transforms) and the draw preparation together.
void BM_SkeletonNodeUpdateAndDrawPrep(benchmark::State& state) {
    NodeCrowd crowd(int(state.range(0)));
    std::vector<skeleton::SkeletonNode::DrawQuad> quads;
    for (auto _ : state) {
        quads.clear();
        for (skeleton::SkeletonNode* n : crowd.nodes) {
            n->update(kFrame);
            n->prepareQuads(n->nodeToWorldTransform(), quads);
        }
        benchmark::DoNotOptimize(quads.data());
    }
}
BENCHMARK(BM_SkeletonNodeUpdateAndDrawPrep)->Arg(100)->Unit(benchmark::kMicrosecond);

engine::GLContext* glContext() {
    static std::unique_ptr<engine::GLContext> c = engine::GLContext::createHeadless(1024, 768);
    return c.get();
}

// One whole frame on screen: update, visit (draw preparation and batching), GL draw, glFinish.
void BM_SkeletonNodeFrameDrawnGL(benchmark::State& state) {
    static std::unique_ptr<engine::Renderer> renderer = [] {
        std::unique_ptr<engine::Renderer> r = glContext() ? engine::Renderer::create() : nullptr;
        if (r) r->setSurface(glContext());
        return r;
    }();
    if (!renderer) {
        state.SkipWithError("no headless GL context");
        return;
    }
    engine::View view;
    view.setDesignResolutionSize(1024, 768);
    view.setFrameSize(1024, 768);
    NodeCrowd crowd(int(state.range(0)));
    for (auto _ : state) {
        for (skeleton::SkeletonNode* n : crowd.nodes) n->update(kFrame);
        renderer->beginFrame(view);
        crowd.root->visit(renderer.get(), engine::AffineTransform::identity());
        renderer->endFrame();
        glFinish();
    }
    state.counters["draw_calls"] = renderer->drawCalls();
}
BENCHMARK(BM_SkeletonNodeFrameDrawnGL)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

// Frame cost of drawing sprites: the engine's GL ES renderer on the headless llvmpipe context
// (visit + batch + draw + glFinish) against SDL2's own software renderer drawing the same quads
// with SDL_RenderGeometry into a surface of the same size. Both walk the same sprites each frame
// (transforms included) and batch consecutive sprites of one texture into one call.
//
// Arguments: sprites, textures (2 = few texture changes, 64 = one change per sprite mostly),
// frame width (height = width × 3/4; the design canvas is 1024 × 768 so 2048 is view scale 2).
// Compare the ms/frame of BM_GLES and BM_SDLSoftware with the same arguments.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <map>
#include <tuple>

#include <GLES2/gl2.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/director/View.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

namespace {

using engine::Ref;

// Draws the same random sprites through two renderers and reports the time per frame of each.
// discPixels makes the textures, layout chooses the placement and buildTree turns it into nodes;
// BM_GLES hands that tree to the engine's renderer, while BM_SDLSoftware walks it by hand and
// builds the triangles itself. The GL context and renderer are created on first use and shared by
// the later cases. BM_GLES has to run before the SDL case with the same arguments, because it
// stores the seconds per frame that sdl_over_gles divides by.
constexpr int kTextureSize = 32;

/// A soft disc with a coloured rim: alpha varies, so blending does real work.
std::vector<uint8_t> discPixels(int index, bool premultiply) {
    std::vector<uint8_t> px(kTextureSize * kTextureSize * 4);
    const float r = kTextureSize / 2.f;
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            float a = 1.f - (dx * dx + dy * dy) / (r * r);
            // Pixels in the corners lie outside the circle and come out negative, about -0.88 at
            // the outermost one; converting such a value to uint8_t would be undefined.
            a = a < 0.f ? 0.f : a;
            const uint8_t alpha = static_cast<uint8_t>(a * 255.f);
            // Higher indices leave the range 0 to 255 and the casts keep the value modulo 256:
            // index 5 gives red 305, stored as 49, and index 7 gives green -17, stored as 239.
            engine::Color4B c{static_cast<uint8_t>(40 + index * 53), static_cast<uint8_t>(200 - index * 31),
                              static_cast<uint8_t>(90 + index * 17), alpha};
            if (premultiply) c = engine::Image::premultiplied(c);
            uint8_t* p = &px[(x + y * kTextureSize) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return px;
}

struct SpriteSpec {
    float x, y, rotation, scale;
    int texture;
};

// The fixed seed makes equal arguments give an equal list, which is what lets the GL and SDL cases
// draw the same scene from separate calls.
std::vector<SpriteSpec> layout(int sprites, int textures) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> px(0.f, 1024.f), py(0.f, 768.f), rot(0.f, 360.f), sc(0.5f, 1.5f);
    std::uniform_int_distribution<int> tex(0, textures - 1);
    std::vector<SpriteSpec> out;
    // With 1000 sprites and two textures, i * 2 / sprites is 0 up to i = 499 and 1 from 500 on, so
    // the texture changes once within the frame.
    for (int i = 0; i < sprites; ++i) {
        // Two textures: two runs of half the sprites each. More: a random texture per sprite.
        const int texture = textures == 2 ? i * 2 / sprites : tex(rng);
        out.push_back({px(rng), py(rng), rot(rng), sc(rng), texture});
    }
    return out;
}

/// The sprites as engine nodes under one root.
Ref<engine::Node> buildTree(const std::vector<SpriteSpec>& specs, int textures) {
    std::vector<Ref<engine::Texture2D>> pool;
    for (int t = 0; t < textures; ++t) {
        std::vector<uint8_t> px = discPixels(t, true);
        auto image = engine::makeRef<engine::Image>();
        image->initWithRawData(px.data(), kTextureSize, kTextureSize, true);
        pool.emplace_back(engine::Texture2D::createWithImage(image.get()));
    }
    Ref<engine::Node> root = engine::Node::create();
    // Children are added in the order of specs; BM_SDLSoftware depends on this when it pairs child
    // i with specs[i].
    for (const SpriteSpec& s : specs) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(pool[s.texture].get());
        sprite->setPosition(s.x, s.y);
        sprite->setRotation(s.rotation);
        sprite->setScale(s.scale);
        root->addChild(sprite);
    }
    // Drained only once root is in a Ref and the sprites are in root; an earlier drain could
    // release nodes that nothing else holds yet.
    engine::AutoreleasePool::shared().drain();
    return root;
}

engine::GLContext* context() {
    static std::unique_ptr<engine::GLContext> c = engine::GLContext::createHeadless(1024, 768);
    return c.get();
}

engine::Renderer* renderer() {
    // The lambda runs once, so a failure is remembered too and later calls return null again. The
    // context's static is finished inside this initialiser, so it is destroyed after the renderer
    // that was given it as its surface.
    static std::unique_ptr<engine::Renderer> r = [] {
        std::unique_ptr<engine::Renderer> made = context() ? engine::Renderer::create() : nullptr;
        if (made) made->setSurface(context());
        return made;
    }();
    return r.get();
}

// Seconds per frame of the GL ES run for each (sprites, textures, width), so the SDL run of the
// same case can print how many times slower it is.
std::map<std::tuple<int64_t, int64_t, int64_t>, double>& glSecondsPerFrame() {
    static std::map<std::tuple<int64_t, int64_t, int64_t>, double> m;
    return m;
}

// This is the high-water mark of the whole process, so it cannot fall from one case to the next
// and includes the peaks of earlier cases. Linux gives ru_maxrss in kilobytes, hence the division.
double peakRssMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_GLES(benchmark::State& state) {
    const int sprites = static_cast<int>(state.range(0)), textures = static_cast<int>(state.range(1));
    const int width = static_cast<int>(state.range(2)), height = width * 3 / 4;
    engine::Renderer* r = renderer();
    if (!r) {
        state.SkipWithError("no headless GL context");
        return;
    }
    engine::View view;
    view.setDesignResolutionSize(1024, 768);
    view.setFrameSize(static_cast<float>(width), static_cast<float>(height));
    Ref<engine::Node> root = buildTree(layout(sprites, textures), textures);
    // A second clock beside the library's own, because the SDL case needs the seconds per frame as
    // a plain number. It starts after the tree is built, so setup is not counted.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        r->beginFrame(view);
        root->visit(r, engine::AffineTransform::identity());
        r->endFrame();
        // GL calls may return before the drawing is done. Waiting here charges each frame to its
        // own iteration.
        glFinish();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The library may call this function several times with growing iteration counts; each run
    // overwrites the entry, so the last one stands.
    if (state.iterations() > 0)
        glSecondsPerFrame()[{state.range(0), state.range(1), state.range(2)}] = seconds / state.iterations();
    state.counters["peak_rss_MB"] = peakRssMegabytes();
    state.counters["draw_calls"] = r->drawCalls();
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SDLSoftware(benchmark::State& state) {
    const int sprites = static_cast<int>(state.range(0)), textures = static_cast<int>(state.range(1));
    const int width = static_cast<int>(state.range(2)), height = width * 3 / 4;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
        state.SkipWithError(SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return;
    }
    std::vector<SDL_Texture*> pool;
    for (int t = 0; t < textures; ++t) {
        // RGBA32 means the bytes r, g, b, a in memory on either endianness, which is the order
        // discPixels writes.
        SDL_Texture* tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kTextureSize,
                                             kTextureSize);
        std::vector<uint8_t> px = discPixels(t, false);  // SDL blends straight alpha
        SDL_UpdateTexture(tex, nullptr, px.data(), kTextureSize * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        pool.push_back(tex);
    }
    const std::vector<SpriteSpec> specs = layout(sprites, textures);
    // The same nodes as the GL run, so both pay for the same transforms each frame.
    Ref<engine::Node> root = buildTree(specs, textures);
    const float scale = static_cast<float>(width) / 1024.f;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    unsigned calls = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        calls = 0;
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        // No sprite has texture -1, so the first one always takes the change branch below. Its
        // submit finds no vertices and returns before pool is indexed with -1.
        int current = -1;
        auto submit = [&] {
            if (vertices.empty()) return;
            SDL_RenderGeometry(sdl, pool[current], vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                               static_cast<int>(indices.size()));
            ++calls;
            vertices.clear();
            indices.clear();
        };
        const auto& children = root->getChildren();
        for (size_t i = 0; i < children.size(); ++i) {
            auto* sprite = static_cast<engine::Sprite*>(children[i]);
            if (specs[i].texture != current) {
                // The pending vertices belong to the old texture, so they must be drawn before
                // current changes.
                submit();
                current = specs[i].texture;
            }
            const engine::AffineTransform world = sprite->nodeToParentTransform();
            const engine::V3F_C4B_T2F_Quad q = sprite->getQuad();
            const int base = static_cast<int>(vertices.size());
            for (const engine::V3F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
                const engine::Vec2 p = world.apply(engine::Vec2(v->x, v->y));
                SDL_Vertex sv;
                // The engine's y axis points up and SDL's points down. At width 2048 the scale is
                // 2 and the height 1536, so design y 768 lands at 1536 - 1536 = 0, the top row.
                sv.position = {p.x * scale, static_cast<float>(height) - p.y * scale};
                // SDL multiplies the texel by the vertex colour, so white keeps the disc's own
                // colours and only the sprite's alpha has an effect.
                sv.color = {255, 255, 255, v->color.a};
                sv.tex_coord = {v->u, v->v};
                vertices.push_back(sv);
            }
            // The corners were pushed as tl, bl, tr, br, so these are the triangles tl-bl-tr and
            // bl-br-tr. The second sprite of a batch has base 4 and gets 4, 5, 6, 5, 7, 6.
            for (int k : {0, 1, 2, 1, 3, 2}) indices.push_back(base + k);
        }
        // The last run has no texture change after it to trigger a submit. This also leaves both
        // vectors empty for the next frame.
        submit();
        // SDL may queue render commands, and nothing is presented here, so the flush is what makes
        // the drawing happen inside the timed iteration.
        SDL_RenderFlush(sdl);
        benchmark::DoNotOptimize(surface->pixels);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto gl = glSecondsPerFrame().find({state.range(0), state.range(1), state.range(2)});
    // Without a stored GL time, for instance when that case was filtered out or skipped, the ratio
    // is left out. 40 ms here against 10 ms there gives 4.
    if (gl != glSecondsPerFrame().end() && gl->second > 0 && state.iterations() > 0)
        state.counters["sdl_over_gles"] = (seconds / state.iterations()) / gl->second;
    state.counters["peak_rss_MB"] = peakRssMegabytes();
    state.counters["draw_calls"] = calls;
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Textures belong to the renderer and the renderer draws into the surface, so they are
    // released in that order.
    for (SDL_Texture* t : pool) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

void frameArgs(benchmark::internal::Benchmark* b) {
    for (int width : {1024, 2048})
        for (int sprites : {1000, 5000})
            for (int textures : {2, 64}) b->Args({sprites, textures, width});
    // Wall-clock time is needed because llvmpipe rasterises on worker threads, whose work the main
    // thread's CPU time would miss.
    b->ArgNames({"sprites", "textures", "width"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_GLES)->Apply(frameArgs);
BENCHMARK(BM_SDLSoftware)->Apply(frameArgs);

}  // namespace

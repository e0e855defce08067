/*
 * Boots the engine's shared singletons for one test and, on destruction, resets the director,
 * removes the clock and restores the file paths. Each frame advances the manual clock and then
 * hands the director the same step. Touches are turned from design points into screen pixels and
 * go through the view to the touch dispatcher, and the longer gestures interleave them with
 * advance. As the singletons are shared, only one Stage should be alive at a time.
 */
#include "support/Stage.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/textures/Image.h"
#include "engine/touch/KeypadDispatcher.h"
#include "engine/touch/TextInputDispatcher.h"

namespace test {

using engine::Vec2;

namespace {
/// One headless context for the whole test process, made by the first test that draws. It is
/// never torn down before exit, so textures and programs of one test never outlive a context.
engine::GLContext* headlessContext() {
    // The frame size is read on the first call only, and whatever that call produced, null
    // included, is what later calls return.
    static std::unique_ptr<engine::GLContext> context = [] {
        engine::Size frame = engine::Director::getInstance()->getView()->getFrameSize();
        return engine::GLContext::createHeadless(static_cast<int>(frame.width), static_cast<int>(frame.height));
    }();
    return context.get();
}
}  // namespace

Stage::Stage(engine::Size framePixels) {
    engine::Clock::install(&clock_);
    engine::Director* d = engine::Director::getInstance();
    d->reset();
    d->getView()->setFrameSize(framePixels.width, framePixels.height);
    // A fixed seed makes draws from the shared generator repeat from run to run.
    engine::Random::shared().seed(1234);
    char tmpl[] = "/tmp/brimble-stage-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    dataDir_ = std::string(dir ? dir : "/tmp") + "/";
    // The game's assets and a fresh writable folder, as the host sets them up.
    savedSearchPaths_ = engine::FileUtils::shared().getSearchPaths();
    savedWritablePath_ = engine::FileUtils::shared().getWritablePath();
    // The old paths are read before this point because the file utilities outlive the Stage and
    // the destructor has to put them back.
    engine::FileUtils::shared().setSearchPaths({BRIMBLE_ASSETS_DIR});
    engine::FileUtils::shared().setWritablePath(dataDir_);
    auto audio = std::make_unique<engine::RecordingAudioBackend>();
    // The raw pointer is taken before the move, which leaves audio empty. It is good only while
    // this back-end stays installed.
    audio_ = audio.get();
    engine::AudioEngine::shared().setBackend(std::move(audio));
}

Stage::~Stage() {
    engine::Director::getInstance()->reset();
    // Drained after the reset, so objects the reset left in the pool go too, and before the clock,
    // audio back-end and paths are taken away, so destructors that run here still find them in
    // place.
    engine::AutoreleasePool::shared().drain();
    // clock_ is a member and dies with the Stage, so the engine must stop pointing at it first.
    engine::Clock::install(nullptr);
    engine::AudioEngine::shared().setBackend(nullptr);  // back to the default (the mixer, opened lazily)
    engine::FileUtils::shared().setSearchPaths(savedSearchPaths_);
    engine::FileUtils::shared().setWritablePath(savedWritablePath_);
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

engine::Director& Stage::director() { return *engine::Director::getInstance(); }

void Stage::run(engine::Scene* scene) {
    engine::Director* d = engine::Director::getInstance();
    // A first scene starts without a frame being run here. A replacement runs one, so the clock
    // moves on by one interval.
    if (!d->getRunningScene()) {
        d->runWithScene(scene);
    } else {
        d->replaceScene(scene);
        frame();
    }
}

void Stage::frame() {
    engine::Director* d = engine::Director::getInstance();
    const float dt = static_cast<float>(d->getAnimationInterval());
    // The clock moves first, so code that reads it during the frame sees the new time.
    clock_.advance(dt);
    d->frame(dt);
}

void Stage::advance(double seconds) {
    engine::Director* d = engine::Director::getInstance();
    const double step = d->getAnimationInterval();
    double left = seconds;
    // The cut-off keeps rounding residue from running an extra, almost empty frame. At 1/60 s,
    // 0.04 s runs two full frames and one of about 0.0067 s; zero or negative seconds run none.
    while (left > 1e-9) {
        const double dt = left < step ? left : step;
        clock_.advance(dt);
        d->frame(static_cast<float>(dt));
        left -= dt;
    }
}

Vec2 Stage::toPixels(Vec2 p) const { return engine::Director::getInstance()->getView()->designToScreen(p); }

void Stage::touchDown(Vec2 p, int id) {
    engine::Director* d = engine::Director::getInstance();
    d->getView()->handleTouchesBegin(*d->getTouchDispatcher(), {id}, {toPixels(p)});
}

void Stage::touchMove(Vec2 p, int id) {
    engine::Director* d = engine::Director::getInstance();
    d->getView()->handleTouchesMove(*d->getTouchDispatcher(), {id}, {toPixels(p)});
}

void Stage::touchUp(Vec2 p, int id) {
    engine::Director* d = engine::Director::getInstance();
    d->getView()->handleTouchesEnd(*d->getTouchDispatcher(), {id}, {toPixels(p)});
}

void Stage::touchCancel(int id) {
    engine::Director* d = engine::Director::getInstance();
    // The view takes one point per id, so a placeholder position is passed.
    d->getView()->handleTouchesCancel(*d->getTouchDispatcher(), {id}, {Vec2()});
}

void Stage::tap(Vec2 p, int id) {
    touchDown(p, id);
    frame();
    touchUp(p, id);
}

void Stage::drag(Vec2 a, Vec2 b, double seconds, int id) {
    touchDown(a, id);
    const double step = engine::Director::getInstance()->getAnimationInterval();
    // At least one step, none longer than one interval. At 1/60 s, 0.1 s gives 6 steps; the small
    // subtraction stops a quotient just above 6 from becoming 7. With zero seconds the single step
    // passes no time and the finger jumps straight to b.
    const int steps = std::max(1, static_cast<int>(std::ceil(seconds / step - 1e-9)));
    for (int i = 1; i <= steps; ++i) {
        advance(seconds / steps);
        // The frame runs before the move, so the last move reaches b with no frame between it and
        // the release.
        touchMove(a + (b - a) * (static_cast<float>(i) / steps), id);
    }
    touchUp(b, id);
}

// Moves fingers 0 and 1 together, both in one call per event. When straight, they run from a0 and
// b0 to a1 and b1, and c, r and the angles are ignored. Otherwise a1 and b1 are ignored and the
// fingers stay opposite each other on the circle of radius r around c: 0 to 90 degrees in three
// steps visits 30, 60 and 90.
void Stage::twoFingers(Vec2 a0, Vec2 b0, Vec2 a1, Vec2 b1, double seconds, bool straight, Vec2 c, float r,
                       float fromDeg, float toDeg) {
    engine::Director* d = engine::Director::getInstance();
    engine::View* v = d->getView();
    v->handleTouchesBegin(*d->getTouchDispatcher(), {0, 1}, {toPixels(a0), toPixels(b0)});
    const double step = d->getAnimationInterval();
    const int steps = std::max(1, static_cast<int>(std::ceil(seconds / step - 1e-9)));
    Vec2 a = a0, b = b0;
    for (int i = 1; i <= steps; ++i) {
        advance(seconds / steps);
        const float f = static_cast<float>(i) / steps;
        if (straight) {
            a = a0 + (a1 - a0) * f;
            b = b0 + (b1 - b0) * f;
        } else {
            const float deg = fromDeg + (toDeg - fromDeg) * f;
            const float rad = deg * 3.14159265f / 180.f;
            a = c + Vec2(std::cos(rad), std::sin(rad)) * r;
            b = c - Vec2(std::cos(rad), std::sin(rad)) * r;
        }
        v->handleTouchesMove(*d->getTouchDispatcher(), {0, 1}, {toPixels(a), toPixels(b)});
    }
    v->handleTouchesEnd(*d->getTouchDispatcher(), {0, 1}, {toPixels(a), toPixels(b)});
}

void Stage::pinch(Vec2 centre, float from, float to, double seconds) {
    // Each finger sits half the distance from the centre: 100 to 200 starts 50 points to either
    // side and ends 100 to either side.
    twoFingers(centre - Vec2(from / 2, 0), centre + Vec2(from / 2, 0), centre - Vec2(to / 2, 0),
               centre + Vec2(to / 2, 0), seconds, true, centre, 0, 0, 0);
}

void Stage::twist(Vec2 centre, float radius, float fromDeg, float toDeg, double seconds) {
    const float r0 = fromDeg * 3.14159265f / 180.f;
    // The starting points must match the circle formula in twoFingers at fromDeg, or the first
    // move would jump. A toDeg below fromDeg turns the other way.
    const Vec2 off(std::cos(r0) * radius, std::sin(r0) * radius);
    twoFingers(centre + off, centre - off, Vec2(), Vec2(), seconds, false, centre, radius, fromDeg, toDeg);
}

bool Stage::enableRendering() {
    engine::Director* d = engine::Director::getInstance();
    if (d->getRenderer()) return true;
    engine::GLContext* context = headlessContext();
    // The context has to be current before the renderer is created, since GL calls act on the
    // current context.
    if (!context || !context->makeCurrent()) return false;
    engine::Renderer* r = d->createRenderer();
    if (!r) return false;
    r->setSurface(context);
    return true;
}

engine::Renderer* Stage::renderer() { return engine::Director::getInstance()->getRenderer(); }

engine::Ref<engine::Image> Stage::screenshotPixels() {
    if (!enableRendering()) return nullptr;
    engine::Director* d = engine::Director::getInstance();
    d->drawScene();
    engine::Renderer* r = d->getRenderer();
    const engine::Size frame = d->getView()->getFrameSize();
    // Framebuffer 0 is GL's default one, read when the renderer has no surface.
    const uint32_t fbo = r->getSurface() ? r->getSurface()->framebuffer() : 0;
    return engine::Ref<engine::Image>(r->readPixels(fbo, 0, 0, static_cast<int>(std::lround(frame.width)),
                                                    static_cast<int>(std::lround(frame.height))));
}

bool Stage::screenshot(const std::string& path) {
    engine::Ref<engine::Image> image = screenshotPixels();
    return image && image->saveToFile(path);
}

void Stage::back() { engine::Director::getInstance()->getKeypadDispatcher()->dispatchBack(); }
void Stage::menu() { engine::Director::getInstance()->getKeypadDispatcher()->dispatchMenu(); }
void Stage::type(const std::string& text) {
    engine::Director::getInstance()->getTextInputDispatcher()->dispatchInsertText(text);
}
void Stage::backspace() { engine::Director::getInstance()->getTextInputDispatcher()->dispatchDeleteBackward(); }

}  // namespace test

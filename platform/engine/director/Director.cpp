/*
 * Drives the game frame by frame and owns the scene on show. Each frame runs work handed over by
 * other threads, updates actions and schedules, applies at most one queued scene change, draws,
 * and drains the release pool. Scene replacements are only queued by their callers and take effect
 * at that fixed point. While a fade runs, the transition object stands in as the running scene and
 * later changes wait. Apart from the queue behind runOnGameThread, the state has no lock and
 * belongs to the game thread.
 */
#include "engine/director/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/GameThread.h"
#include "engine/base/Log.h"
#include "engine/director/TransitionFade.h"
#include "engine/director/View.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/touch/KeypadDispatcher.h"
#include "engine/touch/TextInputDispatcher.h"
#include "engine/touch/TouchDispatcher.h"

namespace engine {
namespace {
Director* gDirector = nullptr;
// Caps one step after a stall: a gap of 2 s advances the game by 0.25 s.
constexpr float kMaxFrameSeconds = 0.25f;
constexpr float kDesignWidth = 1024.f, kDesignHeight = 768.f;
}  // namespace

// Creation takes no lock, and the constructor adopts the calling thread as the game thread, so the
// first call must come from that thread.
Director* Director::getInstance() {
    if (!gDirector) gDirector = new Director();
    return gDirector;
}

Director* Director::getInstanceIfAlive() { return gDirector; }

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keypadDispatcher_(std::make_unique<KeypadDispatcher>()),
      textInput_(std::make_unique<TextInputDispatcher>()),
      view_(std::make_unique<View>()) {
    GameThread::adoptCurrent();
    view_->setDesignResolutionSize(kDesignWidth, kDesignHeight);
    view_->setFrameSize(kDesignWidth, kDesignHeight);
}

Director::~Director() = default;

Size Director::getWinSize() const { return view_->getDesignResolutionSize(); }
Size Director::getVisibleSize() const { return view_->getVisibleSize(); }
Vec2 Director::getVisibleOrigin() const { return view_->getVisibleOrigin(); }

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) interval_ = seconds;
}

// --- Frames ----------------------------------------------------------------------------------

void Director::mainLoop() {
    const int64_t now = Clock::current().monotonicMicros();
    // A negative lastMicros_ means there is no earlier frame to measure from, so the nominal
    // interval is used. Otherwise a gap of 20000 microseconds gives 0.02 s.
    float dt = lastMicros_ < 0 ? static_cast<float>(interval_) : static_cast<float>((now - lastMicros_) / 1e6);
    lastMicros_ = now;
    frame(std::clamp(dt, 0.f, kMaxFrameSeconds));
}

// The order matters. Scene changes come after the updates, so a callback that asks for a new scene
// isn't cut off by the teardown of its own. The pool drains last, so objects autoreleased during
// the frame survive until it is drawn. Pausing stops only actions and schedules; queued work,
// scene changes and drawing go on.
void Director::frame(float dt) {
    dt_ = dt;
    ++frames_;
    drainGameThreadQueue();
    if (!paused_) {
        actionManager_->update(dt);
        scheduler_->update(dt);
    }
    applySceneChanges();
    drawScene();
    AutoreleasePool::shared().drain();
}

Renderer* Director::createRenderer() {
    // The next assignment destroys the old owned renderer, so a pointer to it must go first. A
    // renderer set from elsewhere stays in use if creation fails.
    if (renderer_ == ownedRenderer_.get()) renderer_ = nullptr;
    ownedRenderer_ = Renderer::create();
    if (ownedRenderer_) renderer_ = ownedRenderer_.get();
    return ownedRenderer_.get();
}

void Director::drawScene() {
    if (!renderer_) return;
    renderer_->beginFrame(*view_);
    if (Scene* s = getRunningScene()) s->visit(renderer_, AffineTransform::identity());
    renderer_->endFrame();
}

unsigned Director::getDrawCalls() const { return renderer_ ? renderer_->drawCalls() : 0; }

void Director::runOnGameThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void Director::drainGameThreadQueue() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Swapping keeps the lock short and lets the functions run without it, so they can call
        // runOnGameThread themselves.
        work.swap(queue_);
    }
    for (auto& fn : work) fn();  // work posted meanwhile waits for the next frame
}

// --- Scenes ----------------------------------------------------------------------------------

Scene* Director::getRunningScene() const {
    if (transition_) return transition_.get();
    return running_.get();
}

bool Director::isInTransition() const { return transition_ != nullptr; }

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log(LogLevel::Error, "engine", "runWithScene: null scene");
        return;
    }
    if (running_ || transition_) {
        log(LogLevel::Warning, "engine", "runWithScene: a scene is already running; replacing it instead");
        replaceScene(scene);
        return;
    }
    setScene(scene);
}

void Director::replaceScene(Scene* scene) { replaceScene(scene, 0.f); }

void Director::replaceScene(Scene* scene, float seconds, Color3B color) {
    if (!scene) {
        log(LogLevel::Error, "engine", "replaceScene: null scene");
        return;
    }
    // A scene already fading in or queued is not queued twice; the first request's duration and
    // colour stand.
    if (transition_ && transition_->getInScene() == scene) return;
    for (const Change& c : pending_)
        if (c.scene.get() == scene) return;
    pending_.push_back(Change{Ref<Scene>(scene), std::max(seconds, 0.f), color});
}

// Only raises a flag, so the transition can call this from its own update without being torn down
// while still running.
void Director::finishTransition() { transitionDone_ = true; }

void Director::applySceneChanges() {
    // Completing first frees the slot, so a waiting change can start in this same frame.
    if (transition_ && transitionDone_) completeTransition();
    // One change per frame, so every scene shown gets at least one frame of its own.
    if (transition_ || pending_.empty()) return;
    Change c = std::move(pending_.front());
    pending_.pop_front();
    if (c.scene == running_) return;
    // A fade needs a scene to leave; without one, or with zero seconds, the switch is immediate.
    if (c.seconds > 0.f && running_) startTransition(c);
    else setScene(c.scene.get());
}

void Director::exitScene(Scene* s) {
    if (!s) return;
    s->exitTransitionStartTree();
    s->exitTree();
    s->cleanupTree();
}

void Director::setScene(Scene* scene) {
    // Holds the new scene while the old one's exit code runs. The scene must not be null, which
    // both callers ensure.
    Ref<Scene> incoming(scene);
    exitScene(running_.get());
    running_ = nullptr;  // the old scene goes before the new one enters
    // Set before enterTree, so code run on entry already sees the new scene as the running one.
    running_ = incoming;
    incoming->enterTree();
    incoming->finishTransitionTree();
}

void Director::startTransition(const Change& c) {
    // Cleared before start, so a finish raised from then on is kept for the next
    // applySceneChanges.
    transitionDone_ = false;
    transition_ = TransitionFade::create(running_.get(), c.scene.get(), c.seconds, c.color);
    touchDispatcher_->setDispatchEvents(false);
    transition_->start();
}

void Director::completeTransition() {
    // Moving the reference empties transition_ yet keeps the object alive until this method ends.
    Ref<TransitionFade> t = std::move(transition_);
    transitionDone_ = false;
    // Needs its own reference, because detachScenes below makes the transition let go of its
    // scenes.
    Ref<Scene> in(t->getInScene());
    Scene* out = t->getOutScene();
    if (out) {
        out->exitTree();
        out->cleanupTree();
    }
    t->exitTree();
    t->cleanupTree();
    t->detachScenes();  // drops the outgoing scene
    running_ = nullptr;
    running_ = in;
    touchDispatcher_->setDispatchEvents(true);
    // The incoming scene gets only this closing step here; enterTree is not called on it.
    in->finishTransitionTree();
}

// --- Run state -------------------------------------------------------------------------------

void Director::pause() { paused_ = true; }

void Director::resume() {
    paused_ = false;
    // Forgets the last frame time, so the next step is one nominal interval and not the time spent
    // paused.
    lastMicros_ = -1;
}

void Director::startAnimation() {
    animating_ = true;
    lastMicros_ = -1;
}

// Tears scenes down at once, without waiting for the frame's change point, so it should not be
// called from code of a scene that must outlive the call.
void Director::end() {
    if (transition_) {
        Ref<TransitionFade> t = std::move(transition_);
        exitScene(t->getOutScene());
        exitScene(t->getInScene());
        t->exitTree();
        t->cleanupTree();
        t->detachScenes();
    }
    exitScene(running_.get());
    running_ = nullptr;
    pending_.clear();
    ended_ = true;
}

// Returns the one director to its starting state without replacing it, so pointers to it stay
// valid, while those to its view, keypad and text input dispatchers do not. Scenes go first, then
// the work, schedules and actions that could still refer to them, and then the pool.
void Director::reset() {
    end();
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queue_.clear();
    }
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    touchDispatcher_->removeAllDelegates();
    AutoreleasePool::shared().drain();
    keypadDispatcher_ = std::make_unique<KeypadDispatcher>();
    textInput_ = std::make_unique<TextInputDispatcher>();
    view_ = std::make_unique<View>();
    view_->setDesignResolutionSize(kDesignWidth, kDesignHeight);
    view_->setFrameSize(kDesignWidth, kDesignHeight);
    // A fade cut short by end() leaves touches switched off, so they are turned on again here.
    touchDispatcher_->setDispatchEvents(true);
    renderer_ = nullptr;
    ownedRenderer_.reset();
    interval_ = 1.0 / 60.0;
    lastMicros_ = -1;
    dt_ = 0.f;
    frames_ = 0;
    paused_ = false;
    animating_ = true;
    // Must follow end(), which sets this flag.
    ended_ = false;
    transitionDone_ = false;
    GameThread::adoptCurrent();
}

}  // namespace engine

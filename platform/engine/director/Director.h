#pragma once
/// @file Director.h
/// Runs the game: owns the scheduler, the action manager, the input dispatchers and the view,
/// holds the running scene, and steps frames.
///
/// One frame (`mainLoop` with the installed clock, or `frame(dt)` with an explicit dt):
/// 1. work posted with `runOnGameThread` runs, in posting order;
/// 2. unless paused: actions step, then scheduled call-backs run (per-frame updates first);
/// 3. a requested scene change is applied (see below);
/// 4. the scene is drawn, if a renderer is attached;
/// 5. the release pool is drained.
///
/// Scene changes: `replaceScene` takes effect in step 3 of the current frame, so the caller's
/// handler finishes on the old scene. Order for a plain replace: old scene
/// onExitTransitionDidStart, onExit, cleanup, then the new scene onEnter and
/// onEnterTransitionDidFinish. With a fade of t seconds: the screen fades to the colour for t/2
/// while the old scene keeps running, the new scene then shows (it received onEnter when the
/// fade began) and the colour fades away for t/2; at the end the old scene receives onExit and
/// cleanup and is let go, and only then the new scene receives onEnterTransitionDidFinish.
/// Touches are not dispatched to new fingers during a fade. One change at a time: a change asked
/// for during a fade (or a second one in the same frame) waits and is applied after the current
/// one, in the order asked; asking again for a scene that is already waiting adds nothing.
///
/// Pause: actions and call-backs stop, pending delays keep their remaining time, frames are
/// still drawn. Game thread only, except `runOnGameThread`.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

class ActionManager;
class KeypadDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TextInputDispatcher;
class TouchDispatcher;
class TransitionFade;
class View;

class Director {
public:
    /// The director, made on first use. The thread that first calls this is the game thread.
    static Director* getInstance();
    /// The director if it exists and has not been destroyed (for destructors at exit).
    static Director* getInstanceIfAlive();

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_.get(); }
    TextInputDispatcher* getTextInputDispatcher() const { return textInput_.get(); }
    View* getView() const { return view_.get(); }

    // --- Screen --------------------------------------------------------------------------
    /// The design size (1024 × 768 for this game), in points.
    Size getWinSize() const;
    /// The part of the design canvas on screen, in points (see View).
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // --- Frames --------------------------------------------------------------------------
    /// Seconds between frames the host aims for (default 1/60).
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return interval_; }
    /// One frame with dt measured on the installed clock since the previous mainLoop
    /// (capped at 0.25 s so a long stall does not spin timers).
    void mainLoop();
    /// One frame of exactly dt seconds.
    void frame(float dt);
    /// The dt of the current or last frame.
    float getDeltaTime() const { return dt_; }
    unsigned getTotalFrames() const { return frames_; }
    /// The renderer that draws each frame (not owned; null draws nothing).
    void setRenderer(Renderer* r) { renderer_ = r; }
    Renderer* getRenderer() const { return renderer_; }
    /// Makes a renderer for the GL context current now, owns it and draws with it (replacing a
    /// renderer made here before). Null (logged) without a context. reset() lets it go.
    Renderer* createRenderer();
    /// Draws the running scene now: the renderer's frame begins, the scene is visited, the
    /// frame ends (step 4 of a frame). Nothing without a renderer.
    void drawScene();
    /// GL draw calls of the last frame drawn (0 without a renderer).
    unsigned getDrawCalls() const;

    // --- Scenes --------------------------------------------------------------------------
    /// Runs the first scene at once (enter and transition-finished happen now).
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the end of this frame's updates.
    void replaceScene(Scene* scene);
    /// Replaces it through a fade to color and back lasting `seconds` in all.
    void replaceScene(Scene* scene, float seconds, Color3B color = Color3B::black());
    /// The scene shown: during a fade, the fade's scene.
    Scene* getRunningScene() const;
    /// True while a fade is running.
    bool isInTransition() const;
    /// Changes waiting to be applied (for tests).
    size_t pendingSceneChanges() const { return pending_.size(); }

    /// Stops actions and call-backs (drawing goes on).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    /// The host stops or starts calling frames (going to the background and back).
    void stopAnimation() { animating_ = false; }
    void startAnimation();
    bool isAnimating() const { return animating_; }

    /// Asks the application to end: the running scene exits and the host's loop stops.
    void end();
    bool isEnded() const { return ended_; }

    /// Runs fn on the game thread at the start of the next frame. Safe from any thread.
    void runOnGameThread(std::function<void()> fn);

    /// Tears everything down (scene exit and cleanup, timers, actions, handlers, queued work,
    /// the release pool) and restores defaults, ready to boot again. Used by tests and on exit.
    void reset();

    /// Called by the fade when it has finished.
    void finishTransition();

private:
    Director();
    ~Director();
    struct Change {
        Ref<Scene> scene;
        float seconds;
        Color3B color;
    };
    void applySceneChanges();
    void setScene(Scene* scene);
    void startTransition(const Change& c);
    void completeTransition();
    void exitScene(Scene* s);
    void drainGameThreadQueue();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeypadDispatcher> keypadDispatcher_;
    std::unique_ptr<TextInputDispatcher> textInput_;
    std::unique_ptr<View> view_;

    Ref<Scene> running_;
    Ref<TransitionFade> transition_;
    std::deque<Change> pending_;
    Renderer* renderer_ = nullptr;
    std::unique_ptr<Renderer> ownedRenderer_;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;

    double interval_ = 1.0 / 60.0;
    int64_t lastMicros_ = -1;
    float dt_ = 0.f;
    unsigned frames_ = 0;
    bool paused_ = false;
    bool animating_ = true;
    bool ended_ = false;
    bool transitionDone_ = false;
};

}  // namespace engine

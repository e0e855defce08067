#pragma once
/// @file Stage.h
/// The engine booted for a test: a manual clock, a fresh director, the game's assets on the search
/// path, a temporary data folder as the writable folder, and
/// input injected through the view exactly as the host would send it (frame pixels, y down).
/// Everything is given in design points; the Stage converts to pixels and back.
///
/// Time moves only through `advance`, in frames of the director's interval (1/60 s) and a last
/// partial frame, so every timed rule is tested without sleeping.
///
/// Drawing is off until a test asks for it (`enableRendering`, `screenshot`): then the process's
/// one headless GL context (EGL surfaceless, made on first use and kept for the process) gets a
/// renderer attached to the director, and every later frame draws into a screen of the frame's
/// size. Tests that never draw never touch GL.

#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {
class Director;
class RecordingAudioBackend;
class Image;
class Renderer;
class Scene;
}  // namespace engine

namespace test {

class Stage {
public:
    /// Boots on a frame of the given pixel size (default 1024 × 768, i.e. 4:3 at scale 1).
    explicit Stage(engine::Size framePixels = engine::Size(1024, 768));
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    engine::Director& director();
    /// The audio the game played: the Stage installs a recording back-end for its lifetime.
    engine::RecordingAudioBackend& audio() { return *audio_; }
    engine::ManualClock& clock() { return clock_; }
    /// A fresh folder for saved data, removed with the Stage. Ends with "/".
    const std::string& dataDir() const { return dataDir_; }

    /// Runs scene as the first scene (or replaces the running one and applies it now).
    void run(engine::Scene* scene);
    /// Runs frames for seconds of game time (at least one frame when seconds > 0).
    void advance(double seconds);
    /// Exactly one frame of the director's interval.
    void frame();

    // Input in design points. Each call is delivered at once (between frames); a tap and a drag
    // advance time between their parts.
    void touchDown(engine::Vec2 p, int id = 0);
    void touchMove(engine::Vec2 p, int id = 0);
    void touchUp(engine::Vec2 p, int id = 0);
    void touchCancel(int id = 0);
    /// Down, one frame, up at the same point.
    void tap(engine::Vec2 p, int id = 0);
    /// Down at a, moves in steps over seconds (one per frame), up at b.
    void drag(engine::Vec2 a, engine::Vec2 b, double seconds, int id = 0);
    /// Two fingers around centre, from distance `from` to `to` apart along the x axis, over seconds.
    void pinch(engine::Vec2 centre, float from, float to, double seconds);
    /// Two fingers on a circle of radius around centre, turning from `fromDeg` to `toDeg`
    /// (counter-clockwise degrees), over seconds.
    void twist(engine::Vec2 centre, float radius, float fromDeg, float toDeg, double seconds);
    /// The back and menu keys.
    void back();
    void menu();
    // Drawing.
    /// Attaches a renderer on the process's headless GL context; frames draw from now on.
    /// Answers false (logged) when no GL context can be had.
    bool enableRendering();
    /// The director's renderer (null until rendering is enabled).
    engine::Renderer* renderer();
    /// The screen as the player sees it: the running scene drawn now (no time passes) at the
    /// frame's size and read back (RGBA8888, rows from the top). Enables rendering if needed.
    /// Null without GL.
    engine::Ref<engine::Image> screenshotPixels();
    /// screenshotPixels written to path (PNG or JPEG by extension). Answers success.
    bool screenshot(const std::string& path);

    /// Typed text into the attached text field; "\n" is Enter.
    void type(const std::string& text);
    /// One deletion in the attached text field.
    void backspace();

private:
    void twoFingers(engine::Vec2 a0, engine::Vec2 b0, engine::Vec2 a1, engine::Vec2 b1, double seconds,
                    bool straight, engine::Vec2 centre, float radius, float fromDeg, float toDeg);
    engine::Vec2 toPixels(engine::Vec2 p) const;

    engine::ManualClock clock_;
    std::string dataDir_;
    engine::RecordingAudioBackend* audio_ = nullptr;  // owned by the audio engine
    std::vector<std::string> savedSearchPaths_;
    std::string savedWritablePath_;
};

}  // namespace test

#pragma once
/// @file ScriptRunner.h
/// Plays a Script frame by frame through the host's input, so scripted taps and keys reach the
/// game exactly as the mouse and keyboard do.
///
/// The loop calls `step(now)` once per frame, before the frame, with the host clock's seconds
/// (virtual under --fast). A step runs every command that is due: instant ones (keys, text,
/// screenshots, quit) at once, and a timed one until it blocks: `wait` until its seconds have
/// passed, `frames` for its frames, a tap for one frame between down and up, a drag, pinch or
/// twist moving once per frame until its seconds are over (always at least one frame between
/// down and up). The next command starts in the step its predecessor finished.
///
/// Gestures use finger 0 (and 1 for two fingers) and points are converted to frame pixels
/// when they are sent, so a window resized mid-script still gets the design points asked for.
/// Twist angles are counter-clockwise degrees in design space (y up); finger 0 is at A, finger
/// 1 opposite it.
///
/// `tapkey KEY` looks the key up when it starts: every FyxLayerJson and property-list node
/// (FyxNodePList) of the running scene (in drawing order, parents before children) is asked for
/// the node registered under KEY, and the
/// first that is running and visible (with all its parents) is tapped at the centre of its
/// bounding box in the scene. When none is, the command is a run-time error: the message names
/// the line, the script stops there and `errors()` holds it (the host exits with code 2).
/// `enter` types "\n". `background` and `foreground` call the lifecycle hooks the host set.

#include <functional>
#include <string>
#include <vector>

#include "host/Script.h"

class HostInput;

class ScriptRunner {
public:
    /// Writes a picture of the screen to path; answers success.
    using Screenshot = std::function<bool(const std::string& path)>;

    /// Plays script (copied) through input; shots and quit are the host's.
    ScriptRunner(Script script, HostInput& input, Screenshot shot, std::function<void()> quit);

    /// Runs what is due at now (seconds, never going back).
    void step(double now);
    /// True once every command has run (or `quit` did).
    bool finished() const { return index_ >= script_.commands().size(); }
    /// Screenshots that could not be written.
    int failures() const { return failures_; }
    /// Run-time script errors ("line N: ..."); the script stopped at the first.
    const std::vector<std::string>& errors() const { return errors_; }
    /// The hooks of `background` and `foreground` (unset: the command does nothing but log).
    void setLifecycle(std::function<void()> background, std::function<void()> foreground) {
        background_ = std::move(background);
        foreground_ = std::move(foreground);
    }
    /// Seconds until the running command is due to finish when it is a wait (so a host that runs
    /// no frames, in the background, can let exactly that time pass); otherwise 0 when nothing
    /// is running or the command waits for frames or input.
    double secondsUntilDue(double now) const;

    /// Where `tapkey key` would tap, in design points: the centre of the first running, visible
    /// node registered under key by a scene file or property list of the running scene. False
    /// with why set when
    /// there is none.
    static bool findKeyPoint(const std::string& key, engine::Vec2& point, std::string& why);

private:
    using Command = Script::Command;
    /// Starts c; answers true when it is already done.
    bool begin(const Command& c);
    /// Moves c on at now; answers true when it is done.
    bool progress(const Command& c, double now);
    /// The two fingers of a pinch or twist at fraction f, in design points.
    void twoFingers(const Command& c, float f, engine::Vec2& a, engine::Vec2& b) const;

    Script script_;
    HostInput& input_;
    Screenshot shot_;
    std::function<void()> quit_;
    std::function<void()> background_;
    std::function<void()> foreground_;
    std::vector<std::string> errors_;
    engine::Vec2 tapPoint_;  ///< where the running tap or tapkey went down (design points)
    size_t index_ = 0;
    bool active_ = false;
    double start_ = 0.0;
    long framesSeen_ = 0;
    int failures_ = 0;
};

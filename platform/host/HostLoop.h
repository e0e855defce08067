#pragma once
/// @file HostLoop.h
/// The host's run, from set-up to tear-down, as one call so tests drive exactly what brimble
/// runs:
///
/// 1. the script is read (a bad line stops here, exit code 2);
/// 2. the data folder is made (0755) and becomes the engine's writable path, with the settings
///    store "settings.db" in it; the assets folder is the search path; the clock (a manual one
///    under --fast) and the random seed are installed;
/// 3. the screen: an SDL window with a GL ES 2 context, or under --headless an EGL surfaceless
///    context of the window's size (with SDL_AUDIODRIVER=dummy unless the user set it); the
///    director gets the frame size and a renderer on it;
/// 4. the bridge is installed as the game's host port, the input's keyboard handler on the
///    text-input dispatcher; then HostApp::start;
/// 5. frames: window events, then the script's due commands, then one director frame
///    (Director::mainLoop on the installed clock; under --fast the manual clock first advances by
///    the frame interval, and the bridge's host thread finishes the jobs already queued, so its
///    replies arrive in the next frame whatever the machine's load), then the buffer swap.
///    Without --fast frames are paced to the director's interval. While the app has stopped the
///    director's animation (background) no frames run, but the script still plays (under --fast
///    a wait passes in one step of the manual clock, so a scripted absence lasts exactly its
///    seconds);
/// 6. it stops when the window closes, the script says `quit`, the director ends, --frames or
///    --seconds are reached, requestStop() is called (signals), or, headless with a script and
///    no limit, when the script has run out;
/// 7. the --screenshot is drawn and written, HostApp::end runs, and everything set up in 2 to 4
///    is taken down again (the director reset, the port removed, the store closed, the clock
///    and file paths restored), so a process may run the loop more than once.
///
/// Exit codes: 0 done; 1 something failed (the data folder, the window, a screenshot); 2 the
/// script has errors (a bad line, or a `tapkey` that found no visible node when it ran). Game thread only (the thread that calls run is the game thread).

#include <string>

#include "host/HostOptions.h"

class HostApp;

class HostLoop {
public:
    explicit HostLoop(HostOptions options) : options_(std::move(options)) {}

    /// Runs app until the host stops (above). Answers the exit code.
    int run(HostApp& app);
    /// Asks the running loop to stop before its next frame. Safe from a signal handler.
    static void requestStop();

    /// Frames run by the last run.
    long framesRun() const { return frames_; }
    /// The data folder of the last run (absolute, ending with "/").
    const std::string& dataDir() const { return dataDir_; }

private:
    HostOptions options_;
    long frames_ = 0;
    std::string dataDir_;
};

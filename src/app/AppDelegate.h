#pragma once
/// @file AppDelegate.h
/// The application object the host runs (HostApp): start-up, going to the background and
/// coming back, and shutting down.
///
/// Start-up (start): design resolution 1024 × 768 with the no-border policy, the two screen
/// scale factors, 1/60 s frames, the splash as the first scene, the start timer (2 s), the
/// start-up effects, click effect 1 for every framework button, and the scene builders of every
/// scene folder in the build.
///
/// Background: frames stop, the director pauses (timers and actions freeze), the music and the
/// playing effects pause, the time is noted and "pausegame" is posted. Foreground: the director
/// resumes, frames start, music and effects resume; after an absence of 30 s or more a
/// full-screen ad is requested at once and the start-of-play requests follow 2 s later. The
/// absence is measured from the last trip to the background, or from start-up when there was
/// none. Times are FyxUtils::millisecond (monotonic, the director's clock).
///
/// End: music and effects stop and the audio engine shuts down. Game thread only.

#include <cstdint>

#include "engine/base/Ref.h"
#include "host/HostApp.h"

class SessionTimer;

class AppDelegate : public HostApp {
public:
    /// An absence longer than this (ms) counts as a new session.
    static constexpr int64_t kResumeAfterMs = 29999;
    /// The design canvas.
    static constexpr float kDesignWidth = 1024.f;
    static constexpr float kDesignHeight = 768.f;

    AppDelegate();
    ~AppDelegate() override;

    /// The start-up entry; answers true.
    bool applicationDidFinishLaunching();
    /// The background entry.
    void applicationDidEnterBackground();
    /// The foreground entry.
    void applicationWillEnterForeground();

    // HostApp
    void start() override { applicationDidFinishLaunching(); }
    void enterBackground() override { applicationDidEnterBackground(); }
    void enterForeground() override { applicationWillEnterForeground(); }
    /// Stops the sound and shuts the audio engine down.
    void end() override;

    /// The session timers (owned).
    SessionTimer* getSessionTimer() const { return sessionTimer_.get(); }
    /// When the app last went to the background (ms; the start-up time until then).
    int64_t getBackgroundTime() const { return backgroundTime_; }

private:
    engine::Ref<SessionTimer> sessionTimer_;
    int64_t backgroundTime_ = 0;
    bool ended_ = false;
};

#pragma once
/// @file SessionTimer.h
/// The one-shot timers of a play session. 2 s after start-up (and 2 s after a return from a long
/// absence) the game makes its start-of-play host requests: the cross-promotion refresh and the
/// start-up rating check, plus, at start-up only, the full-screen ad preparation and the end of
/// "isFirstRunAfterInstall".
///
/// The timers run on the director's scheduler (interval 0, repeat 0, delay 2 s): they fire once
/// per arming, freeze while the director is paused and go on with the rest of their delay when
/// it resumes. Arming again while one is pending moves it to 2 s from now. Game thread only.

#include "engine/base/Object.h"

class SessionTimer : public engine::Object {
public:
    /// Seconds from arming to firing.
    static constexpr float kDelay = 2.f;

    /// Arms the start timer (onSessionStartTimer in 2 s).
    void sessionStart();
    /// Arms the resume timer (onSessionResumeTimer in 2 s).
    void sessionResume();

    /// Cross-promotion refresh, rating check, full-screen ad preparation; then, on the first run
    /// after install, "isFirstRunAfterInstall" becomes false (flushed).
    void onSessionStartTimer(float dt);
    /// Cross-promotion refresh and rating check only.
    void onSessionResumeTimer(float dt);

    /// True while the start or the resume timer is armed.
    bool isStartPending() const;
    bool isResumePending() const;

private:
    /// The two requests both timers make.
    static void startOfPlayRequests();
};

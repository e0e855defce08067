#pragma once
/// @file P001ChoiceTimer.h
/// The clam game's choice timer: how much of the choice time is left since the clams became
/// clickable, not counting the time the game was paused.
///
///     timer.start(FyxUtils::millisecond(), level.choiceTime);   // the shuffle ended
///     float p = timer.percentLeft(FyxUtils::millisecond());      // each frame: 100 → 0
///     timer.pause(now); ... timer.resume(now);                   // the game paused meanwhile
///     timer.stop();                                              // a tap or the time ran out
///
/// A pause is marked only while the timer runs and its length is kept in pauseMark until the next
/// reading moves choiceStart forward by it, so the timer continues where it stopped. Starting a
/// new choice forgets any length still pending, and a pause while the timer is stopped (after a
/// tap, before the next shuffle ends) marks nothing: no pause ever gives a later choice extra time.
///
/// Times are milliseconds of the monotonic clock (FyxUtils::millisecond()); a plain value type.

#include <cstdint>

class P001ChoiceTimer {
public:
    /// A new choice of `seconds` begins at `now`.
    void start(int64_t now, float seconds);
    /// The choice is over (tapped, timed out or the game ended); pauses no longer count.
    void stop();
    /// The timer runs: a choice is open.
    bool isRunning() const { return running; }

    /// The game paused at now (nothing when the timer is stopped or already paused).
    void pause(int64_t now);
    /// The game resumed at now: the pause's length is kept until the next reading.
    void resume(int64_t now);
    bool isPaused() const { return paused; }

    /// Percent of the choice time left at now (100 at the start; 0 or less when it ran out).
    /// Applies a pending pause length first. A paused timer reads as at its pause.
    float percentLeft(int64_t now);
    /// Seconds of the choice time left at now (may be negative once it ran out).
    float secondsLeft(int64_t now);

    /// The choice time in seconds.
    float getChoiceTime() const { return choiceTime; }
    /// When the choice began, moved forward by every pause applied so far (ms).
    int64_t getChoiceStart() const { return choiceStart; }
    /// The length of the last pause, not yet applied (ms); 0 when none.
    int64_t getPauseMark() const { return pauseMark; }

private:
    /// Moves choiceStart forward by the pending pause length; answers the milliseconds since it.
    int64_t elapsed(int64_t now);

    float choiceTime = 0.f;
    int64_t choiceStart = 0;
    int64_t pauseMark = 0;
    int64_t pausedAt = 0;
    bool running = false;
    bool paused = false;
};

/*
 * Works out the remaining choice time from clock readings the caller passes in. Pauses add up in
 * pauseMark, and both readings go through elapsed(), which folds that sum into choiceStart.
 */
#include "games/p001/P001ChoiceTimer.h"

void P001ChoiceTimer::start(int64_t now, float seconds) {
    choiceTime = seconds;
    choiceStart = now;
    pauseMark = 0;
    pausedAt = 0;
    running = true;
    paused = false;
}

void P001ChoiceTimer::stop() {
    running = false;
    paused = false;
    pauseMark = 0;
}

void P001ChoiceTimer::pause(int64_t now) {
    // A repeated pause keeps the first pausedAt.
    if (!running || paused) return;
    paused = true;
    pausedAt = now;
}

void P001ChoiceTimer::resume(int64_t now) {
    if (!running || !paused) return;
    paused = false;
    // Two pauses between readings add up: 200 and 300 ms give 500.
    if (now > pausedAt) pauseMark += now - pausedAt;
}

int64_t P001ChoiceTimer::elapsed(int64_t now) {
    choiceStart += pauseMark;
    pauseMark = 0;
    const int64_t at = paused ? pausedAt : now;
    return at - choiceStart;
}

float P001ChoiceTimer::secondsLeft(int64_t now) {
    return choiceTime - static_cast<float>(elapsed(now)) / 1000.f;
}

float P001ChoiceTimer::percentLeft(int64_t now) {
    if (choiceTime <= 0.f) return 0.f;
    // With 6.5 s, 1300 ms elapsed leaves 80.
    return 100.f - static_cast<float>(elapsed(now)) / 1000.f / choiceTime * 100.f;
}

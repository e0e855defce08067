#pragma once
/// @file FyxUtilsTimer.h
/// Delivers a host reply to its handler from the game thread's scheduler: the bridge hands it
/// the handler and the reply, `start` schedules `onTimer` once, and `onTimer` unschedules
/// itself and makes the call. The bridge makes one on the first deferred reply and keeps it.
///
/// One delivery waits at a time: a reply handed over before the previous one ran replaces it.

#include <string>

#include "engine/base/Object.h"
#include "fyx/utils/FyxUtils.h"

class FyxUtilsTimer : public engine::Object {
public:
    /// A timer with nothing to deliver (owned by the caller: a fresh reference).
    FyxUtilsTimer() = default;

    /// Keeps handler and the reply (value, text), and schedules onTimer for the next scheduler
    /// tick. Game thread only.
    void start(FyxReplyHandler handler, int value, std::string text);
    /// Unschedules itself, then calls the kept handler with the kept reply and lets both go.
    /// A handler whose target died does nothing.
    void onTimer(float dt);
    /// True while a delivery waits for its tick.
    bool isPending() const { return pending_; }
    /// Drops a waiting delivery and unschedules.
    void cancel();

private:
    FyxReplyHandler handler_;
    int value_ = 0;
    std::string text_;
    bool pending_ = false;
};

/*
 * Hands a host reply to its handler from the scheduler instead of from inside the host's callback.
 * Starting stores the handler with its arguments, the tick empties the object and then calls the
 * handler, and cancelling drops what is waiting. It holds one reply at a time.
 */
#include "fyx/bridge/FyxUtilsTimer.h"

#include <utility>

#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"

void FyxUtilsTimer::start(FyxReplyHandler handler, int value, std::string text) {
    handler_ = std::move(handler);
    value_ = value;
    text_ = std::move(text);
    pending_ = true;
    engine::Director::getInstance()->getScheduler()->scheduleOnce(
        engine::Scheduler::Callback(this, &FyxUtilsTimer::onTimer), 0.f);
}

void FyxUtilsTimer::onTimer(float) {
    engine::Director::getInstance()->getScheduler()->unschedule(
        engine::Scheduler::Callback(this, &FyxUtilsTimer::onTimer));
    if (!pending_) return;
    // Move everything out first: the handler may make a new request, which may start us again.
    FyxReplyHandler handler = std::move(handler_);
    std::string text = std::move(text_);
    const int value = value_;
    handler_ = FyxReplyHandler();
    text_.clear();
    pending_ = false;
    handler(value, text);
}

void FyxUtilsTimer::cancel() {
    // May run when no director is left; the stored reply is dropped either way.
    if (engine::Director* d = engine::Director::getInstanceIfAlive())
        d->getScheduler()->unschedule(engine::Scheduler::Callback(this, &FyxUtilsTimer::onTimer));
    handler_ = FyxReplyHandler();
    text_.clear();
    pending_ = false;
}

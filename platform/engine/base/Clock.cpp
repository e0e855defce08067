/*
 * Derives calendar time from whichever clock is installed, and supplies the system and hand-moved
 * clocks behind that interface.
 */
#include "engine/base/Clock.h"

#include <atomic>
#include <chrono>

namespace engine {
namespace {
SystemClock gSystemClock;
// Null stands for the system clock, so current() works before any install.
std::atomic<Clock*> gClock{nullptr};
}  // namespace

std::tm Clock::localTime() const {
    std::time_t secs = static_cast<std::time_t>(wallMillis() / 1000);
    std::tm out{};
    localtime_r(&secs, &out);
    return out;
}

std::string Clock::formatLocal(const char* format) const {
    std::tm t = localTime();
    char buf[128];
    // strftime returns 0 when the text and its terminator do not fit in 128 bytes, which gives an
    // empty string.
    size_t n = std::strftime(buf, sizeof buf, format, &t);
    return std::string(buf, n);
}

Clock& Clock::current() {
    Clock* c = gClock.load(std::memory_order_acquire);
    return c ? *c : gSystemClock;
}

void Clock::install(Clock* c) { gClock.store(c, std::memory_order_release); }

int64_t SystemClock::monotonicMicros() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::wallMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

ManualClock::ManualClock(int64_t wallMillis) : wall_(wallMillis) {}

void ManualClock::advance(double seconds) {
    // Written as a negated test so that NaN is ignored too.
    if (!(seconds > 0)) return;
    // Adding 0.5 rounds to the nearest microsecond: 0.25 s gives 250000, and the wall clock gains
    // 250 ms.
    int64_t us = static_cast<int64_t>(seconds * 1e6 + 0.5);
    micros_ += us;
    wallOffset_ += us / 1000;
}

void ManualClock::setWallMillis(int64_t ms) {
    wall_ = ms;
    // Without this, earlier advances would be added to the new time: after advance(2), setting
    // 5000 would read 7000.
    wallOffset_ = 0;
}

}  // namespace engine

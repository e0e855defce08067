#pragma once
/// @file Clock.h
/// The one source of time. Intervals (click guards, double clicks, timers) read the monotonic
/// clock; dates (daily bonus, file names, user ids) read local wall time. The host installs the
/// system clock; tests install a ManualClock and advance it, so no timed rule needs a sleep.

#include <cstdint>
#include <ctime>
#include <string>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    /// Microseconds on a clock that never goes back (its origin is arbitrary).
    virtual int64_t monotonicMicros() const = 0;
    /// Milliseconds since the Unix epoch, wall time (may jump when the user sets the clock).
    virtual int64_t wallMillis() const = 0;

    /// Monotonic milliseconds.
    int64_t monotonicMillis() const { return monotonicMicros() / 1000; }
    /// The wall time broken down in the local time zone.
    std::tm localTime() const;
    /// The local wall time formatted with strftime, such as "%Y%m%d" or "%Y%m%d%H%M%S".
    std::string formatLocal(const char* format) const;

    /// The installed clock (the system clock unless one was installed).
    static Clock& current();
    /// Installs c (not owned; null restores the system clock).
    static void install(Clock* c);
};

/// The operating system's steady and wall clocks.
class SystemClock final : public Clock {
public:
    int64_t monotonicMicros() const override;
    int64_t wallMillis() const override;
};

/// Time that moves only when told: both clocks advance together with `advance`, and the wall
/// clock can be set on its own (to test the user setting the date back, or a day change).
class ManualClock final : public Clock {
public:
    /// Starts at monotonic 0 and the given wall time (default 2026-06-15 10:00 UTC).
    explicit ManualClock(int64_t wallMillis = 1781517600000);
    int64_t monotonicMicros() const override { return micros_; }
    int64_t wallMillis() const override { return wall_ + wallOffset_; }
    /// Moves both clocks forward by seconds (negative values are ignored).
    void advance(double seconds);
    /// Sets the wall clock, leaving the monotonic clock alone.
    void setWallMillis(int64_t ms);

private:
    int64_t micros_ = 0;
    int64_t wall_;
    int64_t wallOffset_ = 0;
};

}  // namespace engine

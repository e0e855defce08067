#pragma once
/// @file FyxActionDelayTimeRandom.h
/// A wait of a random length, drawn again every time it starts.

#include "engine/actions/DelayTime.h"

/// Waits between min and max seconds: the duration is min + r / 10000 with
/// r = FyxUtils::randomInt((max - min) × 10000), i.e. in steps of 0.1 ms, max itself excluded
/// (exactly min when max <= min). It is drawn when the action is made and again at every start,
/// so a repeated sequence waits a different time each round.
class FyxActionDelayTimeRandom : public engine::DelayTime {
public:
    /// An autoreleased random wait between min and max seconds.
    static FyxActionDelayTimeRandom* create(float min, float max);

    /// An independent copy, not running (autoreleased).
    FyxActionDelayTimeRandom* clone() const override;
    /// A random wait over the same range.
    FyxActionDelayTimeRandom* reverse() const override;

    /// The range the delay is drawn from (seconds).
    float getMin() const { return min_; }
    float getMax() const { return max_; }

protected:
    /// See create.
    FyxActionDelayTimeRandom(float min, float max);
    /// Draws this run's duration.
    void onPrepareRun() override;

private:
    float draw() const;
    float min_;
    float max_;
};

#pragma once
/// @file RotateTo.h
/// Turns the target to an angle over a duration, the short way round.

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Turns the target to rotation `degrees` (clockwise) over duration seconds, by the shorter way
/// round: the turn is the difference from the current rotation brought into -180..180 degrees.
/// It ends with getRotation() exactly equal to degrees; at the start the rotation may be
/// rewritten by whole turns (1500 becomes 60 on the way to 0), which looks the same.
class RotateTo : public ActionInterval {
public:
    /// An autoreleased turn to degrees over duration seconds.
    static RotateTo* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

protected:
    RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}

private:
    float end_;
    float turn_ = 0.f;  // signed degrees still to go at the start, in -180..180
};

}  // namespace engine

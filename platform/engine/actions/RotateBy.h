#pragma once
/// @file RotateBy.h
/// Turns the target by an angle over a duration.

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Turns the target from its rotation at the start by angle degrees (clockwise; any amount,
/// several turns included) over duration seconds.
class RotateBy : public ActionInterval {
public:
    /// An autoreleased turn by degrees over duration seconds.
    static RotateBy* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    /// A turn by -degrees.
    RotateBy* reverse() const override;

protected:
    RotateBy(float duration, float degrees) : ActionInterval(duration), angle_(degrees) {}

private:
    float start_ = 0.f;
    float angle_;
};

}  // namespace engine

#pragma once
/// @file ScaleBy.h
/// Multiplies the target's scale over a duration.

#include "engine/actions/ScaleTo.h"

namespace engine {

/// Scales the target from its scale at the start to that scale times (fx, fy) over duration
/// seconds.
class ScaleBy : public ScaleTo {
public:
    /// An autoreleased uniform scale by factor f.
    static ScaleBy* create(float duration, float f);
    /// An autoreleased scale by fx horizontally and fy vertically.
    static ScaleBy* create(float duration, float fx, float fy);

    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    /// A scale by 1/fx, 1/fy (null if a factor is 0).
    ScaleBy* reverse() const override;

protected:
    ScaleBy(float duration, float fx, float fy) : ScaleTo(duration, fx, fy), factorX_(fx), factorY_(fy) {}

private:
    float factorX_, factorY_;
};

}  // namespace engine

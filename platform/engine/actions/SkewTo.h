#pragma once
/// @file SkewTo.h
/// Skews the target to angles over a duration.

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Changes the target's skew from its skew at the start to (skewX, skewY) degrees over
/// duration seconds, linearly.
class SkewTo : public ActionInterval {
public:
    /// An autoreleased skew to (skewX, skewY) degrees.
    static SkewTo* create(float duration, float skewX, float skewY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    SkewTo* clone() const override;

protected:
    SkewTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}

    float startX_ = 0.f, startY_ = 0.f;
    float endX_, endY_;
};

}  // namespace engine

#pragma once
/// @file ScaleTo.h
/// Scales the target to a scale over a duration.

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Scales the target from its scale at the start to (sx, sy) over duration seconds, linearly
/// on each axis. It ends exactly at the given scale.
class ScaleTo : public ActionInterval {
public:
    /// An autoreleased uniform scale to s.
    static ScaleTo* create(float duration, float s);
    /// An autoreleased scale to sx horizontally and sy vertically.
    static ScaleTo* create(float duration, float sx, float sy);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}

    float startX_ = 1.f, startY_ = 1.f;
    float endX_, endY_;
};

}  // namespace engine

#pragma once
/// @file SkewBy.h
/// Skews the target by angles over a duration.

#include "engine/actions/SkewTo.h"

namespace engine {

/// Changes the target's skew from its skew at the start by (dx, dy) degrees over duration
/// seconds.
class SkewBy : public SkewTo {
public:
    /// An autoreleased skew by (dx, dy) degrees.
    static SkewBy* create(float duration, float dx, float dy);

    void startWithTarget(Node* target) override;
    SkewBy* clone() const override;
    /// A skew by (-dx, -dy).
    SkewBy* reverse() const override;

protected:
    SkewBy(float duration, float dx, float dy) : SkewTo(duration, dx, dy), byX_(dx), byY_(dy) {}

private:
    float byX_, byY_;
};

}  // namespace engine

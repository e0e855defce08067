#pragma once
/// @file FadeOut.h
/// Fades the target out to opacity 0 from its opacity at the start.

#include "engine/actions/FadeTo.h"

namespace engine {

/// Fades the target out to opacity 0 from its opacity at the start.
/// It does not change the visible flag.
class FadeOut : public FadeTo {
public:
    /// An autoreleased FadeOut over duration seconds.
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    /// A FadeIn of the same duration.
    ActionInterval* reverse() const override;

protected:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

}  // namespace engine

#pragma once
/// @file FadeIn.h
/// Fades the target in to full opacity (255) from its opacity at the start.

#include "engine/actions/FadeTo.h"

namespace engine {

/// Fades the target in to full opacity (255) from its opacity at the start.
/// It does not change the visible flag.
class FadeIn : public FadeTo {
public:
    /// An autoreleased FadeIn over duration seconds.
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    /// A FadeOut of the same duration.
    ActionInterval* reverse() const override;

protected:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

}  // namespace engine

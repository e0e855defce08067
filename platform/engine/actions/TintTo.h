#pragma once
/// @file TintTo.h
/// Changes the target's tint colour to a colour over a duration.

#include "engine/actions/ActionInterval.h"
#include "engine/math/Color.h"

namespace engine {

/// Changes the target's colour from its colour at the start to `color` over duration seconds,
/// linearly on each channel, rounded and kept within 0..255.
class TintTo : public ActionInterval {
public:
    /// An autoreleased tint to color over duration seconds.
    static TintTo* create(float duration, Color3B color);
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b) {
        return create(duration, Color3B{r, g, b});
    }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;

protected:
    TintTo(float duration, Color3B color) : ActionInterval(duration), to_(color) {}

private:
    Color3B from_;
    Color3B to_;
};

}  // namespace engine

#pragma once
/// @file ToggleVisibility.h
/// Flips the target's visibility.

#include "engine/actions/ActionInstant.h"

namespace engine {

/// Flips the target's visibility.
class ToggleVisibility : public ActionInstant {
public:
    /// An autoreleased ToggleVisibility action.
    static ToggleVisibility* create();

    void update(float t) override;
    ToggleVisibility* clone() const override;
    /// Another ToggleVisibility (flipping twice restores).
    ActionInstant* reverse() const override;
};

}  // namespace engine

#pragma once
/// @file Show.h
/// Makes the target visible.

#include "engine/actions/ActionInstant.h"

namespace engine {

/// Makes the target visible.
class Show : public ActionInstant {
public:
    /// An autoreleased Show action.
    static Show* create();

    void update(float t) override;
    Show* clone() const override;
    /// A Hide action.
    ActionInstant* reverse() const override;
};

}  // namespace engine

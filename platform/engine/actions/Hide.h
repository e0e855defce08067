#pragma once
/// @file Hide.h
/// Makes the target invisible.

#include "engine/actions/ActionInstant.h"

namespace engine {

/// Makes the target invisible.
class Hide : public ActionInstant {
public:
    /// An autoreleased Hide action.
    static Hide* create();

    void update(float t) override;
    Hide* clone() const override;
    /// A Show action.
    ActionInstant* reverse() const override;
};

}  // namespace engine

#pragma once
/// @file Place.h
/// Puts the target at a position at once.

#include "engine/actions/ActionInstant.h"
#include "engine/math/Vec2.h"

namespace engine {

/// Sets the target's position to a point (in its parent's space, points).
class Place : public ActionInstant {
public:
    /// An autoreleased action placing the target at position.
    static Place* create(Vec2 position);

    void update(float t) override;
    Place* clone() const override;

    Vec2 getPlacePosition() const { return position_; }

protected:
    explicit Place(Vec2 position) : position_(position) {}

private:
    Vec2 position_;
};

}  // namespace engine

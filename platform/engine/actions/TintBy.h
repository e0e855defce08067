#pragma once
/// @file TintBy.h
/// Shifts the target's tint colour by signed amounts over a duration.

#include <cstdint>

#include "engine/actions/ActionInterval.h"
#include "engine/math/Color.h"

namespace engine {

/// Changes the target's colour from its colour at the start by (dr, dg, db) per channel over
/// duration seconds; each channel is kept within 0..255.
class TintBy : public ActionInterval {
public:
    /// An autoreleased tint by the signed channel amounts over duration seconds.
    static TintBy* create(float duration, int16_t dr, int16_t dg, int16_t db);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintBy* clone() const override;
    /// A tint by the negated amounts.
    TintBy* reverse() const override;

protected:
    TintBy(float duration, int16_t dr, int16_t dg, int16_t db) : ActionInterval(duration), dr_(dr), dg_(dg), db_(db) {}

private:
    Color3B from_;
    int16_t dr_, dg_, db_;
};

}  // namespace engine

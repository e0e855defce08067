/*
 * Adds a signed share of an offset to the colour captured at the start. Each update computes from
 * that stored colour and not from the current one, so rounding and clamping do not add up over the
 * steps.
 */
#include "engine/actions/TintBy.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {
namespace {
uint8_t shiftChannel(uint8_t from, int16_t by, float t) {
    // From 200 by 100, t = 0.5 gives 250; t = 1 gives 300, which is clamped to 255 before the
    // narrowing cast.
    const float v = static_cast<float>(from) + static_cast<float>(by) * t;
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 255.f)));
}
}  // namespace

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    auto* a = new TintBy(duration, dr, dg, db);
    a->autorelease();
    return a;
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    target_->setColor({shiftChannel(from_.r, dr_, t), shiftChannel(from_.g, dg_, t), shiftChannel(from_.b, db_, t)});
}

TintBy* TintBy::clone() const { return create(getDuration(), dr_, dg_, db_); }

TintBy* TintBy::reverse() const {
    return create(getDuration(), static_cast<int16_t>(-dr_), static_cast<int16_t>(-dg_), static_cast<int16_t>(-db_));
}

}  // namespace engine

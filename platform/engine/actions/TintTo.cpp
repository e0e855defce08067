/*
 * Blends from the colour read at the start to a fixed one, computing each step afresh from the two
 * stored ends. A clone takes only the duration and the end colour.
 */
#include "engine/actions/TintTo.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {
namespace {
uint8_t mixChannel(uint8_t from, uint8_t to, float t) {
    // From 100 to 200, t = 0.25 gives 125. An overshooting t can leave the byte range, hence the
    // clamp.
    const float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 255.f)));
}
}  // namespace

TintTo* TintTo::create(float duration, Color3B color) {
    auto* a = new TintTo(duration, color);
    a->autorelease();
    return a;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor({mixChannel(from_.r, to_.r, t), mixChannel(from_.g, to_.g, t), mixChannel(from_.b, to_.b, t)});
}

TintTo* TintTo::clone() const { return create(getDuration(), to_); }

}  // namespace engine

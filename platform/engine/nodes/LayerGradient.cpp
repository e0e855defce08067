/*
 * Draws a linear gradient by working out one colour for each corner and leaving the blend between
 * them to the quad drawing of LayerColor. Each corner is projected on the direction vector, and
 * its distance along it picks the mix of start and end colour.
 */
#include "engine/nodes/LayerGradient.h"

#include <algorithm>
#include <cmath>

namespace engine {

LayerGradient* LayerGradient::create(Color4B start, Color4B end) { return create(start, end, Vec2(0.f, -1.f)); }

LayerGradient* LayerGradient::create(Color4B start, Color4B end, Vec2 v) {
    auto* l = new LayerGradient();
    l->setColor(Color3B{start.r, start.g, start.b});
    l->startOpacity_ = start.a;
    l->endColor_ = Color3B{end.r, end.g, end.b};
    l->endOpacity_ = end.a;
    l->vector_ = v;
    l->autorelease();
    return l;
}

void LayerGradient::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const Size s = getContentSize();
    Vec2 u = vector_.normalized();
    // A zero vector has no direction, so the top-to-bottom default stands in.
    if (u == Vec2()) u = Vec2(0.f, -1.f);
    const Vec2 centre(s.width / 2.f, s.height / 2.f);
    // How far along the direction each corner lies, scaled so the extreme corners reach the
    // pure colours: t = 0 at the start side, 1 at the end side.
    const Vec2 corners[4] = {{0.f, 0.f}, {s.width, 0.f}, {0.f, s.height}, {s.width, s.height}};
    float along[4];
    float reach = 0.f;
    for (int i = 0; i < 4; ++i) {
        // On a 100 by 100 layer with vector (1, 1), the corners lie at about -70.7, 0, 0 and 70.7,
        // so reach is 70.7 and t becomes 0, 0.5, 0.5 and 1.
        along[i] = (corners[i] - centre).dot(u);
        reach = std::max(reach, std::fabs(along[i]));
    }
    const Color3B a = getColor(), b = endColor_;
    const float fade = getOpacity() / 255.f;
    auto colourAt = [&](int i) {
        // A layer of zero size has no reach; the midpoint avoids dividing by zero.
        const float t = reach > 0.f ? 0.5f + along[i] / (2.f * reach) : 0.5f;
        auto mix = [t](float x, float y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
        Color4B c{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(startOpacity_ * fade, endOpacity_ * fade)};
        return c;
    };
    drawCorners(renderer, nodeToWorld, colourAt(0), colourAt(1), colourAt(2), colourAt(3));
}

}  // namespace engine

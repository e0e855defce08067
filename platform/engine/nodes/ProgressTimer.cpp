#include "engine/nodes/ProgressTimer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530717959f;

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    timer->setSprite(sprite);
    timer->autorelease();
    return timer;
}

ProgressTimer::ProgressTimer() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == sprite_.get()) return;
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
    if (sprite) {
        // The timer answers the colour the sprite shows (setColor passes through to it).
        Node::setColor(sprite->getColor());
        Node::setOpacity(sprite->getOpacity());
    }
    dirty_ = true;
}

void ProgressTimer::setType(Type type) {
    if (type == type_) return;
    type_ = type;
    dirty_ = true;
}

void ProgressTimer::setMidpoint(Vec2 midpoint) {
    midpoint_ = Vec2(clamp01(midpoint.x), clamp01(midpoint.y));
    dirty_ = true;
}

void ProgressTimer::setBarChangeRate(Vec2 rate) {
    barChangeRate_ = Vec2(clamp01(rate.x), clamp01(rate.y));
    dirty_ = true;
}

void ProgressTimer::setReverseDirection(bool reverse) {
    if (reverse == reverse_) return;
    reverse_ = reverse;
    dirty_ = true;
}

void ProgressTimer::setPercentage(float percent) {
    const float p = std::isnan(percent) ? 0.f : std::clamp(percent, 0.f, 100.f);
    if (p == percentage_) return;
    percentage_ = p;
    dirty_ = true;
}

void ProgressTimer::setColor(Color3B color) {
    Node::setColor(color);
    if (sprite_) sprite_->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (sprite_) sprite_->setOpacity(opacity);
}

const std::vector<V3F_C4B_T2F>& ProgressTimer::getVertices() {
    refresh();
    return vertices_;
}

const std::vector<uint16_t>& ProgressTimer::getIndices() {
    refresh();
    return indices_;
}

bool ProgressTimer::sameShape(const V3F_C4B_T2F_Quad& a, const V3F_C4B_T2F_Quad& b) {
    auto same = [](const V3F_C4B_T2F& p, const V3F_C4B_T2F& q) {
        return p.x == q.x && p.y == q.y && p.u == q.u && p.v == q.v;
    };
    return same(a.tl, b.tl) && same(a.bl, b.bl) && same(a.tr, b.tr) && same(a.br, b.br);
}

void ProgressTimer::refresh() {
    if (!sprite_) {
        vertices_.clear();
        indices_.clear();
        return;
    }
    // The sprite's quad carries its picture (rect, rotation, flips, size): a change there, made
    // on the sprite behind the timer's back, also calls for a rebuild.
    const V3F_C4B_T2F_Quad quad = sprite_->getQuad();
    if (!dirty_ && sameShape(quad, builtFrom_)) return;
    builtFrom_ = quad;
    dirty_ = false;

    const Size size = sprite_->getContentSize();
    if (!(size == getContentSize())) setContentSize(size);
    vertices_.clear();
    indices_.clear();
    if (size.width <= 0.f || size.height <= 0.f) return;
    if (type_ == Type::Bar) {
        buildBar(quad, size);
    } else {
        buildRadial(quad, size);
    }
}

V3F_C4B_T2F ProgressTimer::vertexAt(const V3F_C4B_T2F_Quad& q, Size size, float x, float y) {
    // The sprite maps its corners affinely, so interpolating the corner coordinates gives the
    // texel any inner point shows (also for regions stored rotated or drawn flipped).
    const float s = x / size.width, t = y / size.height;
    auto mix = [s, t](float bl, float br, float tl, float tr) {
        return (1.f - t) * ((1.f - s) * bl + s * br) + t * ((1.f - s) * tl + s * tr);
    };
    V3F_C4B_T2F v;
    v.x = x;
    v.y = y;
    v.u = mix(q.bl.u, q.br.u, q.tl.u, q.tr.u);
    v.v = mix(q.bl.v, q.br.v, q.tl.v, q.tr.v);
    return v;
}

void ProgressTimer::buildBar(const V3F_C4B_T2F_Quad& quad, Size size) {
    const float p = percentage_ / 100.f;
    // The visible span of one axis, as fractions of the side.
    auto span = [&](float mid, float rate, float& lo, float& hi) {
        if (reverse_ && rate > 0.f) mid = 1.f - mid;
        const float f = 1.f - rate + rate * p;
        lo = mid * (1.f - f);
        hi = lo + f;
        return f > 0.f;
    };
    float x0, x1, y0, y1;
    if (!span(midpoint_.x, barChangeRate_.x, x0, x1) || !span(midpoint_.y, barChangeRate_.y, y0, y1)) return;
    x0 *= size.width, x1 *= size.width, y0 *= size.height, y1 *= size.height;
    vertices_ = {vertexAt(quad, size, x0, y1), vertexAt(quad, size, x0, y0), vertexAt(quad, size, x1, y1),
                 vertexAt(quad, size, x1, y0)};  // tl, bl, tr, br
    indices_ = {0, 1, 2, 2, 1, 3};
}

void ProgressTimer::buildRadial(const V3F_C4B_T2F_Quad& quad, Size size) {
    if (percentage_ <= 0.f) return;
    const float sweep = percentage_ / 100.f * kTwoPi;
    const float turn = reverse_ ? -1.f : 1.f;  // x of the direction flips for counter-clockwise
    const Vec2 centre(midpoint_.x * size.width, midpoint_.y * size.height);

    // Where the ray at angle a (from 12 o'clock, in the sweep's sense) leaves the rectangle.
    auto edgeHit = [&](float a) {
        const Vec2 d(turn * std::sin(a), std::cos(a));
        float t = INFINITY;
        if (d.x > 1e-6f) t = std::min(t, (size.width - centre.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, -centre.x / d.x);
        if (d.y > 1e-6f) t = std::min(t, (size.height - centre.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, -centre.y / d.y);
        if (!std::isfinite(t)) t = 0.f;
        return centre + d * t;
    };

    // The corners the sweep passes, in the order it passes them.
    struct Corner {
        float angle;
        Vec2 point;
    };
    std::array<Corner, 4> corners;
    size_t passed = 0;
    for (Vec2 c : {Vec2(size.width, size.height), Vec2(size.width, 0.f), Vec2(0.f, 0.f), Vec2(0.f, size.height)}) {
        const Vec2 d = c - centre;
        if (d.lengthSquared() < 1e-8f) continue;  // the midpoint sits on this corner
        float a = std::atan2(turn * d.x, d.y);
        if (a < 0.f) a += kTwoPi;
        if (a >= sweep) continue;
        // Insertion into the few already kept, by angle.
        size_t at = passed++;
        while (at > 0 && corners[at - 1].angle > a) {
            corners[at] = corners[at - 1];
            --at;
        }
        corners[at] = {a, c};
    }

    vertices_.push_back(vertexAt(quad, size, centre.x, centre.y));
    const Vec2 start = edgeHit(0.f);
    vertices_.push_back(vertexAt(quad, size, start.x, start.y));
    for (size_t i = 0; i < passed; ++i) vertices_.push_back(vertexAt(quad, size, corners[i].point.x, corners[i].point.y));
    const Vec2 end = edgeHit(sweep);
    vertices_.push_back(vertexAt(quad, size, end.x, end.y));
    for (size_t k = 1; k + 1 < vertices_.size(); ++k) {
        indices_.push_back(0);
        indices_.push_back(static_cast<uint16_t>(k));
        indices_.push_back(static_cast<uint16_t>(k + 1));
    }
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!renderer || !sprite_ || !sprite_->getTexture()) return;
    refresh();
    if (indices_.empty()) return;
    // Colour and opacity come from the sprite as it is now (premultiplied as its texture is).
    const Color4B colour = sprite_->getQuad().tl.color;
    world_.resize(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) {
        V3F_C4B_T2F v = vertices_[i];
        const Vec2 p = nodeToWorld.apply(Vec2(v.x, v.y));
        v.x = p.x;
        v.y = p.y;
        v.color = colour;
        world_[i] = v;
    }
    renderer->drawTriangles(world_.data(), world_.size(), indices_.data(), indices_.size(), sprite_->getTexture(),
                            sprite_->getBlendFunc(), sprite_->getBlendEquation(), sprite_->getShaderProgram());
}

}  // namespace engine

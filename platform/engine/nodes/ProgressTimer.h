#pragma once
/// @file ProgressTimer.h
/// A progress bar or dial showing part of a sprite's picture: the part grows with the
/// percentage (0..100), as a rectangle (Bar) or as a clockwise sweep (Radial).
///
/// The sprite lends its texture, texture rect (rotated and flipped regions included), colour,
/// opacity, blend function, blend equation and program; its own position, scale and place in
/// a tree do not matter (the timer is the node that is placed). The timer's content size is the
/// sprite's and its anchor is (0.5, 0.5), so a timer put where the sprite would be covers it.
/// setColor and setOpacity on the timer pass through to the sprite (so tint and fade actions on
/// the timer work); setting a sprite takes its colour and opacity as the timer's.
///
/// Geometry, in the timer's node space (content rectangle (0, 0)–(w, h)), with p = percentage/100:
/// - Bar: on each axis the change rate r (0..1) says how much that axis follows the percentage:
///   the visible length is (1 − r + r·p) of the side, placed so that it grows out of the
///   midpoint m: it spans [m·(1 − f), m·(1 − f) + f] of the side for that visible fraction f.
///   Midpoint (0, y) with rate (1, 0) fills from the left; midpoint (1, y) from the right;
///   (0.5, y) from the middle outwards. Reverse direction mirrors the midpoint on the axes that
///   change (a left-filling bar fills from the right).
/// - Radial: a sweep of p × 360° around the midpoint, starting straight up (12 o'clock) and
///   turning clockwise (counter-clockwise when reversed), cut to the content rectangle; drawn
///   as a triangle fan from the midpoint.
/// Texture coordinates are cut to match, so the visible part shows the same texels the whole
/// sprite would show there. A radial timer draws nothing at 0 %, nor does a bar whose changing
/// side has no length left.
///
/// The shape is rebuilt only when the percentage, type, midpoint, change rate, direction or the
/// sprite's picture (texture, rect, flips, size) changes; colour changes need no rebuild.
/// Game thread only.

#include <cstdint>
#include <vector>

#include "engine/actions/ProgressTarget.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Quad.h"

namespace engine {

class ProgressTimer : public Node, public ProgressTarget {
public:
    enum class Type {
        Radial,  ///< a clockwise sweep from 12 o'clock around the midpoint (the default)
        Bar,     ///< a rectangle growing out of the midpoint along the change-rate axes
    };

    /// An autoreleased timer showing sprite (retained; null shows nothing), radial, at 0 %,
    /// midpoint (0.5, 0.5), change rate (1, 1).
    static ProgressTimer* create(Sprite* sprite);
    ProgressTimer();

    /// The sprite shown; setting one takes its content size.
    Sprite* getSprite() const { return sprite_.get(); }
    void setSprite(Sprite* sprite);

    Type getType() const { return type_; }
    void setType(Type type);

    /// Where the shape grows from, relative to the content size (each axis clamped to 0..1).
    Vec2 getMidpoint() const { return midpoint_; }
    void setMidpoint(Vec2 midpoint);
    /// Bar only: how much each axis follows the percentage (each clamped to 0..1).
    Vec2 getBarChangeRate() const { return barChangeRate_; }
    void setBarChangeRate(Vec2 rate);
    /// Reverses the sweep (radial) or mirrors the midpoint (bar); see the file comment.
    bool isReverseDirection() const { return reverse_; }
    void setReverseDirection(bool reverse);

    /// Sets the percentage shown, clamped to 0..100 (NaN counts as 0).
    void setPercentage(float percent) override;
    float getPercentage() const override { return percentage_; }

    /// Passed to the sprite, which supplies the vertex colours.
    void setColor(Color3B color) override;
    void setOpacity(uint8_t opacity) override;

    /// The shape in node space (points) with its texture coordinates, rebuilt first if anything
    /// it depends on changed. Vertex colours are filled in at draw time. Empty at 0 % or
    /// without a sprite.
    const std::vector<V3F_C4B_T2F>& getVertices();
    /// Triangles into getVertices(), three indices each.
    const std::vector<uint16_t>& getIndices();

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

private:
    /// Rebuilds vertices_ and indices_ when something they depend on changed.
    void refresh();
    void buildBar(const V3F_C4B_T2F_Quad& quad, Size size);
    void buildRadial(const V3F_C4B_T2F_Quad& quad, Size size);
    /// A vertex at (x, y) of the content with the texture coordinates the sprite has there.
    static V3F_C4B_T2F vertexAt(const V3F_C4B_T2F_Quad& quad, Size size, float x, float y);
    static bool sameShape(const V3F_C4B_T2F_Quad& a, const V3F_C4B_T2F_Quad& b);

    Ref<Sprite> sprite_;
    Type type_ = Type::Radial;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.f, 1.f};
    bool reverse_ = false;
    float percentage_ = 0.f;

    bool dirty_ = true;
    V3F_C4B_T2F_Quad builtFrom_;  // the sprite's quad the shape was built from
    std::vector<V3F_C4B_T2F> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<V3F_C4B_T2F> world_;  // draw-time copy, kept to avoid per-frame allocation
};

}  // namespace engine

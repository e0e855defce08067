#pragma once
/// @file LayerGradient.h
/// A layer filled with a linear gradient: the start colour and opacity at one side, the end
/// colour and opacity at the other, blended along a direction vector.
///
/// The vector points from start to end: (0, -1), the default, runs from the top edge (start) to
/// the bottom edge (end). For a slanted vector the two corners furthest along it take the pure
/// end colours. The start colour is the node colour (setColor and tint actions change it); the
/// node opacity scales both ends' opacities (fades work).

#include "engine/nodes/LayerColor.h"

namespace engine {

class LayerGradient : public LayerColor {
public:
    /// An autoreleased gradient from start to end, top to bottom, covering the design canvas.
    static LayerGradient* create(Color4B start, Color4B end);
    /// The same along vector v.
    static LayerGradient* create(Color4B start, Color4B end, Vec2 v);
    LayerGradient() = default;

    void setStartColor(Color3B c) { setColor(c); }
    Color3B getStartColor() const { return getColor(); }
    void setEndColor(Color3B c) { endColor_ = c; }
    Color3B getEndColor() const { return endColor_; }
    void setStartOpacity(uint8_t o) { startOpacity_ = o; }
    uint8_t getStartOpacity() const { return startOpacity_; }
    void setEndOpacity(uint8_t o) { endOpacity_ = o; }
    uint8_t getEndOpacity() const { return endOpacity_; }
    /// The direction from start to end (need not be unit length; zero means the default).
    void setVector(Vec2 v) { vector_ = v; }
    Vec2 getVector() const { return vector_; }

    /// Queues the quad with a colour per corner.
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

private:
    Color3B endColor_ = Color3B::black();
    uint8_t startOpacity_ = 255;
    uint8_t endOpacity_ = 255;
    Vec2 vector_{0.f, -1.f};
};

}  // namespace engine

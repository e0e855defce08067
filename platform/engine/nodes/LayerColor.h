#pragma once
/// @file LayerColor.h
/// A layer filled with one colour and opacity (dialog masks, banner backings).
///
/// Drawing: one quad over the content size, with the renderer's white texture. With the default
/// blend function (ONE, ONE_MINUS_SRC_ALPHA) the vertex colour is premultiplied by opacity, which
/// keeps alpha right in render textures; with any other source factor it is the straight colour
/// with opacity as alpha (so (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) gives the same picture).

#include "engine/nodes/BlendFunc.h"
#include "engine/nodes/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    /// An autoreleased layer of colour c (its alpha is the opacity) covering the design canvas.
    static LayerColor* create(Color4B c);
    /// The same with an explicit size in points.
    static LayerColor* create(Color4B c, float width, float height);
    LayerColor() = default;

    /// Sets colour and opacity together.
    void setColor4B(Color4B c);
    Color4B getColor4B() const;
    /// Changes the size keeping the colour.
    void changeWidth(float w);
    void changeHeight(float h);

    /// The blend function the fill is drawn with (default premultiplied alpha).
    BlendFunc getBlendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }

    /// Queues the filled quad.
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

protected:
    /// Queues the content rectangle with a straight-alpha colour per corner (bottom-left,
    /// bottom-right, top-left, top-right), premultiplied as the blend function asks.
    void drawCorners(Renderer* renderer, const AffineTransform& nodeToWorld, Color4B bl, Color4B br, Color4B tl,
                     Color4B tr);

private:
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
};

}  // namespace engine

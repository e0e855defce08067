#pragma once
/// @file LayerColor.h
/// A layer filled with one colour and opacity (dialog masks, banner backings).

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
};

}  // namespace engine

#pragma once
/// @file Texture2D.h
/// An image on the GPU: its size in pixels and in points, and whether its colours are
/// premultiplied by alpha. Textures come from the texture cache or from render targets.

#include <cstdint>

#include "engine/base/Object.h"
#include "engine/math/Size.h"

namespace engine {

class Texture2D : public Object {
public:
    Texture2D() = default;

    /// Width and height in pixels.
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    /// Size in points (pixels divided by the content scale, 1 in this game).
    Size getContentSize() const { return Size(float(pixelsWide_), float(pixelsHigh_)); }
    /// True when colour channels are stored multiplied by alpha (decoded images always are).
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    /// The GL texture name (0 while no GL object exists).
    uint32_t getName() const { return name_; }

protected:
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    bool premultiplied_ = true;
    uint32_t name_ = 0;
};

}  // namespace engine

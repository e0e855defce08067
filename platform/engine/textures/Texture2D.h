#pragma once
/// @file Texture2D.h
/// An image for drawing: its size in pixels and points, whether its colours are premultiplied
/// by alpha, its sampling filter, and the GL texture that holds it.
///
/// Upload is lazy: `initWithImage` keeps the pixels and the GL texture is made the first time the
/// renderer binds it (on the game thread, with the GL context current), after which the CPU copy
/// is dropped. So textures can be made where no GL context exists (worker threads never do this:
/// they make Images, the game thread makes Textures), and tests that never draw need no GL.
/// Render targets make their GL texture at once (`initAsRenderTarget`).

#include <cstdint>

#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/math/Size.h"

namespace engine {

class Image;

class Texture2D : public Object {
public:
    /// An autoreleased texture of image (retained until uploaded); null if image is null or empty.
    static Texture2D* createWithImage(Image* image);
    Texture2D() = default;
    ~Texture2D() override;

    /// Takes image's pixels (RGBA8888, rows from the top). Answers false for an empty image.
    bool initWithImage(Image* image);
    /// Makes an empty GL texture of w × h pixels now, for rendering into (needs a GL context).
    bool initAsRenderTarget(int w, int h);

    /// Width and height in pixels.
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    /// Size in points (pixels divided by the content scale, 1 in this game).
    Size getContentSize() const { return Size(float(pixelsWide_), float(pixelsHigh_)); }
    /// True when colour channels are stored multiplied by alpha (decoded images always are).
    bool hasPremultipliedAlpha() const { return premultiplied_; }

    /// Linear filtering (smooth when scaled); the default.
    void setAntiAliasTexParameters();
    /// Nearest filtering (crisp pixels).
    void setAliasTexParameters();
    bool isAntiAliased() const { return antiAlias_; }

    /// The GL texture name, uploading first if needed (game thread, GL context current).
    /// 0 when there is nothing to upload or GL failed.
    uint32_t getName();
    /// The GL name if uploaded already, else 0 (no upload).
    uint32_t getNameIfUploaded() const { return name_; }
    /// True while the pixels wait for their first upload.
    bool isUploadPending() const { return pending_.get() != nullptr; }

    /// Forgets the GL texture without deleting it (after the GL context was lost).
    void invalidateGL() { name_ = 0; }

private:
    void applyFilter();

    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    bool premultiplied_ = true;
    bool antiAlias_ = true;
    uint32_t name_ = 0;
    Ref<Image> pending_;
};

}  // namespace engine

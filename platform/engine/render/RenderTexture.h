#pragma once
/// @file RenderTexture.h
/// A picture drawn at run time: a framebuffer object with an RGBA texture (no depth) that nodes
/// are drawn into, read back as an Image, or shown through its sprite.
///
/// Use:
///
///     RenderTexture* rt = RenderTexture::create(w, h);
///     rt->beginWithClear(0, 0, 0, 0);
///     node->visit(Director::getInstance()->getRenderer(), parentToWorld);
///     rt->end();
///     Image* picture = rt->newImage();
///
/// Between begin and end, draws go into the texture; its points map to its pixels by
/// `setPointsToPixels` (default identity: 1 point = 1 pixel, origin at the bottom-left). It
/// works during a frame (the screen is restored by end, with its clip) and outside one. It
/// draws through the director's renderer (the one attached when begin is called).
///
/// As a node, the render texture draws its sprite (`getSprite()`: the whole texture, flipped
/// vertically so the picture shows upright) over its content size (the texture's size in
/// points), unless the sprite was added to a parent of its own, which then draws it.
/// Needs a current GL context; `create` answers null (logged) without one.

#include "engine/base/Ref.h"
#include "engine/math/Color.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/Texture2D.h"

namespace engine {

class Image;
class Renderer;

class RenderTexture : public Node {
public:
    /// An autoreleased render texture of widthPx × heightPx, transparent; null (logged) when the
    /// size is not positive or GL cannot make the framebuffer.
    static RenderTexture* create(int widthPx, int heightPx);
    RenderTexture() = default;
    ~RenderTexture() override;

    /// Makes the framebuffer and texture. Answers success.
    bool initWithSize(int widthPx, int heightPx);

    /// Starts drawing into the texture, keeping what it holds.
    void begin();
    /// Starts drawing into the texture and clears it to (r, g, b, a), each 0..1.
    void beginWithClear(float r, float g, float b, float a);
    /// Ends drawing into the texture: draws what is batched, back to the previous target.
    void end();
    /// Clears the texture to (r, g, b, a) (between begin and end, or on its own).
    void clear(float r, float g, float b, float a);
    /// True between begin and end.
    bool isDrawing() const { return drawing_; }

    /// How points drawn into the texture map to its pixels (origin bottom-left). Set before begin.
    void setPointsToPixels(const AffineTransform& t) { pointsToPixels_ = t; }
    const AffineTransform& getPointsToPixels() const { return pointsToPixels_; }

    /// The texture's pixels as an autoreleased RGBA8888 image, rows from the top, premultiplied
    /// (hold a Ref to keep it past the frame). Null on failure.
    Image* newImage();
    /// The texture drawn into (bottom row first, as GL keeps render targets).
    Texture2D* getTexture() const { return texture_.get(); }
    /// The sprite showing the texture upright (flipY set). Owned by this render texture.
    Sprite* getSprite() const { return sprite_.get(); }
    /// Size in pixels.
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    /// The GL framebuffer name.
    uint32_t getFramebuffer() const { return fbo_; }

    /// Draws the sprite unless it has a parent of its own.
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

private:
    Renderer* renderer_ = nullptr;  // the renderer between begin and end
    Ref<Texture2D> texture_;
    Ref<Sprite> sprite_;
    AffineTransform pointsToPixels_;
    uint32_t fbo_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool drawing_ = false;
};

}  // namespace engine

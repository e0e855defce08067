#pragma once
/// @file SpriteFrame.h
/// One picture inside a texture: the region a sprite shows, for sheets and frame animations.
///
/// Geometry, all in pixels of the texture:
/// - rect: the region, origin at its top-left corner as images are stored (x right, y down).
///   rect.size is the picture's upright size. A rotated frame is stored in the texture turned
///   90° clockwise, so it covers rect.size.height × rect.size.width pixels at rect.origin; the
///   sprite turns it back (see Sprite).
/// - originalSize: the size of the picture before transparent borders were trimmed away
///   (equal to rect.size for an untrimmed picture).
/// - offset: where the centre of the trimmed region sits relative to the centre of the
///   original picture, x right and y UP (as node space), (0, 0) for an untrimmed picture.
///
/// A frame retains its texture. Frames are shared (the frame cache, animations and sprites
/// hold the same object), so treat a frame in use as read-only.

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/textures/Texture2D.h"

namespace engine {

class Animation;

class SpriteFrame : public Object {
public:
    /// An autoreleased frame of rect in texture, upright and untrimmed. Null texture: null.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    /// An autoreleased frame with every field given (see the file comment). Null texture: null.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                                          Size originalSize);
    /// An autoreleased frame of the whole picture in file (through TextureCache), or null
    /// (logged) when the file cannot be loaded.
    static SpriteFrame* createWithFile(const std::string& file);

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }
    /// The region in texture pixels, origin top-left; size upright.
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    /// True when the region is stored turned 90° clockwise.
    bool isRotated() const { return rotated_; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    /// The trimmed region's centre relative to the original picture's centre, pixels, y up.
    Vec2 getOffset() const { return offset_; }
    void setOffset(Vec2 offset) { offset_ = offset; }
    /// The untrimmed size in pixels.
    Size getOriginalSize() const { return originalSize_; }
    void setOriginalSize(Size size) { originalSize_ = size; }

    /// A copy sharing the texture, autoreleased.
    SpriteFrame* clone() const;

private:
    SpriteFrame() = default;

    Ref<Texture2D> texture_;
    Rect rect_;
    Vec2 offset_;
    Size originalSize_;
    bool rotated_ = false;
};

/// An autoreleased Animation showing frames (null entries skipped) for delayPerUnit seconds
/// each, the list played loops times (at least once); Animate plays it on a sprite.
Animation* createAnimationWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                           unsigned loops = 1);

}  // namespace engine

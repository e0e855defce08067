#pragma once
/// @file Sprite.h
/// A textured rectangle: a region of a texture (the texture rect, in pixels of the texture,
/// origin top-left as images are stored), possibly stored rotated, drawn at its content size
/// with the node's colour, opacity and blend function.
///
/// Every initialiser funnels into `initWithTexture(texture, rect, rotated)`, the one place a
/// subclass needs to override. Re-initialising a sprite that is in the tree keeps its parent,
/// children, position, anchor and z; the content size becomes the new region's size.

#include <string>

#include "engine/base/Ref.h"
#include "engine/nodes/BlendFunc.h"
#include "engine/nodes/Node.h"
#include "engine/textures/Texture2D.h"

namespace engine {

class Sprite : public Node {
public:
    /// An autoreleased empty sprite (no texture, zero size); it draws nothing.
    static Sprite* create();
    /// An autoreleased sprite of the whole texture.
    static Sprite* createWithTexture(Texture2D* texture);
    /// An autoreleased sprite of a region of the texture.
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    Sprite();

    /// The funnel all initialisers reach. A null texture makes an empty sprite. Answers success.
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithTexture(Texture2D* texture);

    Texture2D* getTexture() const { return texture_.get(); }
    /// Swaps the texture keeping the texture rect.
    virtual void setTexture(Texture2D* texture);
    /// The region drawn, in texture pixels; sets the content size to its size.
    void setTextureRect(const Rect& rect, bool rotated = false);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }

    /// The file the picture came from, as the game named it ("" when made from a texture).
    const std::string& getFileName() const { return fileName_; }
    void setFileName(std::string name) { fileName_ = std::move(name); }

    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }

    BlendFunc getBlendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; blendSet_ = true; }

private:
    Ref<Texture2D> texture_;
    Rect rect_;
    std::string fileName_;
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
    bool rotated_ = false;
    bool flipX_ = false, flipY_ = false;
    bool blendSet_ = false;
};

}  // namespace engine

#pragma once
/// @file Sprite.h
/// A textured rectangle: a region of a texture (the texture rect, in pixels of the texture,
/// origin top-left as images are stored), possibly stored rotated, drawn at its content size
/// with the node's colour, opacity and blend function.
///
/// Drawing: the quad is the content size (points, origin bottom-left) showing the texture rect.
/// A rotated rect is stored in the sheet turned 90° clockwise: it occupies rect.size.height ×
/// rect.size.width pixels at rect.origin, and the sprite turns it back upright. flipX and flipY
/// mirror the picture inside the quad. The vertex colour is the node colour with opacity as
/// alpha; for a premultiplied texture the colour is multiplied by opacity too. A sprite
/// without a texture draws nothing. The quad is transformed on the CPU as the sprite is visited
/// and handed to the renderer's batch with the sprite's blend function, blend equation and
/// program (the built-in one when none is set or the one set is invalid).
///
/// Every initialiser funnels into `initWithTexture(texture, rect, rotated)`, the one place a
/// subclass needs to override. Re-initialising a sprite that is in the tree keeps its parent,
/// children, position, anchor and z; the content size becomes the new region's size.

#include <cstdint>
#include <string>

#include "engine/actions/FrameTarget.h"
#include "engine/base/Ref.h"
#include "engine/nodes/BlendFunc.h"
#include "engine/nodes/Node.h"
#include "engine/render/BlendEquation.h"
#include "engine/render/Quad.h"
#include "engine/render/ShaderProgram.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/Texture2D.h"

namespace engine {

/// Pictures by file go through TextureCache and by frame name through SpriteFrameCache. A file
/// or frame that cannot be had leaves an empty sprite (logged), never a null one. Frames: the
/// sprite shows a frame's texture rect at the rect's size (offset and original size are kept
/// on the frame, not applied); Animate swaps frames through the FrameTarget interface.
class Sprite : public Node, public FrameTarget {
public:
    /// An autoreleased empty sprite (no texture, zero size); it draws nothing.
    static Sprite* create();
    /// An autoreleased sprite of the whole texture.
    static Sprite* createWithTexture(Texture2D* texture);
    /// An autoreleased sprite of a region of the texture.
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    /// An autoreleased sprite of the whole picture in file (through TextureCache); getFileName()
    /// answers file. A file that cannot be loaded gives an empty sprite (logged), never null.
    static Sprite* create(const std::string& file);
    /// An autoreleased sprite of a region (texture pixels, origin top-left) of the picture in file.
    static Sprite* create(const std::string& file, const Rect& rect);
    /// An autoreleased sprite showing frame; a null frame gives an empty sprite (logged).
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// An autoreleased sprite showing the frame SpriteFrameCache has under name; a missing name
    /// gives an empty sprite (logged).
    static Sprite* createWithSpriteFrameName(const std::string& name);
    Sprite();

    /// The funnel all initialisers reach. A null texture makes an empty sprite. Answers success.
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithTexture(Texture2D* texture);
    /// Shows the whole picture in file and remembers the name (getFileName). Like every
    /// initialiser it may re-initialise a sprite in place (tree state kept). A file that cannot
    /// be loaded empties the sprite (logged) and answers false.
    bool initWithFile(const std::string& file);
    /// Shows a region (texture pixels, origin top-left) of the picture in file.
    bool initWithFile(const std::string& file, const Rect& rect);
    /// Shows frame's texture and rect (a null frame empties the sprite and answers false).
    bool initWithSpriteFrame(SpriteFrame* frame);
    /// Shows the frame SpriteFrameCache has under name (missing: empty, false).
    bool initWithSpriteFrameName(const std::string& name);

    // --- Frames (frame animations) ------------------------------------------------------------

    /// Shows frame: its texture and rect; the content size becomes the rect's size. Null is
    /// logged and ignored.
    void setDisplayFrame(SpriteFrame* frame);
    /// The frame shown now: the one last set if the sprite still shows it, else a new frame of
    /// the current texture and rect (autoreleased). Null for a sprite without a texture.
    SpriteFrame* displayFrame() const;
    /// True when the sprite shows frame's texture, rect and rotation.
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    /// FrameTarget: shows a SpriteFrame (other objects are logged and ignored).
    void setDisplayFrameObject(Object* frame) override;
    /// FrameTarget: displayFrame().
    Object* displayFrameObject() const override;

    // --- Pictures loaded in the background ----------------------------------------------------

    /// Asks TextureCache to load file on a worker thread and shows it when it arrives, as
    /// initWithFile would (a file that cannot be loaded empties the sprite). Until then the
    /// sprite shows what it showed. The completion applies only if nothing newer was asked
    /// for meanwhile: any later picture (another setTextureAsync, initWith…, setTexture,
    /// setDisplayFrame, cancelTextureAsync) makes it stale and it is dropped. The request does
    /// not keep the sprite alive; a sprite destroyed first is simply skipped.
    void setTextureAsync(const std::string& file);
    /// Drops the pending background picture, if any (for an item unloaded before it arrived).
    void cancelTextureAsync() { ++pictureSerial_; }
    /// True while a background picture is on its way and still wanted.
    bool isTextureAsyncPending() const { return pendingSerial_ != 0 && pendingSerial_ == pictureSerial_; }
    /// The file of the pending background picture ("" when none is pending).
    std::string getPendingFileName() const { return isTextureAsyncPending() ? pendingFile_ : std::string(); }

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

    /// How the sprite's colour combines with what is under it (default Add).
    BlendEquation getBlendEquation() const { return equation_; }
    void setBlendEquation(BlendEquation e) { equation_ = e; }

    /// The program the sprite draws with (retained); null, the default, means the built-in one.
    ShaderProgram* getShaderProgram() const { return program_.get(); }
    void setShaderProgram(ShaderProgram* program) { program_ = program; }

    /// The quad draw() hands over, before the node-to-world transform: corners in node space
    /// (points), texture coordinates of the texture rect after rotation and flips, and the
    /// vertex colour. For sprites that draw with GL themselves (see Renderer::drawQuadNow).
    V3F_C4B_T2F_Quad getQuad() const;
    /// Queues the quad, transformed by nodeToWorld, in the renderer's batch.
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

private:
    Ref<Texture2D> texture_;
    Rect rect_;
    std::string fileName_;
    Ref<ShaderProgram> program_;
    BlendEquation equation_ = BlendEquation::Add;
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
    bool rotated_ = false;
    bool flipX_ = false, flipY_ = false;
    bool blendSet_ = false;

    /// Shows a background picture that arrived, if serial is still the newest request.
    void applyTextureAsync(const std::string& file, uint64_t serial, Texture2D* texture);

    Ref<SpriteFrame> frame_;     // the frame last set, answered while it is still shown
    std::string pendingFile_;    // the background picture asked for last
    uint64_t pictureSerial_ = 0;  // bumped by every change of picture; stales older requests
    uint64_t pendingSerial_ = 0;  // pictureSerial_ as the last background request left it
};

}  // namespace engine

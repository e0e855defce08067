#pragma once
/// @file FyxSpriteShader.h
/// A sprite that draws its picture through a fragment program of its class, which combines the
/// picture (the "base") with a second "mask" image, or a mask colour, the way a painting
/// program's layer blend modes do. The subclasses are the modes: FyxSpriteShaderHue,
/// …Saturation, …Color, …Luminosity, …Overlay, …Multiply, …Screen and …ColorHSL.
///
/// Program: built from the engine's built-in vertex program and `getShader_frag()` when the
/// sprite is initialised, shared by every sprite of the class (the engine's ShaderCache keeps
/// one program per text). The engine builds programs lazily with a GL context current, so
/// `onInitShaderEnded` runs once the program is linked: at the initialiser when a context is
/// current, else at the first draw. A program that fails to compile is logged by the engine and
/// the sprite then draws its plain picture.
///
/// Drawing (every frame, in place of the engine sprite's batched draw): one draw call of its own
/// through `Renderer::drawQuadNow`, the picture on texture unit 0 ("u_texture" = 0), the mask on
/// unit 1 ("u_mask" = 1); without a mask "u_mask" names unit 0, so the program reads the
/// sprite's own picture as its mask. The sprite's blend function applies, and its blend
/// equation mode (add, subtract, reverse subtract) for this draw only: the equation is back to
/// add afterwards. The result is multiplied by the node's colour and opacity.
///
/// Touch: a FyxSprite, so it has the framework's touch behaviour, off until asked for.

#include <string>

#include "engine/base/Ref.h"
#include "engine/textures/Texture2D.h"
#include "fyx/nodes/FyxSprite.h"

class FyxSpriteShader : public FyxSprite {
public:
    /// Blend equation modes (getBlendEquationMode).
    static constexpr int kBlendModeAdd = 0;
    static constexpr int kBlendModeSubtract = 1;
    static constexpr int kBlendModeReverseSubtract = 2;

    ~FyxSpriteShader() override;

    // --- Mask ------------------------------------------------------------------------------------

    /// The image the program reads as its mask (retained; the previous one is released after the
    /// new one is retained, so passing the texture already set keeps it). Null is refused (logged).
    void setMaskTexture(engine::Texture2D* texture);
    /// The mask image, or null while none was set.
    engine::Texture2D* getMaskTexture() const { return mask_.get(); }

    // --- Blend equation --------------------------------------------------------------------------

    /// Draws with GL_FUNC_ADD: source + destination (mode 0, the default).
    void setGL_FUNC_ADD();
    /// Draws with GL_FUNC_SUBTRACT: source − destination (mode 1).
    void setGL_FUNC_SUBTRACT();
    /// Draws with GL_FUNC_REVERSE_SUBTRACT: destination − source (mode 2).
    void setGL_FUNC_REVERSE_SUBTRACT();
    /// 0 add, 1 subtract, 2 reverse subtract.
    int getBlendEquationMode() const;

    // --- What subclasses provide -----------------------------------------------------------------

    /// The fragment program text of the class (one of fyx/shader/FyxShaderSources.h).
    virtual const char* getShader_frag() const = 0;
    /// Sets the class's own uniforms on getShaderProgram() before each draw (nothing here).
    virtual void onDrawBindParameters() {}
    /// Looks up the class's own uniforms once the program is linked (nothing here).
    virtual void onInitShaderEnded() {}

    /// Uniform locations of "u_texture" and "u_mask" in the program; -1 until it is linked (or
    /// when the program does not use the uniform).
    int getTextureLocation() const { return textureLocation_; }
    int getMaskLocation() const { return maskLocation_; }

    // --- engine::Sprite --------------------------------------------------------------------------

    /// The initialisers' funnel: the framework sprite's initialisation, then the class's program.
    bool initWithTexture(engine::Texture2D* texture, const engine::Rect& rect, bool rotated) override;
    using FyxSprite::initWithTexture;
    /// One draw of its own (see the file comment); nothing without a picture.
    void draw(engine::Renderer* renderer, const engine::AffineTransform& nodeToWorld) override;

protected:
    FyxSpriteShader() = default;

    // Factories for the subclasses: an autoreleased T, or null (logged) when it cannot be made.

    /// T showing the whole picture in file; null when the file cannot be loaded.
    template <class T>
    static T* newWithFile(const std::string& file) {
        return finish(new T(), [&](T* s) { return s->initWithFile(file); }, file.c_str());
    }
    /// T showing the whole of texture; null for a null texture.
    template <class T>
    static T* newWithTexture(engine::Texture2D* texture) {
        return finish(new T(), [&](T* s) { return texture && s->initWithTexture(texture); }, "a null texture");
    }
    /// T showing frame; null for a null frame.
    template <class T>
    static T* newWithSpriteFrame(engine::SpriteFrame* frame) {
        return finish(new T(), [&](T* s) { return frame && s->initWithSpriteFrame(frame); }, "a null frame");
    }
    /// T showing the frame cache's frame name; null when the cache has no such frame.
    template <class T>
    static T* newWithSpriteFrameName(const std::string& name) {
        return finish(new T(), [&](T* s) { return s->initWithSpriteFrameName(name); }, name.c_str());
    }

private:
    template <class T, class Init>
    static T* finish(T* sprite, Init init, const char* what) {
        if (!init(sprite)) {
            logCannotMake(what);
            sprite->release();
            return nullptr;
        }
        sprite->autorelease();
        return sprite;
    }
    static void logCannotMake(const char* what);
    /// Fetches the uniform locations and runs onInitShaderEnded, once the program is linked.
    void finishShaderInit();

    engine::Ref<engine::Texture2D> mask_;
    int textureLocation_ = -1;
    int maskLocation_ = -1;
    bool shaderReady_ = false;
};

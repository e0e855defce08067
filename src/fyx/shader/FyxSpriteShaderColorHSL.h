#pragma once
/// @file FyxSpriteShaderColorHSL.h
/// Tints the picture with a mask colour M instead of a mask image: HSL of (M's hue, M's
/// saturation × the picture's saturation × the saturation scale, the picture's lightness × M's
/// lightness × the lightness scale), the last two cut into 0..1; the picture's alpha.
/// The program is `fyxshader_sprite_color_hsl_frag` (fyx/shader/FyxShaderSources.h); its
/// uniforms "c_mask", "s_scale" and "l_scale" are set before every draw.
///
/// The mask colour has no default: set it before the sprite is first drawn (until then it
/// draws with black, which gives a grey picture of lightness 0).

#include <string>

#include "engine/math/Color.h"
#include "fyx/shader/FyxSpriteShader.h"

class FyxSpriteShaderColorHSL : public FyxSpriteShader {
public:
    /// An autoreleased sprite of the whole picture in file; null when it cannot be loaded.
    static FyxSpriteShaderColorHSL* create(const std::string& file) {
        return newWithFile<FyxSpriteShaderColorHSL>(file);
    }
    /// An autoreleased sprite of the whole of texture; null for a null texture.
    static FyxSpriteShaderColorHSL* createWithTexture(engine::Texture2D* texture) {
        return newWithTexture<FyxSpriteShaderColorHSL>(texture);
    }
    /// An autoreleased sprite showing frame; null for a null frame.
    static FyxSpriteShaderColorHSL* createWithSpriteFrame(engine::SpriteFrame* frame) {
        return newWithSpriteFrame<FyxSpriteShaderColorHSL>(frame);
    }
    /// An autoreleased sprite showing the frame cache's frame name; null when there is none.
    static FyxSpriteShaderColorHSL* createWithSpriteFrameName(const std::string& name) {
        return newWithSpriteFrameName<FyxSpriteShaderColorHSL>(name);
    }

    FyxSpriteShaderColorHSL() = default;

    /// Multiplies the saturation (default 1).
    void setSaturationScale(float scale) { saturationScale_ = scale; }
    float getSaturationScale() const { return saturationScale_; }
    /// Multiplies the lightness (default 1).
    void setLuminosityScale(float scale) { luminosityScale_ = scale; }
    float getLuminosityScale() const { return luminosityScale_; }
    /// The mask colour (each channel taken as channel ÷ 255).
    void setMaskColor(engine::Color3B color);
    /// The mask colour as the program gets it: r, g, b in 0..1.
    const float* getMaskColor() const { return maskColor_; }

    /// `fyxshader_sprite_color_hsl_frag`.
    const char* getShader_frag() const override;
    /// Sets "s_scale", "l_scale" and "c_mask".
    void onDrawBindParameters() override;
    /// Checks that the program has "s_scale", "l_scale" and "c_mask" (logged when one is missing).
    void onInitShaderEnded() override;

private:
    float saturationScale_ = 1.f;
    float luminosityScale_ = 1.f;
    float maskColor_[3] = {0.f, 0.f, 0.f};
};

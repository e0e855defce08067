#pragma once
/// @file FyxSpriteShaderColor.h
/// Colour blend: the mask's hue and saturation on the picture's lightness, the picture's alpha;
/// where the mask or the picture is fully transparent the picture shows unchanged.
/// The program is `fyxshader_sprite_color_frag` (fyx/shader/FyxShaderSources.h); set the mask with
/// setMaskTexture.

#include <string>

#include "fyx/shader/FyxSpriteShader.h"

class FyxSpriteShaderColor : public FyxSpriteShader {
public:
    /// An autoreleased sprite of the whole picture in file; null when it cannot be loaded.
    static FyxSpriteShaderColor* create(const std::string& file) {
        return newWithFile<FyxSpriteShaderColor>(file);
    }
    /// An autoreleased sprite of the whole of texture; null for a null texture.
    static FyxSpriteShaderColor* createWithTexture(engine::Texture2D* texture) {
        return newWithTexture<FyxSpriteShaderColor>(texture);
    }
    /// An autoreleased sprite showing frame; null for a null frame.
    static FyxSpriteShaderColor* createWithSpriteFrame(engine::SpriteFrame* frame) {
        return newWithSpriteFrame<FyxSpriteShaderColor>(frame);
    }
    /// An autoreleased sprite showing the frame cache's frame name; null when there is none.
    static FyxSpriteShaderColor* createWithSpriteFrameName(const std::string& name) {
        return newWithSpriteFrameName<FyxSpriteShaderColor>(name);
    }

    FyxSpriteShaderColor() = default;

    /// `fyxshader_sprite_color_frag`.
    const char* getShader_frag() const override;
};

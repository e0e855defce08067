#pragma once
/// @file FyxSpriteShaderSaturation.h
/// Saturation blend: the mask's saturation on the picture's hue and lightness, the picture's alpha;
/// where the mask or the picture is fully transparent the picture shows unchanged.
/// The program is `fyxshader_sprite_saturation_frag` (fyx/shader/FyxShaderSources.h); set the mask
/// with setMaskTexture.

#include <string>

#include "fyx/shader/FyxSpriteShader.h"

class FyxSpriteShaderSaturation : public FyxSpriteShader {
public:
    /// An autoreleased sprite of the whole picture in file; null when it cannot be loaded.
    static FyxSpriteShaderSaturation* create(const std::string& file) {
        return newWithFile<FyxSpriteShaderSaturation>(file);
    }
    /// An autoreleased sprite of the whole of texture; null for a null texture.
    static FyxSpriteShaderSaturation* createWithTexture(engine::Texture2D* texture) {
        return newWithTexture<FyxSpriteShaderSaturation>(texture);
    }
    /// An autoreleased sprite showing frame; null for a null frame.
    static FyxSpriteShaderSaturation* createWithSpriteFrame(engine::SpriteFrame* frame) {
        return newWithSpriteFrame<FyxSpriteShaderSaturation>(frame);
    }
    /// An autoreleased sprite showing the frame cache's frame name; null when there is none.
    static FyxSpriteShaderSaturation* createWithSpriteFrameName(const std::string& name) {
        return newWithSpriteFrameName<FyxSpriteShaderSaturation>(name);
    }

    FyxSpriteShaderSaturation() = default;

    /// `fyxshader_sprite_saturation_frag`.
    const char* getShader_frag() const override;
};

#pragma once
/// @file FyxSpriteShaderLuminosity.h
/// Luminosity blend: the mask's lightness under the picture's hue and saturation, the picture's
/// alpha; where the mask or the picture is fully transparent the picture shows unchanged.
/// The program is `fyxshader_sprite_luminosity_frag` (fyx/shader/FyxShaderSources.h); set the mask
/// with setMaskTexture.

#include <string>

#include "fyx/shader/FyxSpriteShader.h"

class FyxSpriteShaderLuminosity : public FyxSpriteShader {
public:
    /// An autoreleased sprite of the whole picture in file; null when it cannot be loaded.
    static FyxSpriteShaderLuminosity* create(const std::string& file) {
        return newWithFile<FyxSpriteShaderLuminosity>(file);
    }
    /// An autoreleased sprite of the whole of texture; null for a null texture.
    static FyxSpriteShaderLuminosity* createWithTexture(engine::Texture2D* texture) {
        return newWithTexture<FyxSpriteShaderLuminosity>(texture);
    }
    /// An autoreleased sprite showing frame; null for a null frame.
    static FyxSpriteShaderLuminosity* createWithSpriteFrame(engine::SpriteFrame* frame) {
        return newWithSpriteFrame<FyxSpriteShaderLuminosity>(frame);
    }
    /// An autoreleased sprite showing the frame cache's frame name; null when there is none.
    static FyxSpriteShaderLuminosity* createWithSpriteFrameName(const std::string& name) {
        return newWithSpriteFrameName<FyxSpriteShaderLuminosity>(name);
    }

    FyxSpriteShaderLuminosity() = default;

    /// `fyxshader_sprite_luminosity_frag`.
    const char* getShader_frag() const override;
};

#pragma once
/// @file FyxSpriteShaderHue.h
/// Hue blend: the mask's hue on the picture's saturation and lightness, the picture's alpha; where
/// the mask or the picture is fully transparent the picture shows unchanged.
/// The program is `fyxshader_sprite_hue_frag` (fyx/shader/FyxShaderSources.h); set the mask with
/// setMaskTexture.

#include <string>

#include "fyx/shader/FyxSpriteShader.h"

class FyxSpriteShaderHue : public FyxSpriteShader {
public:
    /// An autoreleased sprite of the whole picture in file; null when it cannot be loaded.
    static FyxSpriteShaderHue* create(const std::string& file) {
        return newWithFile<FyxSpriteShaderHue>(file);
    }
    /// An autoreleased sprite of the whole of texture; null for a null texture.
    static FyxSpriteShaderHue* createWithTexture(engine::Texture2D* texture) {
        return newWithTexture<FyxSpriteShaderHue>(texture);
    }
    /// An autoreleased sprite showing frame; null for a null frame.
    static FyxSpriteShaderHue* createWithSpriteFrame(engine::SpriteFrame* frame) {
        return newWithSpriteFrame<FyxSpriteShaderHue>(frame);
    }
    /// An autoreleased sprite showing the frame cache's frame name; null when there is none.
    static FyxSpriteShaderHue* createWithSpriteFrameName(const std::string& name) {
        return newWithSpriteFrameName<FyxSpriteShaderHue>(name);
    }

    FyxSpriteShaderHue() = default;

    /// `fyxshader_sprite_hue_frag`.
    const char* getShader_frag() const override;
};

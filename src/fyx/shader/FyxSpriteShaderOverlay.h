#pragma once
/// @file FyxSpriteShaderOverlay.h
/// Overlay blend, per colour channel: 2 × base × mask where the picture is darker than half, else 1
/// − 2 × (1 − base) × (1 − mask); the picture's alpha.
/// The program is `fyxshader_sprite_overlay_frag` (fyx/shader/FyxShaderSources.h); set the mask
/// with setMaskTexture.

#include <string>

#include "fyx/shader/FyxSpriteShader.h"

class FyxSpriteShaderOverlay : public FyxSpriteShader {
public:
    /// An autoreleased sprite of the whole picture in file; null when it cannot be loaded.
    static FyxSpriteShaderOverlay* create(const std::string& file) {
        return newWithFile<FyxSpriteShaderOverlay>(file);
    }
    /// An autoreleased sprite of the whole of texture; null for a null texture.
    static FyxSpriteShaderOverlay* createWithTexture(engine::Texture2D* texture) {
        return newWithTexture<FyxSpriteShaderOverlay>(texture);
    }
    /// An autoreleased sprite showing frame; null for a null frame.
    static FyxSpriteShaderOverlay* createWithSpriteFrame(engine::SpriteFrame* frame) {
        return newWithSpriteFrame<FyxSpriteShaderOverlay>(frame);
    }
    /// An autoreleased sprite showing the frame cache's frame name; null when there is none.
    static FyxSpriteShaderOverlay* createWithSpriteFrameName(const std::string& name) {
        return newWithSpriteFrameName<FyxSpriteShaderOverlay>(name);
    }

    FyxSpriteShaderOverlay() = default;

    /// `fyxshader_sprite_overlay_frag`.
    const char* getShader_frag() const override;
};

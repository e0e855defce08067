#pragma once
/// @file FyxSpriteShaderMultiply.h
/// Per colour channel 1 − (1 − base) × (1 − mask), the picture's alpha. This lightens (it is the
/// formula painting programs call screen); the name is kept because the game's art was made with
/// it.
/// The program is `fyxshader_sprite_multiply_frag` (fyx/shader/FyxShaderSources.h); set the mask
/// with setMaskTexture.

#include <string>

#include "fyx/shader/FyxSpriteShader.h"

class FyxSpriteShaderMultiply : public FyxSpriteShader {
public:
    /// An autoreleased sprite of the whole picture in file; null when it cannot be loaded.
    static FyxSpriteShaderMultiply* create(const std::string& file) {
        return newWithFile<FyxSpriteShaderMultiply>(file);
    }
    /// An autoreleased sprite of the whole of texture; null for a null texture.
    static FyxSpriteShaderMultiply* createWithTexture(engine::Texture2D* texture) {
        return newWithTexture<FyxSpriteShaderMultiply>(texture);
    }
    /// An autoreleased sprite showing frame; null for a null frame.
    static FyxSpriteShaderMultiply* createWithSpriteFrame(engine::SpriteFrame* frame) {
        return newWithSpriteFrame<FyxSpriteShaderMultiply>(frame);
    }
    /// An autoreleased sprite showing the frame cache's frame name; null when there is none.
    static FyxSpriteShaderMultiply* createWithSpriteFrameName(const std::string& name) {
        return newWithSpriteFrameName<FyxSpriteShaderMultiply>(name);
    }

    FyxSpriteShaderMultiply() = default;

    /// `fyxshader_sprite_multiply_frag`.
    const char* getShader_frag() const override;
};

#pragma once
/// @file FyxSpriteShaderScreen.h
/// base × mask on all four channels, alpha included. This darkens (it is the formula painting
/// programs call multiply); the name is kept because the game's art was made with it.
/// The program is `fyxshader_sprite_screen_frag` (fyx/shader/FyxShaderSources.h); set the mask with
/// setMaskTexture.

#include <string>

#include "fyx/shader/FyxSpriteShader.h"

class FyxSpriteShaderScreen : public FyxSpriteShader {
public:
    /// An autoreleased sprite of the whole picture in file; null when it cannot be loaded.
    static FyxSpriteShaderScreen* create(const std::string& file) {
        return newWithFile<FyxSpriteShaderScreen>(file);
    }
    /// An autoreleased sprite of the whole of texture; null for a null texture.
    static FyxSpriteShaderScreen* createWithTexture(engine::Texture2D* texture) {
        return newWithTexture<FyxSpriteShaderScreen>(texture);
    }
    /// An autoreleased sprite showing frame; null for a null frame.
    static FyxSpriteShaderScreen* createWithSpriteFrame(engine::SpriteFrame* frame) {
        return newWithSpriteFrame<FyxSpriteShaderScreen>(frame);
    }
    /// An autoreleased sprite showing the frame cache's frame name; null when there is none.
    static FyxSpriteShaderScreen* createWithSpriteFrameName(const std::string& name) {
        return newWithSpriteFrameName<FyxSpriteShaderScreen>(name);
    }

    FyxSpriteShaderScreen() = default;

    /// `fyxshader_sprite_screen_frag`.
    const char* getShader_frag() const override;
};

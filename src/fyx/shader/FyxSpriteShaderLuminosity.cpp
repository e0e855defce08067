/*
 * Supplies the fragment source through which the sprite gets its luminosity blend.
 */
#include "fyx/shader/FyxSpriteShaderLuminosity.h"

#include "fyx/shader/FyxShaderSources.h"

const char* FyxSpriteShaderLuminosity::getShader_frag() const { return fyxshader_sprite_luminosity_frag; }

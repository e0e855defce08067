/*
 * Supplies the fragment source of the lightening blend named multiply here.
 */
#include "fyx/shader/FyxSpriteShaderMultiply.h"

#include "fyx/shader/FyxShaderSources.h"

const char* FyxSpriteShaderMultiply::getShader_frag() const { return fyxshader_sprite_multiply_frag; }

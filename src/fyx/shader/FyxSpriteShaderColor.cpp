/*
 * Supplies the program text that the base class compiles and caches at initialisation.
 */
#include "fyx/shader/FyxSpriteShaderColor.h"

#include "fyx/shader/FyxShaderSources.h"

const char* FyxSpriteShaderColor::getShader_frag() const { return fyxshader_sprite_color_frag; }

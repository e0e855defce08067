/*
 * Supplies the program text that the base class compiles and caches at initialisation.
 */
#include "fyx/shader/FyxSpriteShaderHue.h"

#include "fyx/shader/FyxShaderSources.h"

const char* FyxSpriteShaderHue::getShader_frag() const { return fyxshader_sprite_hue_frag; }

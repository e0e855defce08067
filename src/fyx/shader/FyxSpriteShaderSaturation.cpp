/*
 * Supplies the fragment source that takes only saturation from the mask.
 */
#include "fyx/shader/FyxSpriteShaderSaturation.h"

#include "fyx/shader/FyxShaderSources.h"

const char* FyxSpriteShaderSaturation::getShader_frag() const { return fyxshader_sprite_saturation_frag; }

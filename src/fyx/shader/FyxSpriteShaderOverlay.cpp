/*
 * Supplies the fragment source that switches formula on the picture's brightness.
 */
#include "fyx/shader/FyxSpriteShaderOverlay.h"

#include "fyx/shader/FyxShaderSources.h"

const char* FyxSpriteShaderOverlay::getShader_frag() const { return fyxshader_sprite_overlay_frag; }

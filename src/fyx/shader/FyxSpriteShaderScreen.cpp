/*
 * Supplies the fragment source of the darkening blend named screen here.
 */
#include "fyx/shader/FyxSpriteShaderScreen.h"

#include "fyx/shader/FyxShaderSources.h"

const char* FyxSpriteShaderScreen::getShader_frag() const { return fyxshader_sprite_screen_frag; }

#pragma once
/// @file FyxShaderSources.h
/// The fragment programs of the mask-shader sprites (FyxSpriteShader and its subclasses).
///
/// Each is written against the engine's built-in vertex program (engine/render/ShaderProgram.h):
/// it reads `varying vec4 v_fragmentColor` (the node's colour and opacity) and
/// `varying vec2 v_texCoord`, samples the sprite's own image through `uniform sampler2D u_texture`
/// (texture unit 0) and the mask image through `uniform sampler2D u_mask` (unit 1, or unit 0
/// when the sprite has no mask, so the sprite then blends with itself) at the same coordinate,
/// and multiplies its result by v_fragmentColor. Colours are in 0..1, as sampled (the engine's
/// textures hold premultiplied alpha; the formulas are applied to the stored values).
///
/// HSL, as the four HSL programs and the colour-HSL program convert:
/// - lightness = (max + min) / 2;
/// - max = min: saturation 0 and hue 0; else saturation = delta / (max + min) when
///   lightness < 0.5 and delta / (2 − max − min) otherwise;
/// - hue in 0..1 by the six-sector rule from the channel holding the maximum (red tested first,
///   then green, then blue), wrapped into 0..1;
/// - back to RGB by the two-factor rule (q, p) with the hue shifted by +1/3 for red and −1/3 for
///   blue.
///
/// The HSL programs declare no float precision (the engine puts a default in front of every
/// fragment program); overlay, multiply and screen ask for low precision themselves.

/// Hue of the mask, saturation and lightness of the base; alpha of the base. Where the mask's or
/// the base's alpha is 0: the base unchanged.
extern const char* const fyxshader_sprite_hue_frag;
/// Saturation of the mask, hue and lightness of the base; alpha of the base (same alpha-0 rule).
extern const char* const fyxshader_sprite_saturation_frag;
/// Hue and saturation of the mask, lightness of the base; alpha of the base (same alpha-0 rule).
extern const char* const fyxshader_sprite_color_frag;
/// Lightness of the mask, hue and saturation of the base; alpha of the base (same alpha-0 rule).
extern const char* const fyxshader_sprite_luminosity_frag;
/// Per colour channel 2·b·m when b < 0.5, else 1 − 2·(1 − b)·(1 − m); alpha of the base.
extern const char* const fyxshader_sprite_overlay_frag;
/// Per colour channel 1 − (1 − b)·(1 − m) (this lightens, whatever the name says); alpha of
/// the base.
extern const char* const fyxshader_sprite_multiply_frag;
/// b·m on all four channels, alpha included (this darkens, whatever the name says).
extern const char* const fyxshader_sprite_screen_frag;
/// No mask image: with the mask colour M (`uniform vec3 c_mask`, 0..1) and the scales
/// `uniform float s_scale` and `l_scale`: HSL of (M hue, M saturation × base saturation ×
/// s_scale, base lightness × M lightness × l_scale), the last two clamped into 0..1; alpha of
/// the base.
extern const char* const fyxshader_sprite_color_hsl_frag;

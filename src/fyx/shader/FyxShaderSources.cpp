/*
 * Builds the GLSL fragment texts that the sprite classes return from getShader_frag. Adjacent
 * string literals merge into one text, and within each the uniforms and HSL helpers come before
 * main, because GLSL needs a declaration ahead of its use. The programs sample the picture,
 * combine it with a mask image or a mask colour, and multiply by the vertex colour last, so node
 * tint and opacity act on the blended result. The header must stay included: its extern
 * declarations give these const pointers external linkage, which they would otherwise lack.
 */
#include "fyx/shader/FyxShaderSources.h"

// The texts are put together from a few shared pieces at compile time, so every program is one
// self-contained source the engine compiles on its own.

// What every program reads: the built-in vertex program's varyings and the sprite's own image.
#define FYX_SHADER_INPUTS          \
    "varying vec4 v_fragmentColor;\n" \
    "varying vec2 v_texCoord;\n"      \
    "uniform sampler2D u_texture;\n"

// Kept apart from the common inputs because the colour-HSL program takes a colour uniform and
// samples no mask image.
#define FYX_SHADER_MASK "uniform sampler2D u_mask;\n"

// RGB <-> HSL, all components in 0..1.
#define FYX_SHADER_HSL                                                          \
    "vec3 fyx_rgbToHsl(vec3 c) {\n"                                               \
    "    float mx = max(max(c.r, c.g), c.b);\n"                                   \
    "    float mn = min(min(c.r, c.g), c.b);\n"                                   \
    "    float l = (mx + mn) * 0.5;\n"                                            \
    "    float h = 0.0;\n"                                                        \
    "    float s = 0.0;\n"                                                        \
    "    if (mx != mn) {\n"                                                       \
    "        float d = mx - mn;\n"                                                \
    "        s = l < 0.5 ? d / (mx + mn) : d / (2.0 - mx - mn);\n"                \
    "        if (mx == c.r) h = (c.g - c.b) / d;\n"                               \
    "        else if (mx == c.g) h = 2.0 + (c.b - c.r) / d;\n"                    \
    "        else h = 4.0 + (c.r - c.g) / d;\n"                                   \
    "        h = h / 6.0;\n"                                                      \
    "        if (h < 0.0) h += 1.0;\n"                                            \
    "    }\n"                                                                     \
    "    return vec3(h, s, l);\n"                                                 \
    "}\n"                                                                         \
    "float fyx_hueToChannel(float p, float q, float t) {\n"                       \
    "    if (t < 0.0) t += 1.0;\n"                                                \
    "    if (t > 1.0) t -= 1.0;\n"                                                \
    "    if (t < 1.0 / 6.0) return p + (q - p) * 6.0 * t;\n"                      \
    "    if (t < 0.5) return q;\n"                                                \
    "    if (t < 2.0 / 3.0) return p + (q - p) * (2.0 / 3.0 - t) * 6.0;\n"        \
    "    return p;\n"                                                             \
    "}\n"                                                                         \
    "vec3 fyx_hslToRgb(vec3 hsl) {\n"                                             \
    "    if (hsl.y == 0.0) return vec3(hsl.z);\n"                                 \
    "    float q = hsl.z < 0.5 ? hsl.z * (1.0 + hsl.y) : hsl.z + hsl.y - hsl.z * hsl.y;\n" \
    "    float p = 2.0 * hsl.z - q;\n"                                            \
    "    return vec3(fyx_hueToChannel(p, q, hsl.x + 1.0 / 3.0),\n"                \
    "                fyx_hueToChannel(p, q, hsl.x),\n"                            \
    "                fyx_hueToChannel(p, q, hsl.x - 1.0 / 3.0));\n"               \
    "}\n"

// The four HSL programs with a mask image differ only in which of (hue, saturation, lightness)
// come from the mask: `b` holds the base's HSL, `m` the mask's.
#define FYX_SHADER_HSL_MAIN(h, s, l)                                                  \
    FYX_SHADER_INPUTS FYX_SHADER_MASK FYX_SHADER_HSL                                    \
    "void main() {\n"                                                                   \
    "    vec4 base = texture2D(u_texture, v_texCoord);\n"                               \
    "    vec4 mask = texture2D(u_mask, v_texCoord);\n"                                  \
    "    if (base.a == 0.0 || mask.a == 0.0) {\n"                                       \
    "        gl_FragColor = base * v_fragmentColor;\n"                                  \
    "        return;\n"                                                                 \
    "    }\n"                                                                           \
    "    vec3 b = fyx_rgbToHsl(base.rgb);\n"                                            \
    "    vec3 m = fyx_rgbToHsl(mask.rgb);\n"                                            \
    "    gl_FragColor = vec4(fyx_hslToRgb(vec3(" h ", " s ", " l ")), base.a) * v_fragmentColor;\n" \
    "}\n"

// The arguments are string literals pasted into the vec3 constructor. Example: base (0.8, 0.4,
// 0.4) has HSL (0, 0.5, 0.6) and a pure blue mask has hue 0.667, so q = 0.8, p = 0.4 and the
// result is (0.4, 0.4, 0.8). A grey mask counts as hue 0, so it turns a coloured base red.
const char* const fyxshader_sprite_hue_frag = FYX_SHADER_HSL_MAIN("m.x", "b.y", "b.z");
// A grey base has hue 0, so a saturated mask turns it red: grey 0.5 under pure blue gives (1, 0,
// 0). A grey mask has saturation 0, which leaves a grey of the base's lightness.
const char* const fyxshader_sprite_saturation_frag = FYX_SHADER_HSL_MAIN("b.x", "m.y", "b.z");
// Taking hue and saturation together lets a grey base pick up the mask's real tint: grey 0.5 under
// pure blue gives (0, 0, 1). Black and white bases stay as they are, since lightness 0 or 1 makes
// p and q equal.
const char* const fyxshader_sprite_color_frag = FYX_SHADER_HSL_MAIN("m.x", "m.y", "b.z");
// Example: base (0.8, 0.4, 0.4) under a grey 0.3 mask keeps hue 0 and saturation 0.5, so q = 0.45,
// p = 0.15 and the result is (0.45, 0.15, 0.15).
const char* const fyxshader_sprite_luminosity_frag = FYX_SHADER_HSL_MAIN("b.x", "b.y", "m.z");

// step yields 0 or 1 per channel, so mix selects one formula without a branch. Both give the mask
// value at base 0.5, so there is no jump at the switch. Base 0.25 with mask 0.5 gives 0.25; base
// 0.75 with mask 0.8 gives 0.9.
const char* const fyxshader_sprite_overlay_frag =
    "precision lowp float;\n" FYX_SHADER_INPUTS FYX_SHADER_MASK
    "void main() {\n"
    "    vec4 base = texture2D(u_texture, v_texCoord);\n"
    "    vec4 mask = texture2D(u_mask, v_texCoord);\n"
    "    vec3 dark = 2.0 * base.rgb * mask.rgb;\n"
    "    vec3 light = 1.0 - 2.0 * (1.0 - base.rgb) * (1.0 - mask.rgb);\n"
    "    gl_FragColor = vec4(mix(dark, light, step(0.5, base.rgb)), base.a) * v_fragmentColor;\n"
    "}\n";

// A black mask texel leaves the base as it is and a white one gives white; 0.5 with 0.5 gives
// 0.75. The mask's alpha plays no part.
const char* const fyxshader_sprite_multiply_frag =
    "precision lowp float;\n" FYX_SHADER_INPUTS FYX_SHADER_MASK
    "void main() {\n"
    "    vec4 base = texture2D(u_texture, v_texCoord);\n"
    "    vec4 mask = texture2D(u_mask, v_texCoord);\n"
    "    gl_FragColor = vec4(1.0 - (1.0 - base.rgb) * (1.0 - mask.rgb), base.a) * v_fragmentColor;\n"
    "}\n";

// Alpha is multiplied too, so a transparent mask texel cuts the picture away there, unlike in the
// other mask programs. 0.5 with 0.5 gives 0.25.
const char* const fyxshader_sprite_screen_frag =
    "precision lowp float;\n" FYX_SHADER_INPUTS FYX_SHADER_MASK
    "void main() {\n"
    "    gl_FragColor = texture2D(u_texture, v_texCoord) * texture2D(u_mask, v_texCoord) * v_fragmentColor;\n"
    "}\n";

// The clamps matter because the scales are unbounded and a saturation or lightness above 1 would
// push channels out of range. Example with both scales 1: base (0.8, 0.4, 0.4) and mask colour (0,
// 0, 1) give saturation 0.5 and lightness 0.6 × 0.5 = 0.3, so (0.15, 0.15, 0.45); l_scale 2
// restores lightness 0.6.
const char* const fyxshader_sprite_color_hsl_frag =
    FYX_SHADER_INPUTS
    "uniform vec3 c_mask;\n"
    "uniform float s_scale;\n"
    "uniform float l_scale;\n" FYX_SHADER_HSL
    "void main() {\n"
    "    vec4 base = texture2D(u_texture, v_texCoord);\n"
    "    vec3 b = fyx_rgbToHsl(base.rgb);\n"
    "    vec3 m = fyx_rgbToHsl(c_mask);\n"
    "    vec3 hsl = vec3(m.x, clamp(m.y * b.y * s_scale, 0.0, 1.0), clamp(b.z * m.z * l_scale, 0.0, 1.0));\n"
    "    gl_FragColor = vec4(fyx_hslToRgb(hsl), base.a) * v_fragmentColor;\n"
    "}\n";

#undef FYX_SHADER_HSL_MAIN
#undef FYX_SHADER_HSL
#undef FYX_SHADER_MASK
#undef FYX_SHADER_INPUTS

/*
 * Feeds a tint colour and two scales to the colour-HSL program. Setters only store values; the
 * base class's draw calls the bind hook, which uploads them, so a change shows at the next draw.
 */
#include "fyx/shader/FyxSpriteShaderColorHSL.h"

#include "engine/base/Log.h"
#include "engine/render/ShaderProgram.h"
#include "fyx/shader/FyxShaderSources.h"

namespace {
constexpr const char* kUniformSaturation = "s_scale";
constexpr const char* kUniformLuminosity = "l_scale";
constexpr const char* kUniformMaskColor = "c_mask";
}  // namespace

const char* FyxSpriteShaderColorHSL::getShader_frag() const { return fyxshader_sprite_color_hsl_frag; }

// Channel 255 maps to exactly 1 and 128 to about 0.502.
void FyxSpriteShaderColorHSL::setMaskColor(engine::Color3B color) {
    maskColor_[0] = color.r / 255.f;
    maskColor_[1] = color.g / 255.f;
    maskColor_[2] = color.b / 255.f;
}

void FyxSpriteShaderColorHSL::onInitShaderEnded() {
    engine::ShaderProgram* program = getShaderProgram();
    // The locations are cached by the program; a missing one means a program of another class.
    if (program->getUniformLocation(kUniformSaturation) < 0 || program->getUniformLocation(kUniformLuminosity) < 0 ||
        program->getUniformLocation(kUniformMaskColor) < 0) {
        // Only warns: the sprite keeps its program and goes on drawing.
        engine::log(engine::LogLevel::Warning, "FyxUtils", "%s: %s", "FyxSpriteShaderColorHSL::onInitShaderEnded",
                    "the program lacks s_scale, l_scale or c_mask");
    }
}

// Uploaded on every draw because sprites of this class share one program, which would otherwise
// still hold another sprite's tint.
void FyxSpriteShaderColorHSL::onDrawBindParameters() {
    engine::ShaderProgram* program = getShaderProgram();
    program->setUniform(kUniformSaturation, saturationScale_);
    program->setUniform(kUniformLuminosity, luminosityScale_);
    program->setUniform(kUniformMaskColor, maskColor_[0], maskColor_[1], maskColor_[2]);
}

#pragma once
/// @file BlendEquation.h
/// How a draw's colour combines with the framebuffer's, as the GL enumerant glBlendEquation
/// takes. Set per draw (sprites: Sprite::setBlendEquation); the renderer sets it before each
/// batch, so nothing that sets it back to Add by hand can leave it wrong.

#include <cstdint>

namespace engine {

enum class BlendEquation : uint32_t {
    Add = 0x8006,              ///< GL_FUNC_ADD: src·S + dst·D (the default)
    Subtract = 0x800A,         ///< GL_FUNC_SUBTRACT: src·S − dst·D
    ReverseSubtract = 0x800B,  ///< GL_FUNC_REVERSE_SUBTRACT: dst·D − src·S
};

}  // namespace engine

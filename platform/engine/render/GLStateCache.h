#pragma once
/// @file GLStateCache.h
/// The engine's record of the GL state it changes, so redundant GL calls are skipped and every
/// part of the engine (renderer, textures, shader programs, render targets, the game's own draw
/// code) agrees on what is bound.
///
/// Rule: engine code changes the state listed here only through this cache. Code that calls GL
/// directly for any of it (a raw glBlendEquation, glUseProgram, glBindTexture...) must call
/// `invalidate()` afterwards; the next request then reaches GL whatever the cache believed.
/// Deleting a GL object through the cache also forgets its binding, so a new object that GL
/// gives the same name is bound for real.
///
/// One cache per process, for the one GL context the engine draws with (game thread only).
/// A fresh or newly current context starts unknown: `GLContext::makeCurrent` invalidates.

#include <cstdint>

namespace engine {

class GLStateCache {
public:
    /// Texture units the engine binds: 0 for the sprite's image, 1 for a second (mask) image.
    static constexpr int kTextureUnits = 2;

    /// The cache of the game thread's context.
    static GLStateCache& shared();

    /// Forgets everything: each next request is sent to GL.
    void invalidate();

    // --- Programs ------------------------------------------------------------------------
    /// glUseProgram unless program is already in use.
    void useProgram(uint32_t program);
    /// The program in use as far as the cache knows (0 when unknown or none).
    uint32_t currentProgram() const { return program_ == kUnknown ? 0 : program_; }
    /// glDeleteProgram, forgetting it if in use.
    void deleteProgram(uint32_t program);

    // --- Textures (GL_TEXTURE_2D) --------------------------------------------------------
    /// Makes unit (0 or 1) the active texture unit.
    void activeTexture(int unit);
    /// Binds texture to unit (activating that unit if it has to bind). Units outside 0..1 are
    /// refused with a log line.
    void bindTexture(int unit, uint32_t texture);
    /// The texture bound on unit as far as the cache knows (0 when unknown or none).
    uint32_t boundTexture(int unit) const;
    /// glDeleteTextures, forgetting it on every unit.
    void deleteTexture(uint32_t texture);

    // --- Blending ------------------------------------------------------------------------
    void setBlendEnabled(bool enabled);
    /// glBlendFunc(src, dst) (GL enumerants).
    void blendFunc(uint32_t src, uint32_t dst);
    /// glBlendEquation (GL_FUNC_ADD, GL_FUNC_SUBTRACT or GL_FUNC_REVERSE_SUBTRACT).
    void blendEquation(uint32_t equation);
    /// The equation set through the cache (0 when unknown).
    uint32_t currentBlendEquation() const { return blendEquation_ == kUnknown ? 0 : blendEquation_; }

    // --- Vertex attributes ---------------------------------------------------------------
    /// Enables the attributes whose bit is set in mask (bit i = location i, locations 0..7) and
    /// disables the others.
    void enableVertexAttribs(uint32_t mask);
    /// glBindBuffer(GL_ARRAY_BUFFER). Bind 0 before pointing attributes into client memory.
    void bindArrayBuffer(uint32_t buffer);
    /// glBindBuffer(GL_ELEMENT_ARRAY_BUFFER). Bind 0 before drawing indices from client memory.
    void bindElementBuffer(uint32_t buffer);
    /// glDeleteBuffers, forgetting its bindings.
    void deleteBuffer(uint32_t buffer);

    // --- Scissor, viewport, framebuffer --------------------------------------------------
    void setScissorEnabled(bool enabled);
    bool isScissorEnabled() const { return scissorOn_ == 1; }
    /// The scissor box in framebuffer pixels (origin bottom-left).
    void scissorBox(int x, int y, int w, int h);
    void viewport(int x, int y, int w, int h);
    /// glBindFramebuffer(GL_FRAMEBUFFER).
    void bindFramebuffer(uint32_t framebuffer);
    /// The framebuffer bound as far as the cache knows.
    uint32_t currentFramebuffer() const { return framebuffer_ == kUnknown ? 0 : framebuffer_; }
    /// glDeleteFramebuffers, forgetting it if bound.
    void deleteFramebuffer(uint32_t framebuffer);

private:
    static constexpr uint32_t kUnknown = 0xFFFFFFFFu;
    struct Box {
        int x = -1, y = -1, w = -1, h = -1;
        bool operator==(const Box&) const = default;
    };

    uint32_t program_ = kUnknown;
    int activeUnit_ = -1;
    uint32_t textures_[kTextureUnits] = {kUnknown, kUnknown};
    int blendOn_ = -1;  // -1 unknown, 0 off, 1 on
    uint32_t blendSrc_ = kUnknown, blendDst_ = kUnknown;
    uint32_t blendEquation_ = kUnknown;
    uint32_t attribs_ = kUnknown;
    uint32_t arrayBuffer_ = kUnknown, elementBuffer_ = kUnknown;
    int scissorOn_ = -1;
    Box scissor_, viewport_;
    uint32_t framebuffer_ = kUnknown;
};

}  // namespace engine

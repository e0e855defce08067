/*
 * Shadows GL state so that a request matching the recorded value costs no GL call. Setters
 * compare, record, then call GL; unknown fields hold values that no valid request equals, so the
 * first request after invalidate() gets through. Deletes also correct the record, since GL may
 * hand the same name out again. The record holds for one context at a time, so a context switch
 * must be followed by invalidate().
 */
#include "engine/render/GLStateCache.h"

#include <GLES2/gl2.h>

#include "engine/base/Log.h"

namespace engine {
namespace {
// Also the width of the mask that enableVertexAttribs accepts; higher bits are dropped.
constexpr uint32_t kMaxAttribs = 8;
}

GLStateCache& GLStateCache::shared() {
    static GLStateCache cache;
    return cache;
}

// Assigning a fresh object resets each field to its unknown default. No GL call is made, so GL's
// real state is untouched.
void GLStateCache::invalidate() { *this = GLStateCache(); }

void GLStateCache::useProgram(uint32_t program) {
    if (program_ == program) return;
    program_ = program;
    glUseProgram(program);
}

void GLStateCache::deleteProgram(uint32_t program) {
    if (program == 0) return;
    // The record becomes unknown rather than 0, so the next useProgram reaches GL even if a new
    // program has received the same name.
    if (program_ == program) program_ = kUnknown;  // GL keeps it in use until another is chosen
    glDeleteProgram(program);
}

void GLStateCache::activeTexture(int unit) {
    if (unit < 0 || unit >= kTextureUnits) {
        log(LogLevel::Error, "engine", "GLStateCache: texture unit %d is not one the engine uses", unit);
        return;
    }
    if (activeUnit_ == unit) return;
    activeUnit_ = unit;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
}

// Each unit has its own record, so switching between units does not cause rebinding. When the
// texture is already recorded the method returns before activeTexture, leaving the active unit as
// it was.
void GLStateCache::bindTexture(int unit, uint32_t texture) {
    if (unit < 0 || unit >= kTextureUnits) {
        log(LogLevel::Error, "engine", "GLStateCache: texture unit %d is not one the engine uses", unit);
        return;
    }
    if (textures_[unit] == texture) return;
    activeTexture(unit);
    textures_[unit] = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
}

uint32_t GLStateCache::boundTexture(int unit) const {
    if (unit < 0 || unit >= kTextureUnits || textures_[unit] == kUnknown) return 0;
    return textures_[unit];
}

void GLStateCache::deleteTexture(uint32_t texture) {
    if (texture == 0) return;
    // GL unbinds a deleted texture from every unit; the cache must not think it still bound,
    // or a new texture given the same name would never be bound.
    for (uint32_t& t : textures_)
        if (t == texture) t = 0;
    const GLuint name = texture;
    glDeleteTextures(1, &name);
}

void GLStateCache::setBlendEnabled(bool enabled) {
    // The field is an int so that -1 can mean unknown; it equals neither 0 nor 1, so the first
    // call goes through.
    if (blendOn_ == static_cast<int>(enabled)) return;
    blendOn_ = enabled;
    if (enabled) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
}

void GLStateCache::blendFunc(uint32_t src, uint32_t dst) {
    // glBlendFunc sets both factors together, so a change in either one sends the pair.
    if (blendSrc_ == src && blendDst_ == dst) return;
    blendSrc_ = src;
    blendDst_ = dst;
    glBlendFunc(src, dst);
}

void GLStateCache::blendEquation(uint32_t equation) {
    if (blendEquation_ == equation) return;
    blendEquation_ = equation;
    glBlendEquation(equation);
}

// Only locations that differ are touched: going from mask 3 (locations 0 and 1) to mask 5 (0 and
// 2) disables 1, enables 2 and leaves 0 alone.
void GLStateCache::enableVertexAttribs(uint32_t mask) {
    // Cutting the mask to eight bits also keeps it from ever equalling kUnknown.
    mask &= (1u << kMaxAttribs) - 1;
    if (attribs_ == mask) return;
    for (uint32_t i = 0; i < kMaxAttribs; ++i) {
        const bool want = (mask >> i) & 1u;
        // When the cache does not know, every location is set explicitly.
        const bool had = attribs_ != kUnknown && ((attribs_ >> i) & 1u);
        if (attribs_ != kUnknown && want == had) continue;
        if (want) glEnableVertexAttribArray(i);
        else glDisableVertexAttribArray(i);
    }
    attribs_ = mask;
}

void GLStateCache::bindArrayBuffer(uint32_t buffer) {
    if (arrayBuffer_ == buffer) return;
    arrayBuffer_ = buffer;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

void GLStateCache::bindElementBuffer(uint32_t buffer) {
    if (elementBuffer_ == buffer) return;
    elementBuffer_ = buffer;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
}

// Both targets are checked because one buffer name may be bound to each of them. Name 0 means no
// buffer and is ignored.
void GLStateCache::deleteBuffer(uint32_t buffer) {
    if (buffer == 0) return;
    if (arrayBuffer_ == buffer) arrayBuffer_ = 0;  // GL reverts a deleted binding to 0
    if (elementBuffer_ == buffer) elementBuffer_ = 0;
    const GLuint name = buffer;
    glDeleteBuffers(1, &name);
}

void GLStateCache::setScissorEnabled(bool enabled) {
    if (scissorOn_ == static_cast<int>(enabled)) return;
    scissorOn_ = enabled;
    if (enabled) glEnable(GL_SCISSOR_TEST);
    else glDisable(GL_SCISSOR_TEST);
}

void GLStateCache::scissorBox(int x, int y, int w, int h) {
    const Box b{x, y, w, h};
    // An unknown box is all -1, and GL rejects negative sizes, so no valid request matches it by
    // accident.
    if (scissor_ == b) return;
    scissor_ = b;
    glScissor(x, y, w, h);
}

void GLStateCache::viewport(int x, int y, int w, int h) {
    const Box b{x, y, w, h};
    if (viewport_ == b) return;
    viewport_ = b;
    glViewport(x, y, w, h);
}

void GLStateCache::bindFramebuffer(uint32_t framebuffer) {
    if (framebuffer_ == framebuffer) return;
    framebuffer_ = framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void GLStateCache::deleteFramebuffer(uint32_t framebuffer) {
    // Name 0 is the default framebuffer, or none at all on a surfaceless context, so there is
    // nothing to delete.
    if (framebuffer == 0) return;
    if (framebuffer_ == framebuffer) framebuffer_ = 0;  // GL falls back to 0
    const GLuint name = framebuffer;
    glDeleteFramebuffers(1, &name);
}

}  // namespace engine

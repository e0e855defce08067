#pragma once
/// @file GLContext.h
/// A headless OpenGL ES 2 context: EGL on Mesa's surfaceless platform (the llvmpipe software
/// rasteriser), so the renderer runs with no display, no window and no X server.
///
/// A surfaceless context has no default framebuffer, so the "screen" is a framebuffer object the
/// context owns (an RGBA texture, no depth): `resizeHeadless(w, h)` sizes it and the renderer
/// draws frames into `screenFramebuffer()`. Screenshots read that framebuffer back.
///
/// Failure anywhere (no EGL, no surfaceless platform, no ES 2 config) is logged and
/// `createHeadless` answers null; nothing crashes. Game thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/GLSurface.h"

namespace engine {

class GLContext : public GLSurface {
public:
    /// Makes a headless context, makes it current and gives it a screen of w × h pixels.
    /// Null (logged) when no context can be had.
    static std::unique_ptr<GLContext> createHeadless(int widthPx = 1024, int heightPx = 768);
    /// Deletes the screen framebuffer and the context (made not current first).
    ~GLContext() override;
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    /// True when any GL context is current on this thread (GL objects may be made or deleted).
    static bool hasCurrentContext();

    /// Makes this context current on the calling thread. Answers success.
    bool makeCurrent() override;
    /// Gives the screen framebuffer w × h pixels (contents are lost). Answers success.
    bool resizeHeadless(int widthPx, int heightPx);
    /// The framebuffer object that stands for the screen.
    uint32_t screenFramebuffer() const { return fbo_; }
    /// The screen's size in pixels.
    int widthPx() const { return width_; }
    int heightPx() const { return height_; }
    /// The GL_RENDERER string of the driver (such as "llvmpipe (...)"), for logs and figures.
    const std::string& rendererName() const { return rendererName_; }

    // GLSurface
    uint32_t framebuffer() const override { return fbo_; }
    /// Nothing to present headless.
    void swap() override {}
    /// Resizes the screen framebuffer to the frame when they differ.
    void matchFrameSize(int widthPx, int heightPx) override;

private:
    GLContext() = default;

    void* display_ = nullptr;  // EGLDisplay
    void* context_ = nullptr;  // EGLContext
    uint32_t fbo_ = 0;
    uint32_t colorTexture_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::string rendererName_;
};

}  // namespace engine

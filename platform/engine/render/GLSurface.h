#pragma once
/// @file GLSurface.h
/// Where the screen is drawn: a GL context together with the framebuffer that is "the screen".
///
/// Two kinds exist. The headless one (GLContext) owns an offscreen framebuffer of the frame's size,
/// so tests and screenshots need no display. A window surface (made by the host around an SDL2
/// window and its GL ES context) draws into the window's default framebuffer (name 0) and shows
/// the frame with a buffer swap. The renderer only talks to this interface.

#include <cstdint>

namespace engine {

class GLSurface {
public:
    virtual ~GLSurface() = default;

    /// Makes this surface's GL context current on the calling thread. Answers success.
    virtual bool makeCurrent() = 0;
    /// The framebuffer object name the screen is drawn into (0 for a window's own framebuffer).
    virtual uint32_t framebuffer() const = 0;
    /// Presents the finished frame: a window swaps its buffers, headless does nothing. The host
    /// calls this after the director's frame (read screenshots before it).
    virtual void swap() = 0;
    /// Told at the start of every frame the size of the frame in pixels (the View's frame size).
    /// A headless surface resizes its framebuffer to match; a window, sized by the desktop,
    /// ignores it (the host keeps the View's frame size equal to the window's).
    virtual void matchFrameSize(int widthPx, int heightPx) {}
};

}  // namespace engine

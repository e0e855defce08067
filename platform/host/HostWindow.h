#pragma once
/// @file HostWindow.h
/// The desktop window: an SDL2 window with an OpenGL ES 2.0 context (SDL_HINT_OPENGL_ES_DRIVER
/// "1", the ES profile, version 2.0), as the engine's GLSurface. The renderer draws into the
/// window's own framebuffer (0); `swap` shows the frame. The window is resizable to any shape
/// (the engine's View crops the canvas to cover it) and toggles full screen (the desktop's
/// size, no mode change).
///
/// SDL text input is off until a text field asks for the keyboard (setTextInput).
///
/// Ownership: owns the window and the context; the SDL video subsystem is started by `create`
/// and stopped by the destructor. Game thread only (the thread that made it).

#include <memory>
#include <string>

#include "engine/math/Size.h"
#include "engine/render/GLSurface.h"

struct SDL_Window;

class HostWindow : public engine::GLSurface {
public:
    /// Opens a widthPx × heightPx window titled title with its context current; with vsync the
    /// buffer swap waits for the display where the driver can (off for --fast, which runs frames
    /// as fast as they draw). Null with error set (SDL's message) when no window or context can
    /// be had.
    static std::unique_ptr<HostWindow> create(int widthPx, int heightPx, const std::string& title, bool vsync,
                                              std::string& error);
    ~HostWindow() override;
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // engine::GLSurface
    bool makeCurrent() override;
    uint32_t framebuffer() const override { return 0; }
    void swap() override;

    /// The framebuffer's size in pixels (the frame size the View gets).
    engine::Size drawableSize() const;
    /// The window's size in SDL's window coordinates (mouse positions).
    engine::Size windowSize() const;
    /// Full screen on or off.
    void toggleFullscreen();
    bool isFullscreen() const { return fullscreen_; }
    /// Turns SDL's text input on or off.
    void setTextInput(bool on);
    SDL_Window* sdlWindow() const { return window_; }

private:
    HostWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool fullscreen_ = false;
};

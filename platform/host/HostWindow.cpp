/*
 * Opens an SDL window with a GL ES context and keeps three things in step: SDL's current context,
 * the engine's shared GL state cache and the full-screen flag. Creation runs in stages, and a
 * failure after the video subsystem has started is cleaned up by the destructor, which copes with
 * a missing window or context. Whenever this code switches or deletes the context it also
 * invalidates the cache, since cached GL state holds for one context only.
 */
#include "host/HostWindow.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"

std::unique_ptr<HostWindow> HostWindow::create(int widthPx, int heightPx, const std::string& title, bool vsync,
                                               std::string& error) {
    // The hint must be set before SDL loads its GL driver, and the attributes below before the
    // window is created, because SDL reads them at those points.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The object exists only once the subsystem has started, so its destructor's SDL_QuitSubSystem
    // always matches a successful start.
    std::unique_ptr<HostWindow> w(new HostWindow());
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, widthPx, heightPx,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = std::string("SDL window: ") + SDL_GetError();
        return nullptr;  // the destructor stops the video subsystem
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("OpenGL ES 2 context: ") + SDL_GetError();
        return nullptr;
    }
    if (!w->makeCurrent()) {
        error = std::string("OpenGL ES 2 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);  // the loop paces itself either way
    SDL_StopTextInput();                    // SDL starts with text input on; a text field turns it on
    return w;
}

// Goes in reverse order of creation: the context is released and deleted while its window still
// exists, then the window, then the subsystem.
HostWindow::~HostWindow() {
    if (context_) {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        engine::GLStateCache::shared().invalidate();  // it described this context
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool HostWindow::makeCurrent() {
    // Nothing is switched when the context is already current, so repeated calls cost little and
    // keep the cached state.
    if (SDL_GL_GetCurrentContext() == context_) return true;
    if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
        engine::log(engine::LogLevel::Error, "host", "cannot make the window's context current: %s", SDL_GetError());
        return false;
    }
    engine::GLStateCache::shared().invalidate();  // the cache described another context
    return true;
}

void HostWindow::swap() { SDL_GL_SwapWindow(window_); }

// On a high-density display this can exceed windowSize, for example 2048x1536 pixels for a
// 1024x768 window, so mouse positions need scaling between the two.
engine::Size HostWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return engine::Size(static_cast<float>(w), static_cast<float>(h));
}

engine::Size HostWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return engine::Size(static_cast<float>(w), static_cast<float>(h));
}

void HostWindow::toggleFullscreen() {
    const bool on = !fullscreen_;
    // The flag changes only after SDL succeeds; after a failure the next toggle tries the same
    // direction again.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::log(engine::LogLevel::Warning, "host", "cannot change full screen: %s", SDL_GetError());
        return;
    }
    fullscreen_ = on;
}

void HostWindow::setTextInput(bool on) {
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

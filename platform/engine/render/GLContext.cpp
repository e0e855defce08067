/*
 * Builds an OpenGL ES 2 context that needs no window and keeps a texture-backed framebuffer as its
 * screen. Control runs from display to config to context, then makes the context current and calls
 * resizeHeadless, which creates the screen; later frame sizes reach the same method through
 * matchFrameSize. Texture and framebuffer binds and deletes go through the shared GLStateCache,
 * which is emptied whenever this code switches contexts, because its record describes one context
 * only.
 */
#include "engine/render/GLContext.h"

#define EGL_NO_X11  // surfaceless needs no X11 types; keeps Xlib's macros out of the engine
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"

namespace engine {
// The EGL display is never terminated: it is one per process and shared by every context made
// on it, initialising it again is a no-op, and terminating it makes Mesa unload its driver with
// memory still allocated that leak checkers then report. The process's exit frees it.

namespace {

// Pads both the list and the name with spaces so that only a whole entry matches:
// "EGL_EXT_platform" is not found inside "EGL_EXT_platform_base". A null list counts as having no
// extensions.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::string all = std::string(" ") + list + " ";
    return all.find(std::string(" ") + name + " ") != std::string::npos;
}

}  // namespace

std::unique_ptr<GLContext> GLContext::createHeadless(int widthPx, int heightPx) {
    // Asked without a display, because the answer decides whether a surfaceless display can be
    // requested at all. EGL returns null here when it has no client extensions, and hasExtension
    // turns that into the logged failure.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        log(LogLevel::Error, "engine", "GLContext: EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
        return nullptr;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        log(LogLevel::Error, "engine", "GLContext: eglGetPlatformDisplayEXT is missing");
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        log(LogLevel::Error, "engine", "GLContext: cannot initialise the surfaceless EGL display (0x%x)",
            eglGetError());
        return nullptr;
    }
    auto fail = [](const char* what) -> std::unique_ptr<GLContext> {
        log(LogLevel::Error, "engine", "GLContext: %s (EGL error 0x%x)", what, eglGetError());
        return nullptr;
    };
    // The surface type is spelled out because EGL otherwise asks for window support, which a
    // surfaceless display does not offer. The channel sizes are minimums, not exact matches.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with zero matches, so count is tested as well as the result.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) {
        return fail("no RGBA8888 OpenGL ES 2 config");
    }
    // The bound API is per-thread state that decides which kind of context eglCreateContext makes,
    // so this has to come first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("cannot bind the OpenGL ES API");
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) return fail("cannot create an OpenGL ES 2 context");
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        // No GLContext owns the handle yet, so it is destroyed by hand; from the unique_ptr below
        // onwards the destructor does it.
        eglDestroyContext(display, context);
        return fail("cannot make the context current without a surface");
    }

    std::unique_ptr<GLContext> c(new GLContext());
    c->display_ = display;
    c->context_ = context;
    // The context was made current by a direct EGL call, and makeCurrent will find it current and
    // return early, so the cache has to be emptied here before resizeHeadless binds anything.
    GLStateCache::shared().invalidate();
    if (const GLubyte* name = glGetString(GL_RENDERER)) c->rendererName_ = reinterpret_cast<const char*>(name);
    if (!c->resizeHeadless(widthPx, heightPx)) return nullptr;  // the destructor cleans up
    log(LogLevel::Info, "engine", "GLContext: headless OpenGL ES on %s, EGL %d.%d", c->rendererName_.c_str(), major,
        minor);
    return c;
}

// Also runs for a half-built object when resizeHeadless fails during creation; names still at 0
// are ignored by the cache's delete methods.
GLContext::~GLContext() {
    if (!display_) return;
    EGLDisplay display = display_;
    // GL deletes act on the current context, so this one must be current first; otherwise the
    // names could belong to another context. If that fails the deletes are skipped.
    if (makeCurrent()) {
        GLStateCache& cache = GLStateCache::shared();
        cache.deleteFramebuffer(fbo_);
        cache.deleteTexture(colorTexture_);
    }
    // EGL puts off destroying a context while it is current, so it is released first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context_);
    // Whatever the cache knew belonged to this context.
    GLStateCache::shared().invalidate();
}

bool GLContext::hasCurrentContext() { return eglGetCurrentContext() != EGL_NO_CONTEXT; }

bool GLContext::makeCurrent() {
    // Returning early keeps the cache's record, which still holds when no switch took place.
    if (eglGetCurrentContext() == context_) return true;
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
        log(LogLevel::Error, "engine", "GLContext: make current failed (0x%x)", eglGetError());
        return false;
    }
    GLStateCache::shared().invalidate();  // the cache described another context
    return true;
}

// Creates the texture and framebuffer on the first call and reuses their names afterwards, so
// screenFramebuffer() stays the same across resizes. The size fields change only after the
// framebuffer proves complete.
bool GLContext::resizeHeadless(int widthPx, int heightPx) {
    if (widthPx < 1 || heightPx < 1) {
        log(LogLevel::Error, "engine", "GLContext: refusing a %d x %d screen", widthPx, heightPx);
        return false;
    }
    if (widthPx == width_ && heightPx == height_ && fbo_) return true;
    if (!makeCurrent()) return false;
    GLStateCache& cache = GLStateCache::shared();
    if (!colorTexture_) {
        GLuint t = 0;
        glGenTextures(1, &t);
        colorTexture_ = t;
    }
    cache.bindTexture(0, colorTexture_);
    // ES 2 samples a texture whose sides are not powers of two only with clamped edges and no
    // mipmaps, and the default minifying filter expects mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, widthPx, heightPx, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (!fbo_) {
        GLuint f = 0;
        glGenFramebuffers(1, &f);
        fbo_ = f;
    }
    cache.bindFramebuffer(fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log(LogLevel::Error, "engine", "GLContext: the %d x %d screen framebuffer is incomplete (0x%x)", widthPx,
            heightPx, status);
        return false;
    }
    width_ = widthPx;
    height_ = heightPx;
    return true;
}

// The result is dropped: after a failed resize the stored size still differs, so the next frame
// tries again.
void GLContext::matchFrameSize(int widthPx, int heightPx) {
    if (widthPx != width_ || heightPx != height_) resizeHeadless(widthPx, heightPx);
}

}  // namespace engine

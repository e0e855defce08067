#include "engine/textures/Texture2D.h"

#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLStateCache.h"
#include "engine/textures/Image.h"

// Orientation: images keep their top row first and are uploaded as they are, so the first row
// GL receives (t = 0) is the top of the picture; texture coordinates (0, 0) are the image's
// top-left pixel and a sprite maps its texture rect (pixels, origin top-left) straight onto
// them with no flip. Render targets are the exception: GL writes them bottom row first, so
// their t = 0 is the bottom of what was drawn (RenderTexture's sprite flips Y for that).
//
// Sampling: every texture clamps to its edges and has no mipmaps. OpenGL ES 2 only samples
// non-power-of-two textures that way, and the game's pictures are any size.

namespace engine {

Texture2D* Texture2D::createWithImage(Image* image) {
    auto* t = new Texture2D();
    if (!t->initWithImage(image)) {
        t->release();
        return nullptr;
    }
    t->autorelease();
    return t;
}

Texture2D::~Texture2D() {
    // Without a current context the name is meaningless here (the context went first); GL
    // freed the texture with its context.
    if (name_ && GLContext::hasCurrentContext()) GLStateCache::shared().deleteTexture(name_);
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->isEmpty() || image->getWidth() < 1 || image->getHeight() < 1) {
        log(LogLevel::Error, "engine", "Texture2D: no pixels to make a texture of");
        return false;
    }
    pixelsWide_ = image->getWidth();
    pixelsHigh_ = image->getHeight();
    premultiplied_ = image->hasPremultipliedAlpha();
    pending_ = image;
    return true;
}

bool Texture2D::initAsRenderTarget(int w, int h) {
    if (w < 1 || h < 1) {
        log(LogLevel::Error, "engine", "Texture2D: refusing a %d x %d render target", w, h);
        return false;
    }
    if (!GLContext::hasCurrentContext()) {
        log(LogLevel::Error, "engine", "Texture2D: a render target needs a current GL context");
        return false;
    }
    GLStateCache& cache = GLStateCache::shared();
    if (name_) cache.deleteTexture(name_);
    GLuint name = 0;
    glGenTextures(1, &name);
    name_ = name;
    cache.bindTexture(0, name_);
    while (glGetError() != GL_NO_ERROR) {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        log(LogLevel::Error, "engine", "Texture2D: cannot make a %d x %d render target (GL error 0x%x)", w, h, error);
        cache.deleteTexture(name_);
        name_ = 0;
        return false;
    }
    pixelsWide_ = w;
    pixelsHigh_ = h;
    premultiplied_ = true;  // the renderer blends premultiplied colours into it
    pending_ = nullptr;
    applyFilter();
    return true;
}

uint32_t Texture2D::getName() {
    if (name_ || !pending_) return name_;
    if (!GLContext::hasCurrentContext()) return 0;  // uploaded once a context is current
    GLStateCache& cache = GLStateCache::shared();
    GLuint name = 0;
    glGenTextures(1, &name);
    name_ = name;
    cache.bindTexture(0, name_);
    while (glGetError() != GL_NO_ERROR) {
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // RGBA8888 rows are always 4-byte aligned
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelsWide_, pixelsHigh_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pending_->getData());
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        log(LogLevel::Error, "engine", "Texture2D: uploading %d x %d pixels failed (GL error 0x%x)", pixelsWide_,
            pixelsHigh_, error);
        cache.deleteTexture(name_);
        name_ = 0;
        pending_ = nullptr;  // not retried every frame; the texture stays blank
        return 0;
    }
    pending_ = nullptr;  // the GL texture holds the pixels now
    applyFilter();
    return name_;
}

void Texture2D::setAntiAliasTexParameters() {
    antiAlias_ = true;
    applyFilter();
}

void Texture2D::setAliasTexParameters() {
    antiAlias_ = false;
    applyFilter();
}

void Texture2D::applyFilter() {
    if (!name_ || !GLContext::hasCurrentContext()) return;  // applied at upload
    GLStateCache::shared().bindTexture(0, name_);
    const GLint filter = antiAlias_ ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace engine

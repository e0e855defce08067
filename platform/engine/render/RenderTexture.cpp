/*
 * Draws into a texture by wrapping it in a framebuffer object and pushing that framebuffer onto
 * the renderer's target stack. initWithSize creates the GL objects and the sprite; begin and end
 * then bracket drawing, sharing drawing_ and renderer_ so that push and pop go to the same
 * renderer. clear works inside such a bracket or opens a short one itself, and newImage leaves the
 * pixel copy to the renderer. A non-zero fbo_ marks successful setup, which begin and newImage
 * require.
 */
#include "engine/render/RenderTexture.h"

#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Renderer.h"
#include "engine/textures/Image.h"

namespace engine {

RenderTexture* RenderTexture::create(int widthPx, int heightPx) {
    auto* rt = new RenderTexture();
    if (!rt->initWithSize(widthPx, heightPx)) {
        rt->release();
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

RenderTexture::~RenderTexture() {
    // Destruction in the middle of drawing still pops the target, before the framebuffer the
    // renderer is drawing into gets deleted.
    if (drawing_) end();
    if (fbo_ && GLContext::hasCurrentContext()) GLStateCache::shared().deleteFramebuffer(fbo_);
}

bool RenderTexture::initWithSize(int widthPx, int heightPx) {
    if (widthPx < 1 || heightPx < 1) {
        log(LogLevel::Error, "engine", "RenderTexture: refusing a %d x %d render texture", widthPx, heightPx);
        return false;
    }
    if (!GLContext::hasCurrentContext()) {
        log(LogLevel::Error, "engine", "RenderTexture: no GL context is current");
        return false;
    }
    Ref<Texture2D> texture = makeRef<Texture2D>();
    if (!texture->initAsRenderTarget(widthPx, heightPx)) return false;

    GLStateCache& cache = GLStateCache::shared();
    // Creation may happen while a frame is being drawn, so the binding and the scissor switch are
    // saved here and put back below on success and failure alike.
    const uint32_t previous = cache.currentFramebuffer();
    const bool scissorWasOn = cache.isScissorEnabled();
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    cache.bindFramebuffer(fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // A new texture holds undefined pixels; it starts transparent.
        cache.setScissorEnabled(false);
        glClearColor(0.f, 0.f, 0.f, 0.f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Restored ahead of the failure branch, so an incomplete framebuffer is no longer bound when
    // it is deleted.
    cache.bindFramebuffer(previous);
    cache.setScissorEnabled(scissorWasOn);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log(LogLevel::Error, "engine", "RenderTexture: the %d x %d framebuffer is incomplete (0x%x)", widthPx, heightPx,
            status);
        cache.deleteFramebuffer(fbo);
        return false;
    }
    fbo_ = fbo;
    width_ = widthPx;
    height_ = heightPx;
    texture_ = texture;
    sprite_ = Sprite::createWithTexture(texture_.get());
    sprite_->setFlipY(true);
    sprite_->setAnchorPoint(Vec2(0.f, 0.f));
    sprite_->setPosition(Vec2(0.f, 0.f));
    setContentSize(Size(static_cast<float>(widthPx), static_cast<float>(heightPx)));
    return true;
}

void RenderTexture::begin() {
    if (drawing_) {
        log(LogLevel::Warning, "engine", "RenderTexture: begin while already drawing into it");
        return;
    }
    Renderer* r = Director::getInstance()->getRenderer();
    if (!r || !fbo_) {
        log(LogLevel::Error, "engine", "RenderTexture: begin without a renderer or framebuffer; nothing is drawn");
        return;
    }
    renderer_ = r;
    // pushTarget first draws what is batched for the previous target, so earlier draws do not land
    // in this texture.
    r->pushTarget(fbo_, width_, height_, pointsToPixels_);
    drawing_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    // If drawing was already under way, begin only warns and drawing_ stays true, so the clear
    // still takes place.
    if (drawing_) renderer_->clear(Color4F{r, g, b, a});
}

void RenderTexture::end() {
    if (!drawing_) return;
    drawing_ = false;
    // Only pop on the renderer pushed on, and only while it is still the one in use.
    if (renderer_ == Director::getInstance()->getRenderer() || renderer_ == Renderer::current()) renderer_->popTarget();
    renderer_ = nullptr;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (drawing_) {
        renderer_->clear(Color4F{r, g, b, a});
        return;
    }
    begin();
    if (drawing_) {
        renderer_->clear(Color4F{r, g, b, a});
        end();
    }
}

Image* RenderTexture::newImage() {
    if (!fbo_) return nullptr;
    // Between begin and end this renderer holds the queued draws, and readPixels flushes them
    // before reading.
    Renderer* r = drawing_ ? renderer_ : Director::getInstance()->getRenderer();
    if (!r) {
        log(LogLevel::Error, "engine", "RenderTexture: reading back needs a renderer");
        return nullptr;
    }
    return r->readPixels(fbo_, 0, 0, width_, height_);
}

void RenderTexture::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!sprite_ || sprite_->getParent()) return;
    // GL leaves sampling a texture undefined while it is attached to the framebuffer being drawn
    // into.
    if (drawing_) {
        log(LogLevel::Warning, "engine", "RenderTexture: cannot draw itself into itself");
        return;
    }
    sprite_->visit(renderer, nodeToWorld);
}

}  // namespace engine

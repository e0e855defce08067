#include "engine/nodes/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

namespace engine {

Sprite* Sprite::create() {
    auto* s = new Sprite();
    s->initWithTexture(nullptr, Rect(), false);
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* s = new Sprite();
    s->initWithTexture(texture);
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    auto* s = new Sprite();
    s->initWithTexture(texture, rect, rotated);
    s->autorelease();
    return s;
}

Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

bool Sprite::initWithTexture(Texture2D* texture) {
    Rect r;
    if (texture) r.size = texture->getContentSize();
    return initWithTexture(texture, r, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    setTexture(texture);
    setTextureRect(rect, rotated);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    ++pictureSerial_;  // a newer picture: a background load asked for before is stale now
    frame_ = nullptr;  // (set again by the frame setters) it would keep the old texture alive
    texture_ = texture;
    // A texture without premultiplied alpha blends with straight alpha unless the game chose.
    if (!blendSet_) {
        blend_ = (!texture || texture->hasPremultipliedAlpha()) ? BlendFunc::alphaPremultiplied()
                                                                : BlendFunc::alphaNonPremultiplied();
    }
}

void Sprite::setTextureRect(const Rect& rect, bool rotated) {
    rect_ = rect;
    rotated_ = rotated;
    setContentSize(rect.size);
}

V3F_C4B_T2F_Quad Sprite::getQuad() const {
    V3F_C4B_T2F_Quad q;
    const Size size = getContentSize();
    q.bl.x = 0.f, q.bl.y = 0.f;
    q.br.x = size.width, q.br.y = 0.f;
    q.tl.x = 0.f, q.tl.y = size.height;
    q.tr.x = size.width, q.tr.y = size.height;

    if (texture_ && texture_->getPixelsWide() > 0 && texture_->getPixelsHigh() > 0) {
        const float tw = static_cast<float>(texture_->getPixelsWide());
        const float th = static_cast<float>(texture_->getPixelsHigh());
        // The region in the sheet: turned 90° clockwise it is height × width pixels.
        const float regionW = rotated_ ? rect_.size.height : rect_.size.width;
        const float regionH = rotated_ ? rect_.size.width : rect_.size.height;
        const float left = rect_.origin.x / tw, right = (rect_.origin.x + regionW) / tw;
        const float top = rect_.origin.y / th, bottom = (rect_.origin.y + regionH) / th;
        struct UV {
            float u, v;
        };
        UV tl{left, top}, tr{right, top}, bl{left, bottom}, br{right, bottom};
        if (rotated_) {
            // Turned clockwise, the sprite's top-left corner sits at the region's top-right, its
            // top-right at the bottom-right, and so on round.
            tl = {right, top};
            tr = {right, bottom};
            br = {left, bottom};
            bl = {left, top};
        }
        if (flipX_) {
            std::swap(tl, tr);
            std::swap(bl, br);
        }
        if (flipY_) {
            std::swap(tl, bl);
            std::swap(tr, br);
        }
        q.tl.u = tl.u, q.tl.v = tl.v;
        q.tr.u = tr.u, q.tr.v = tr.v;
        q.bl.u = bl.u, q.bl.v = bl.v;
        q.br.u = br.u, q.br.v = br.v;
    }

    const Color3B c = getColor();
    const uint8_t a = getOpacity();
    Color4B colour{c.r, c.g, c.b, a};
    if (!texture_ || texture_->hasPremultipliedAlpha()) {
        // Premultiplied texels need a premultiplied tint: opacity scales the colour too.
        auto scale = [a](uint8_t ch) { return static_cast<uint8_t>((ch * a + 127) / 255); };
        colour = Color4B{scale(c.r), scale(c.g), scale(c.b), a};
    }
    q.tl.color = q.bl.color = q.tr.color = q.br.color = colour;
    return q;
}

void Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!renderer || !texture_) return;
    V3F_C4B_T2F_Quad q = getQuad();
    for (V3F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
        const Vec2 p = nodeToWorld.apply(Vec2(v->x, v->y));
        v->x = p.x;
        v->y = p.y;
    }
    renderer->drawQuad(q, texture_.get(), blend_, equation_, program_.get());
}

// --- Pictures by file and by frame -----------------------------------------------------------

Sprite* Sprite::create(const std::string& file) {
    auto* s = new Sprite();
    s->initWithFile(file);
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    auto* s = new Sprite();
    s->initWithFile(file, rect);
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    s->initWithSpriteFrame(frame);
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    auto* s = new Sprite();
    s->initWithSpriteFrameName(name);
    s->autorelease();
    return s;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::shared()->addImage(file);
    if (!texture) log(LogLevel::Error, "engine", "Sprite: the picture '%s' cannot be shown; the sprite is empty", file.c_str());
    initWithTexture(texture);  // null: an empty sprite
    // The name as the game gave it, also for a miss, so what was asked for can be read back.
    setFileName(file);
    return texture != nullptr;
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::shared()->addImage(file);
    if (!texture) log(LogLevel::Error, "engine", "Sprite: the picture '%s' cannot be shown; the sprite is empty", file.c_str());
    initWithTexture(texture, texture ? rect : Rect(), false);
    setFileName(file);
    return texture != nullptr;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log(LogLevel::Error, "engine", "Sprite: no frame to show; the sprite is empty");
        initWithTexture(nullptr, Rect(), false);
        return false;
    }
    Ref<SpriteFrame> keep = frame;  // the funnel may be overridden to do anything
    const bool ok = initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated());
    frame_ = frame;
    return ok;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::shared()->spriteFrameByName(name);  // logs a miss
    return initWithSpriteFrame(frame);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) {
        log(LogLevel::Warning, "engine", "Sprite: asked to show a null frame; ignored");
        return;
    }
    ++pictureSerial_;  // a sheet frame of the same texture is a newer picture too
    if (frame->getTexture() != texture_.get()) setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated());
    frame_ = frame;
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
           frame->isRotated() == rotated_;
}

SpriteFrame* Sprite::displayFrame() const {
    if (frame_ && isFrameDisplayed(frame_.get())) return frame_.get();
    if (!texture_) return nullptr;
    return SpriteFrame::createWithTexture(texture_.get(), rect_, rotated_, Vec2(), rect_.size);
}

void Sprite::setDisplayFrameObject(Object* frame) {
    auto* spriteFrame = dynamic_cast<SpriteFrame*>(frame);
    if (!spriteFrame) {
        log(LogLevel::Warning, "engine", "Sprite: a frame animation gave something other than a sprite frame; ignored");
        return;
    }
    setDisplayFrame(spriteFrame);
}

Object* Sprite::displayFrameObject() const { return displayFrame(); }

// --- Pictures loaded in the background ---------------------------------------------------------

void Sprite::setTextureAsync(const std::string& file) {
    pendingFile_ = file;
    pendingSerial_ = ++pictureSerial_;
    const uint64_t serial = pendingSerial_;
    // Owned by this sprite's weak guard: a sprite destroyed before the picture arrives is skipped.
    TextureCache::shared()->addImageAsync(
        file, Handler<void(Texture2D*)>(this, [this, file, serial](Texture2D* texture) {
            applyTextureAsync(file, serial, texture);
        }));
}

void Sprite::applyTextureAsync(const std::string& file, uint64_t serial, Texture2D* texture) {
    if (serial != pictureSerial_ || file != pendingFile_) return;  // something newer was asked for
    pendingFile_.clear();
    if (!texture) log(LogLevel::Error, "engine", "Sprite: the picture '%s' cannot be shown; the sprite is empty", file.c_str());
    initWithTexture(texture);
    setFileName(file);
}

}  // namespace engine

#include "engine/nodes/Sprite.h"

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

}  // namespace engine

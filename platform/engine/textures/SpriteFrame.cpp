/*
 * Builds autoreleased frames that tie a region to a texture. The short factory, the file factory
 * and clone all pass through the five-argument createWithTexture, so the null-texture check and
 * the field assignments live in one place.
 */
#include "engine/textures/SpriteFrame.h"

#include "engine/actions/Animation.h"
#include "engine/base/Log.h"
#include "engine/textures/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                                            Size originalSize) {
    if (!texture) {
        log(LogLevel::Error, "engine", "SpriteFrame: a frame needs a texture");
        return nullptr;
    }
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = originalSize;
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::createWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::shared()->addImage(file);
    if (!texture) return nullptr;  // the cache logged the file
    return createWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

// The factory refuses a null texture, so cloning a frame whose texture was cleared with setTexture
// gives null.
SpriteFrame* SpriteFrame::clone() const {
    return createWithTexture(texture_.get(), rect_, rotated_, offset_, originalSize_);
}

Animation* createAnimationWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                           unsigned loops) {
    // A vector of SpriteFrame pointers does not convert to one of Object pointers, hence the
    // element-by-element copy.
    std::vector<Object*> objects(frames.begin(), frames.end());
    return Animation::create(objects, delayPerUnit, loops);
}

}  // namespace engine

/*
 * Shows a picture that may be absent for a while and remembers how it should look once it is back.
 * The name, loaded_ and fromFrameCache_ together decide what a load does: the name is either a
 * file or a cached frame, and loaded_ tells whether it has been asked for. Loads and suffix swaps
 * go through loadSpriteTexture, unloads through loadLazySpriteTexture. While loaded_ is true,
 * initWithTexture puts opacity2_ and color2_ on the new picture, so loaded_ has to be set before
 * the engine's initialiser is called, not after it.
 */
#include "fyx/nodes/FyxSprite.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "fyx/utils/FyxUtils.h"

using engine::Rect;
using engine::Vec2;

// --- Factories ---------------------------------------------------------------------------------

FyxSprite::FyxSprite() = default;
FyxSprite::~FyxSprite() = default;

FyxSprite* FyxSprite::create() {
    auto* s = new FyxSprite();
    s->initWithTexture(nullptr, Rect(), false);
    s->autorelease();
    return s;
}

FyxSprite* FyxSprite::create(const std::string& fileName) {
    auto* s = new FyxSprite();
    s->initWithFile(fileName);
    s->autorelease();
    return s;
}

FyxSprite* FyxSprite::spriteWithFile(const std::string& fileName) { return create(fileName); }

FyxSprite* FyxSprite::spriteWithoutLoad(const std::string& fileName) {
    auto* s = new FyxSprite();
    // The placeholder is set through the engine's own initWithFile, which leaves spriteFileName_
    // alone, so the real name can be stored next to it.
    s->loadLazySpriteTexture();
    s->spriteFileName_ = fileName;
    s->autorelease();
    return s;
}

FyxSprite* FyxSprite::createWithSpriteFrame(engine::SpriteFrame* frame) {
    auto* s = new FyxSprite();
    s->initWithSpriteFrame(frame);
    s->autorelease();
    return s;
}

FyxSprite* FyxSprite::createWithSpriteFrameName(const std::string& name) {
    auto* s = new FyxSprite();
    s->initWithSpriteFrameName(name);
    s->autorelease();
    return s;
}

FyxSprite* FyxSprite::createWithSpriteFrame() {
    FyxSprite* s = create();
    s->fromFrameCache_ = true;
    return s;
}

// --- Initialisers ------------------------------------------------------------------------------

bool FyxSprite::initWithTexture(engine::Texture2D* texture, const Rect& rect, bool rotated) {
    // The engine's answer is only passed on: the stored look and the corner marks are applied even
    // when it is false.
    const bool ok = Sprite::initWithTexture(texture, rect, rotated);
    // What the owner asked for survives every change of picture, background loads included.
    if (loaded_) {
        setOpacity(opacity2_);
        setColor(color2_);
    }
    // Runs for the placeholder too, because its size can differ from the picture it replaces.
    resetSelectedFramePos();
    return ok;
}

bool FyxSprite::initWithFile(const std::string& file) {
    spriteFileName_ = file;
    fromFrameCache_ = false;
    // Set before the engine call, since initWithTexture applies the stored opacity and colour only
    // while loaded_ is true.
    loaded_ = true;
    return Sprite::initWithFile(file);
}

bool FyxSprite::initWithFile(const std::string& file, const Rect& rect) {
    spriteFileName_ = file;
    fromFrameCache_ = false;
    loaded_ = true;
    return Sprite::initWithFile(file, rect);
}

bool FyxSprite::initWithSpriteFrame(engine::SpriteFrame* frame) {
    // A frame brings no name with it, so spriteFileName_ and fromFrameCache_ stay as they were.
    loaded_ = true;
    return Sprite::initWithSpriteFrame(frame);
}

bool FyxSprite::initWithSpriteFrameName(const std::string& name) {
    spriteFileName_ = name;
    fromFrameCache_ = true;
    loaded_ = true;
    return Sprite::initWithSpriteFrameName(name);
}

// --- Pictures ----------------------------------------------------------------------------------

void FyxSprite::loadLazySpriteTexture() {
    loaded_ = false;
    // A new picture: a background load still on its way is now stale and will be dropped.
    Sprite::initWithFile(kPlaceholderFile);
}

void FyxSprite::loadSpriteTexture(bool async) {
    if (loaded_) return;
    loaded_ = true;  // marked at the request, so a second request does not load twice
    // Without a name the sprite still counts as loaded, so setOpacity2 and setColor2 act on it at
    // once.
    if (spriteFileName_.empty()) return;
    // The frame cache is tested first; for such a sprite async makes no difference.
    if (fromFrameCache_) Sprite::initWithSpriteFrameName(spriteFileName_);
    else if (async) setTextureAsync(spriteFileName_);
    else Sprite::initWithFile(spriteFileName_);
}

void FyxSprite::loadSpriteTexture(const std::string& fileName, bool async) {
    spriteFileName_ = fileName;
    // Clears the mark so that the guard in the other overload lets the load through, even for the
    // name already shown. fromFrameCache_ is kept, so a frame-cache sprite takes fileName as a
    // frame name.
    loaded_ = false;
    loadSpriteTexture(async);
}

void FyxSprite::unloadSpriteTexture() {
    if (!loaded_) return;
    // Read before the placeholder is initialised and put back after it, so the layout does not
    // depend on what the initialiser does to the anchor.
    const Vec2 anchor = getAnchorPoint();
    loadLazySpriteTexture();
    setAnchorPoint(anchor);
}

void FyxSprite::loadSpriteTextureAddSuffix(const std::string& suffix, const std::string& extra, bool async) {
    // In this mode extra is a complete file name, so nothing is derived from the current one. The
    // same name is loaded again only if the sprite is not loaded.
    if (!suffix.empty() && suffix[0] == '|') {
        if (extra.empty()) return;
        if (extra != spriteFileName_ || !loaded_) loadSpriteTexture(extra, async);
        return;
    }
    if (spriteFileName_.empty()) return;
    const std::string name = FyxUtils::addFileSuffix(spriteFileName_, suffix, extra);
    // A changed name loads even a sprite that was still waiting with its placeholder: "ok.png"
    // with suffix "_disabled" and no extra loads "ok_disabled.png". An unchanged name does
    // nothing.
    if (name != spriteFileName_) loadSpriteTexture(name, async);
}

void FyxSprite::loadSpriteTextureRemoveSuffix(const std::string& suffix, bool async) {
    if (!suffix.empty() && suffix[0] == '|') {
        // A picture swapped in by "|" has an unrelated name, so the way back is the remembered
        // normal name and not a cut suffix.
        const std::string& normal = getNormalFileName();
        if (normal.empty()) return;
        if (normal != spriteFileName_ || !loaded_) loadSpriteTexture(normal, async);
        return;
    }
    if (spriteFileName_.empty()) return;
    const std::string name = FyxUtils::removeFileSuffix(spriteFileName_, suffix);
    if (name != spriteFileName_) loadSpriteTexture(name, async);
}

// --- FyxBase -----------------------------------------------------------------------------------

void FyxSprite::addTouchDelegate() { registerTouchDelegates(); }

engine::Size FyxSprite::getContentScaleSize() {
    const engine::Size s = getContentSize();
    // Only the sprite's own scale counts, not its parents'. A mirrored sprite gives a negative
    // side: width 100 at scale x -0.5 answers -50.
    return engine::Size(s.width * getScaleX(), s.height * getScaleY());
}

Rect FyxSprite::getContentRectInWorld() { return nodeToWorldTransform().apply(getContentRectNotTransform()); }

Rect FyxSprite::getContentRectNotTransform() {
    const engine::Size s = getContentSize();
    return Rect(0.f, 0.f, s.width, s.height);
}

void FyxSprite::setOpacity2(uint8_t opacity) {
    opacity2_ = opacity;
    // While unloaded the placeholder keeps its look; the value waits in opacity2_ for
    // initWithTexture.
    if (loaded_) setOpacity(opacity);
}

void FyxSprite::setColor2(engine::Color3B color) {
    color2_ = color;
    if (loaded_) setColor(color);
}

void FyxSprite::runActionFadeIn(float duration, float delay, bool showHidden, int, bool stopActions) {
    if (!loaded_) return;
    // Returns before stopActions is looked at, so a skipped sprite keeps its running actions.
    if (!isVisible() && !showHidden) return;
    if (stopActions) stopAllActions();
    // Fades from transparent (the engine's fade-in starts from the current opacity) and ends
    // on the stored opacity, which may be below 255.
    setOpacity(0);
    // Reads opacity2_ when the fade is over, not when it starts, so a setOpacity2(128) during the
    // fade still ends on 128.
    auto restore = engine::CallFunc::create(engine::Handler<void(engine::Node*)>([](engine::Node* n) {
        if (auto* s = dynamic_cast<FyxSprite*>(n)) s->setOpacity(s->opacity2_);
    }));
    if (delay > 0.f) {
        // Show comes after the delay, so a hidden sprite stays hidden while it waits.
        runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::Show::create(),
                                            engine::FadeIn::create(duration), restore}));
    } else {
        runAction(engine::Sequence::create({engine::Show::create(), engine::FadeIn::create(duration), restore}));
    }
}

void FyxSprite::runActionFadeOut(float duration, float delay, bool hide, int, bool stopActions) {
    // opacity2_ is not changed by the fade, so a later fade-in or picture load comes back to the
    // stored opacity.
    if (!loaded_ || !isVisible()) return;
    if (stopActions) stopAllActions();
    std::vector<engine::FiniteTimeAction*> steps;
    if (delay > 0.f) steps.push_back(engine::DelayTime::create(delay));
    steps.push_back(engine::FadeOut::create(duration));
    if (hide) steps.push_back(engine::Hide::create());
    runAction(engine::Sequence::create(steps));
}

void FyxSprite::runActionFadeTo(float duration, uint8_t opacity, float delay, bool stopActions) {
    if (!loaded_) return;
    if (stopActions) stopAllActions();
    // The target is not stored either: after a fade to 100 with opacity2_ at 255, the next picture
    // load shows 255 again.
    runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeTo::create(duration, opacity)}));
}

void FyxSprite::setEnabled(bool enabled, bool recursive) {
    // Passes false because the loop at the end does the recursion, after this sprite's own picture
    // has been swapped.
    FyxBase::setEnabled(enabled, false);
    if (!getDisabledSpriteSuffix().empty()) {
        if (enabled) loadSpriteTextureRemoveSuffix(getDisabledSpriteSuffix(), false);
        else loadSpriteTextureAddSuffix(getDisabledSpriteSuffix(), getDisabledSpriteName(), false);
    }
    if (recursive)
        for (FyxBase* child : frameworkChildren()) child->setEnabled(enabled, true);
}

FyxBase* FyxSprite::clone(bool copyAll, bool) {
    FyxSprite* copy = nullptr;
    // The copy is built by FyxSprite's own factories, so a subclass that wants its own type back
    // must override this method.
    if (fromFrameCache_) {
        copy = spriteFileName_.empty() ? createWithSpriteFrame() : createWithSpriteFrameName(spriteFileName_);
    } else if (spriteFileName_.empty()) {
        copy = create();
    } else if (!loaded_) {
        copy = spriteWithoutLoad(spriteFileName_);
    } else {
        copy = create(spriteFileName_);
    }
    copyProperties(this, copy, copyAll);
    // Shown and stored opacity are copied separately, as setOpacity2 would overwrite the shown
    // one. A source in mid-fade at 80 with 200 stored gives a copy that shows 80 and stores 200.
    copy->setOpacity(getOpacity());
    copy->opacity2_ = opacity2_;
    copy->setColor2(color2_);
    copy->setBlendFunc(getBlendFunc());
    return copy;
}

// --- engine::Node ------------------------------------------------------------------------------

void FyxSprite::onEnter() {
    Sprite::onEnter();
    enterRunningScene();
}

void FyxSprite::onExit() {
    // The reverse of onEnter: the framework part enters last and leaves first, inside the engine's
    // own enter and exit.
    exitRunningScene();
    Sprite::onExit();
}

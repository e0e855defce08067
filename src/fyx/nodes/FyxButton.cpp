/*
 * Adds a title label, a click response and an idle animation to a framework sprite. A click passes
 * through doEventClick, which may swallow it, or play the sound and start the bounce before the
 * base class gets it. The click bounce and the idle loop both drive the button's scale and are
 * told apart by their action tags. The click defaults are file-level state copied by the
 * constructor, so a later change leaves existing buttons as they are.
 */
#include "fyx/nodes/FyxButton.h"

#include "engine/actions/Actions.h"
#include "engine/labels/LabelTTF.h"
#include "fyx/utils/FyxUtils.h"

namespace {
int gClickEffectDefault = 0;
/// Copied into every button; owned here so no caller's temporary can dangle.
std::string& clickSoundDefault() {
    // Built on first use, so a button constructed during static initialisation still finds the
    // name ready.
    static std::string name = "button";
    return name;
}

/// The six scale steps of the click bounce.
engine::Sequence* bounce() {
    // The targets are absolute, so the bounce leaves the node at scale 1.0 whatever scale it
    // started from.
    return engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.1f, 1.0f),
                                     engine::ScaleTo::create(0.1f, 1.15f), engine::ScaleTo::create(0.1f, 1.0f),
                                     engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 1.0f)});
}
}  // namespace

FyxButton::FyxButton() : clickEffectType_(gClickEffectDefault), clickSoundName_(clickSoundDefault()) {}
FyxButton::~FyxButton() = default;

FyxButton* FyxButton::create() {
    auto* b = new FyxButton();
    b->initWithTexture(nullptr, engine::Rect(), false);
    b->autorelease();
    return b;
}

FyxButton* FyxButton::create(const std::string& fileName) {
    auto* b = new FyxButton();
    b->initWithFile(fileName);
    b->autorelease();
    return b;
}

void FyxButton::setClickEffectDefault(int clickEffectType) { gClickEffectDefault = clickEffectType; }
int FyxButton::getClickEffectDefault() { return gClickEffectDefault; }
void FyxButton::setClickButtonSoundName(const std::string& name) { clickSoundDefault() = name; }
const std::string& FyxButton::getClickButtonSoundName() { return clickSoundDefault(); }

// --- Title -------------------------------------------------------------------------------------

engine::LabelTTF* FyxButton::getTitleControl() {
    if (!title_) {
        title_ = engine::LabelTTF::create("", "Arial", 20.f);
        title_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    }
    if (title_->getParent() != this) {
        // Detached without cleanup, so actions running on the label survive the move back to this
        // button.
        if (title_->getParent()) title_->removeFromParent(false);
        addChild(title_.get());
    }
    // Recentred on each call, so any title setter also moves a label placed by hand back to the
    // middle: (100, 40) on a 200 by 80 button.
    const engine::Size s = getContentSize();
    title_->setPosition(engine::Vec2(s.width / 2.f, s.height / 2.f));
    return title_.get();
}

void FyxButton::setTitle(const std::string& text) {
    engine::LabelTTF* label = getTitleControl();
    label->setString(text);
    label->setVisible(true);
}

void FyxButton::setTitleFont(const std::string& fontName) { getTitleControl()->setFontName(fontName); }
void FyxButton::setTitleColor(engine::Color3B color) { getTitleControl()->setColor(color); }
void FyxButton::setTitleFontSize(float size) { getTitleControl()->setFontSize(size); }

bool FyxButton::initWithTexture(engine::Texture2D* texture, const engine::Rect& rect, bool rotated) {
    const bool ok = FyxSprite::initWithTexture(texture, rect, rotated);
    // The old centre came from the previous content size. Testing title_ directly avoids creating
    // a label on a button that has none.
    if (title_) {
        const engine::Size s = getContentSize();
        title_->setPosition(engine::Vec2(s.width / 2.f, s.height / 2.f));
    }
    return ok;
}

// --- Click -------------------------------------------------------------------------------------

void FyxButton::playEffectScale() {
    engine::Action* a = bounce();
    a->setTag(kBounceTag);
    runAction(a);
}

void FyxButton::doEventClick(engine::Node* node, engine::Touch* touch) {
    if (clickEffectType_ != 0) {
        // A click during the bounce is a second tap on a button already answering.
        if (getActionByTag(kBounceTag)) return;
        if (!clickSoundName_.empty()) FyxUtils::playEffect(clickSoundName_, false);
        if (clickEffectType_ == 1) playEffectScale();
    }
    // Comes last, so the sound and bounce have already begun when the handler acts.
    FyxSprite::doEventClick(node, touch);
}

void FyxButton::onEnter() {
    FyxSprite::onEnter();
    // Entering again (after leaving without cleanup) must not stack a second idle loop.
    stopActionByTag(kIdleTag);
    // Stays null for 0 or an unknown type; the stop above has still ended an earlier loop, so
    // switching the idle animation off takes effect here.
    engine::Action* idle = nullptr;
    if (idleAnimation_ == 1) {
        // Only the outer action gets kIdleTag and the inner bounce has no tag, so doEventClick
        // does not mistake an idle bounce for a click bounce. One round lasts 5 + 6 × 0.1 = 5.6 s.
        idle = engine::RepeatForever::create(engine::Sequence::create({engine::DelayTime::create(5.f), bounce()}));
    } else if (idleAnimation_ == 2) {
        idle = engine::RepeatForever::create(
            engine::Sequence::create({engine::ScaleTo::create(1.f, 0.8f), engine::ScaleTo::create(1.f, 1.0f)}));
    }
    if (idle) {
        idle->setTag(kIdleTag);
        runAction(idle);
    }
}

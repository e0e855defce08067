/*
 * Puts a captured picture on screen as a framed photo with a close button and a row of buttons.
 * Entering the scene records which buttons start hidden, so callers add and hide buttons before
 * that. The snapShow calls have FyxUtils take or load the picture, then pass its texture to show,
 * which sizes the frame, hangs the photo from it, places the buttons from both boxes and reveals
 * everything, directly or after a flash. setControlVisibleEnabled is the switch that showing,
 * flashing and hiding share. Clicks return through onButtonClick to one handler.
 */
#include "yol/snapshot/YolSnapshotLayer.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/textures/Texture2D.h"
#include "fyx/utils/FyxUtils.h"

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {
void logProblem(const char* function, const char* message) {
    engine::log(engine::LogLevel::Warning, "FyxUtils", "%s: %s", function, message);
}

// The user-data pointer holds a small integer, not an address. It stays 0 until onEnter records a
// state, and setControlVisibleEnabled treats 0 as visible, so a button added after the layer
// entered is shown.
intptr_t initialVisibility(const FyxSprite* button) { return reinterpret_cast<intptr_t>(button->getUserData2()); }
}  // namespace

YolSnapshotLayer::YolSnapshotLayer() = default;
YolSnapshotLayer::~YolSnapshotLayer() = default;

YolSnapshotLayer* YolSnapshotLayer::create() {
    auto* l = new YolSnapshotLayer();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool YolSnapshotLayer::init() {
    if (!FyxLayer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    const Size win = director->getWinSize();
    const Size visible = director->getVisibleSize();

    // A full-window target: while enabled it keeps every touch no button takes first.
    setClickAble(true);
    noClickMoveEffect();
    setSwallowsTouches(true);
    setNewTouchPriority(kTouchPriority);
    setExclusiveTouch(false);
    setCustomizeTouchRect(Rect(0.f, 0.f, win.width, win.height), false);

    setVisible(false);
    setEnabled(false, true);

    background_ = engine::Sprite::create(kBackgroundFile);
    addChild(background_.get());
    const Size bg = background_->getContentSize();
    // An empty frame size would make these divisions fail. A frame 600 wide in a visible width of
    // 720 gives scaleToWidth_ = 1.2.
    if (bg.width > 0.f && bg.height > 0.f) {
        scaleToWidth_ = visible.width / bg.width;
        scaleToHeight_ = visible.height / bg.height;
    } else {
        logProblem("YolSnapshotLayer", "the photo frame picture is missing; the frame keeps scale 1");
    }
    photo_ = engine::Sprite::create();
    addChild(photo_.get());
    return true;
}

// The recorded state decides what later shows reveal: a button hidden before this call stays
// hidden, while hiding one afterwards is undone by the next show.
void YolSnapshotLayer::onEnter() {
    FyxLayer::onEnter();
    std::vector<FyxSprite*> all = getButtons();
    if (closeButton_) all.push_back(closeButton_.get());
    for (FyxSprite* b : all) {
        // Recorded once only. On a second entry the buttons may be invisible merely because hide
        // put them away, and recording that would keep them hidden for good.
        if (initialVisibility(b) != 0) continue;
        const intptr_t v = b->isVisible() ? kButtonInitiallyVisible : kButtonInitiallyHidden;
        b->setUserData2(reinterpret_cast<void*>(v));
    }
}

// --- Buttons -------------------------------------------------------------------------------------

std::vector<FyxSprite*> YolSnapshotLayer::getButtons() const {
    std::vector<FyxSprite*> out;
    out.reserve(buttons_.size());
    for (const auto& b : buttons_) out.push_back(b.get());
    return out;
}

FyxSprite* YolSnapshotLayer::addButton(const std::string& file, int tag, float scale, float x, float y,
                                       const std::string& selectedSuffix, const std::string& selectedName,
                                       int touchPriority) {
    FyxSprite* button = FyxSprite::create(file);
    button->setTag(tag);
    button->setScale(scale);
    button->setSelectedSpriteSuffix(selectedSuffix, selectedName, false);
    button->setNewTouchPriority(touchPriority);
    button->setSwallowsTouches(true);
    button->setOnClick(this, &YolSnapshotLayer::onButtonClick);
    // A button with its own pressed picture needs no tint on top of it.
    if (!selectedSuffix.empty() && !selectedName.empty()) button->noClickMoveEffect();
    // Only touch is switched off here. The button's own visible flag is left alone, because
    // onEnter reads it as the caller's choice.
    button->setEnabled(false, true);
    if (tag == kCloseButtonTag) closeButton_ = button;
    else buttons_.emplace_back(button);
    // One non-zero coordinate is enough: (0, 50) is applied, (0, 0) leaves the position as it is.
    if (x != 0.f || y != 0.f) button->setPosition(Vec2(x, y));
    addChild2(button);
    return button;
}

void YolSnapshotLayer::onButtonClick(Node* node, engine::Touch*) {
    if (!node) return;
    engine::Ref<Node> keepSelf(this);  // the handler may remove the layer
    engine::Ref<Node> keepNode(node);
    // hide gets false because the handler is called just below; with true the close button would
    // be reported twice.
    if (node->getTag() == kCloseButtonTag) hide(false);
    if (buttonHandler_) buttonHandler_(node);
}

// --- Showing -------------------------------------------------------------------------------------

void YolSnapshotLayer::snapShow(Node* node, const Rect& rect, bool cameraEffect, bool fullResolution) {
    if (!FyxUtils::captureScreen(node, rect, fullResolution)) {
        logProblem("snapShow", "the screen could not be captured");
        return;
    }
    // The capture answers only success or failure; the picture itself is fetched as FyxUtils' last
    // screenshot.
    show(FyxUtils::getLastScreenShotTexture(), cameraEffect);
}

void YolSnapshotLayer::snapShow(Node* node, bool cameraEffect, bool fullResolution) {
    snapShow(node, Rect(), cameraEffect, fullResolution);
}

void YolSnapshotLayer::snapShow(const std::string& file, bool cameraEffect) {
    if (!FyxUtils::captureScreenFromFile(file)) {
        logProblem("snapShow", ("the picture cannot be read: " + file).c_str());
        return;
    }
    show(FyxUtils::getLastScreenShotTexture(), cameraEffect);
}

// The order matters: the frame is scaled and placed before its box is read, the photo is placed
// from that box, and the buttons need both boxes.
void YolSnapshotLayer::show(engine::Texture2D* texture, bool cameraEffect) {
    // The size test also protects the divisions by pw and ph below.
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) {
        logProblem("show", "no picture to show");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    const Size win = director->getWinSize();
    const Size visible = director->getVisibleSize();
    const float pw = static_cast<float>(texture->getPixelsWide());
    const float ph = static_cast<float>(texture->getPixelsHigh());
    const bool portrait = win.height > win.width;

    photo_->initWithTexture(texture);

    // The frame takes the photo's proportions: full width in portrait, full height in
    // landscape, a little tighter along the other axis.
    const Size bg = background_->getContentSize();
    // At least 1, so a missing frame picture does not cause a division by zero.
    const float bw = std::max(bg.width, 1.f);
    const float bh = std::max(bg.height, 1.f);
    float sx = scaleToWidth_;
    float sy = scaleToHeight_;
    // Example in portrait: a 600 x 800 frame with sx 1.2 is 720 wide; a 720 x 1280 photo asks for
    // a height of 1280, less 15 is 1265, so sy = 1265 / 800 = 1.58.
    if (portrait) sy = (bw * sx * ph / pw - 15.f) / bh;
    else sx = (bh * sy * pw / ph - 20.f) / bw;
    background_->setScale(sx, sy);
    background_->setPosition(Vec2(win.width / 2.f, win.height / 2.f));
    const Rect b = background_->getBoundingBox();

    // The photo hangs from near the frame's top, centred.
    const float ps = portrait ? visible.width / pw * 0.8f : visible.height / ph * 0.775f;
    // The photo takes 80% of the visible width in portrait, or 77.5% of the visible height in
    // landscape.
    photo_->setScale(ps);
    photo_->setAnchorPoint(Vec2(0.5f, 1.f));
    const float photoW = photo_->getContentSize().width * ps;
    const float photoH = photo_->getContentSize().height * ps;
    // In landscape 40% of the spare height goes above the photo, leaving 60% below for the
    // buttons: a 720 high frame and a 558 high photo give 162 spare and a gap of 64.8. In portrait
    // the gap is half the spare width, after taking off 16 frame points.
    const float gap = portrait ? (b.size.width - 16.f * sx - photoW) * 0.5f : (b.size.height - photoH) * 0.4f;
    photo_->setPosition(Vec2(win.width / 2.f, b.maxY() - gap));
    const Rect p = photo_->getBoundingBox();

    layoutButtons(b, p, portrait);

    // A frame larger than the visible area shrinks the whole layer to fit.
    if (b.size.width > visible.width) setScale(visible.width / b.size.width);
    else if (b.size.height > visible.height) setScale(visible.height / b.size.height);
    else setScale(1.f);

    // The layer must be visible before the flash starts, since the flash is its child and would
    // not be drawn otherwise.
    setVisible(true);
    if (cameraEffect) playCameraEffect();
    else setControlVisibleEnabled(true);
}

void YolSnapshotLayer::layoutButtons(const Rect& b, const Rect& p, bool portrait) {
    // The frame's scale turns offsets measured on the frame picture into layer points, so they
    // follow the stretched artwork.
    const float sx = background_->getScaleX();
    const float sy = background_->getScaleY();
    if (closeButton_) {
        if (portrait) {
            closeButton_->setAnchorPoint(Vec2(1.f, 1.f));
            closeButton_->setPosition(Vec2(b.maxX() - 5.f, b.maxY()));
        } else {
            closeButton_->setAnchorPoint(Vec2(0.5f, 0.5f));
            closeButton_->setPosition(Vec2(b.maxX() - 66.f * sx, b.maxY() - 42.f * sy));
        }
    }
    if (buttons_.empty()) return;

    // Halfway between the photo's bottom and a line 34 frame points above the frame's bottom.
    const float y = p.minY() - (p.minY() - (b.minY() + 34.f * sy)) * 0.5f;
    if (buttons_.size() == 1) {
        FyxSprite* only = buttons_.front().get();
        // The bounding box is used for widths because it includes the button's own scale.
        const float w = only->getBoundingBox().size.width;
        only->setPosition(Vec2(p.maxX() - w / 2.f - 20.f, y));
        return;
    }
    // Equal gaps across the photo's width, hidden buttons keeping their share.
    float total = 0.f;
    for (const auto& button : buttons_) total += button->getBoundingBox().size.width;
    // One more gap than buttons, so both ends get one too. A 600 wide photo with three 100 wide
    // buttons gives 300 / 4 = 75, and centres 125, 300 and 475 from the photo's left edge. Buttons
    // wider in total than the photo make the gap negative and overlap.
    const float g = (p.size.width - total) / static_cast<float>(buttons_.size() + 1);
    // This is the photo's left edge, as photo and frame share the same horizontal centre.
    float left = b.minX() + (b.size.width - p.size.width) * 0.5f;
    for (const auto& button : buttons_) {
        const float w = button->getBoundingBox().size.width;
        const float x = left + g + w / 2.f;
        button->setPosition(Vec2(x, y));
        left = x + w / 2.f;
    }
}

void YolSnapshotLayer::hide(bool notify) {
    // Keeps the layer alive to the end of this method, even if the handler removes it from its
    // parent.
    engine::Ref<Node> keep(this);
    setVisible(false);
    // A flash still running would bring the controls back after the layer was put away.
    if (flash_) {
        flash_->stopAllActions();
        flash_->setVisible(false);
    }
    setControlVisibleEnabled(false);
    // Reports a close made from code the way a click would, with the close button as the node.
    if (notify && closeButton_ && buttonHandler_) buttonHandler_(closeButton_.get());
}

void YolSnapshotLayer::setControlVisibleEnabled(bool enabled) {
    setEnabled(enabled, true);
    if (closeButton_) {
        closeButton_->setEnabled(enabled, true);
        closeButton_->setVisible(enabled);
    }
    for (const auto& button : buttons_) {
        button->setEnabled(enabled, true);
        // Buttons recorded as hidden stay invisible but are still enabled or disabled with the
        // rest.
        button->setVisible(enabled && initialVisibility(button.get()) != kButtonInitiallyHidden);
    }
    background_->setVisible(enabled);
    photo_->setVisible(enabled);
}

void YolSnapshotLayer::playCameraEffect() {
    // Made on the first flash and reused, so its position reflects where the layer stood at that
    // time.
    if (!flash_) {
        const Size win = engine::Director::getInstance()->getWinSize();
        flash_ = engine::Sprite::create(kFlashFile);
        flash_->setPosition(Vec2(win.width / 2.f, win.height / 2.f - getPositionY()));
        flash_->setScale(kFlashScale);
        addChild(flash_.get(), kFlashZOrder);
    }
    // Has to come before the layer is enabled again, because it also disables the layer itself.
    setControlVisibleEnabled(false);
    // The buttons are off during the flash, but the layer itself keeps swallowing touches so
    // nothing underneath is pressed through the flash.
    FyxLayer::setEnabled(true, false);

    // Drops a sequence still running, whose final callback would otherwise bring the controls back
    // in the middle of the new flash. Visibility and opacity are then restored, since a finished
    // run leaves the sprite hidden and fully faded.
    flash_->stopAllActions();
    flash_->setVisible(true);
    flash_->setOpacity(255);
    // The steps run one after another: faded out at 0.25 s, hidden at once, then a 0.3 s pause, so
    // the callback comes at 0.55 s.
    flash_->runAction(engine::Sequence::create({engine::FadeOut::create(kFlashFadeDuration), engine::Hide::create(),
                                                engine::DelayTime::create(kFlashPauseDuration),
                                                engine::CallFunc::create(this, &YolSnapshotLayer::onCameraEffectEnded)}));
}

void YolSnapshotLayer::onCameraEffectEnded() { setControlVisibleEnabled(true); }

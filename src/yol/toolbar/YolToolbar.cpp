/*
 * Builds a layer of buttons and brings every press, whether from a menu item, a framework sprite
 * or the back key, to the virtual onMenuClick, so a subclass can step in at one place. Items are
 * looked up by tag when needed instead of being kept in fields. The mute switch lives in FyxUtils,
 * and the music button's picture is worked out from it again on entering the scene, after a press
 * of the switch and when its files change. Adding menu items needs the menu that initWithHandler
 * makes.
 */
#include "yol/toolbar/YolToolbar.h"

#include "engine/base/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/utils/FyxUtils.h"

using engine::Node;
using engine::Vec2;

// The flag, not a zero time, marks that no press has come yet, so the first is accepted even if
// the clock reads under a second.
bool YolToolbar::hasLastMenuKeyTime_ = false;
int64_t YolToolbar::lastMenuKeyTime_ = 0;

YolToolbar::YolToolbar() = default;
YolToolbar::~YolToolbar() = default;

YolToolbar* YolToolbar::create(const FyxNodeHandler& handler) {
    auto* t = new YolToolbar();
    if (!t->initWithHandler(handler)) {
        // Not yet autoreleased, so a failed set-up is deleted here directly.
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool YolToolbar::initWithHandler(const FyxNodeHandler& handler) {
    if (!FyxLayer::init()) return false;
    handler_ = handler;
    setKeypadEnabled(true);
    menu_ = engine::Menu::create();
    menu_->setPosition(Vec2(0.f, 0.f));
    // The tree owns the menu from here on; menu_ only points at it.
    addChild(menu_, 1, kMenuTag);
    return true;
}

void YolToolbar::onEnter() {
    FyxLayer::onEnter();
    // The mute switch may have changed while the toolbar was out of the scene.
    musicButtonStatus();
}

// --- Presses -------------------------------------------------------------------------------------

void YolToolbar::onMenuClick(Node* item) {
    if (!item) return;
    engine::Ref<Node> keep(item);  // the owner may remove the item it was handed
    // Switched before the handler runs, so the owner reads the new mute state.
    if (item->getTag() == kMusicButtonTag) resetMusicButtonStatus();
    if (handler_) handler_(item);
}

void YolToolbar::onMenuItemPressed(engine::MenuItem* item) { onMenuClick(item); }

void YolToolbar::onSpriteItemClick(Node* node, engine::Touch*) { onMenuClick(node); }

// --- Items ---------------------------------------------------------------------------------------

engine::MenuItemSprite* YolToolbar::createMenuItem(const std::string& normalImage, const std::string& selectedImage,
                                                   float x, float y, int tag, float scale,
                                                   const std::string& disabledImage,
                                                   const engine::MenuItem::Callback& callback) {
    engine::Sprite* normal = engine::Sprite::create(normalImage);
    engine::Sprite* selected = selectedImage.empty() ? nullptr : engine::Sprite::create(selectedImage);
    engine::Sprite* disabled = disabledImage.empty() ? nullptr : engine::Sprite::create(disabledImage);
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(normal, selected, disabled, callback);
    item->setScale(scale);
    item->setTag(tag);
    item->setPosition(Vec2(x, y));
    return item;
}

engine::MenuItemSprite* YolToolbar::addMenuItem(const std::string& normalImage, const std::string& selectedImage,
                                                float x, float y, int tag, float scale,
                                                const std::string& disabledImage, int z) {
    engine::MenuItemSprite* item =
        createMenuItem(normalImage, selectedImage, x, y, tag, scale, disabledImage,
                       engine::MenuItem::Callback(this, &YolToolbar::onMenuItemPressed));
    menu_->addChild(item, z, tag);
    return item;
}

FyxSprite* YolToolbar::addSpriteMenuItem(const std::string& file, float x, float y, int tag, float scale,
                                         const std::string& selectedSuffix, const std::string& selectedName, int z,
                                         int touchPriority) {
    FyxSprite* sprite = FyxSprite::create(file);
    sprite->setPosition(Vec2(x, y));
    sprite->setScale(scale);
    sprite->setTag(tag);
    sprite->setSelectedSpriteSuffix(selectedSuffix, selectedName, false);
    sprite->setSwallowsTouches(true);
    sprite->setNewTouchPriority(touchPriority);
    sprite->setOnClick(this, &YolToolbar::onSpriteItemClick);
    addChild2(sprite, z, tag);
    return sprite;
}

Node* YolToolbar::getItemByTag(int tag) const {
    // When a menu item and a sprite item share a tag, the menu item wins.
    if (menu_)
        if (Node* item = menu_->getChildByTag(tag)) return item;
    return getChildByTag(tag);
}

// --- Music switch --------------------------------------------------------------------------------

void YolToolbar::setMusicButtonFile(const std::string& onFile, const std::string& offFile) {
    musicOnFile_ = onFile;
    musicOffFile_ = offFile;
    musicButtonStatus();
}

std::string YolToolbar::currentMusicButtonFile() const {
    // Each state falls back on its own: with only an off file set, muted shows that file and
    // unmuted the default on picture.
    if (FyxUtils::getIsBGMusicMute()) return musicOffFile_.empty() ? kDefaultMusicOffFile : musicOffFile_;
    return musicOnFile_.empty() ? kDefaultMusicOnFile : musicOnFile_;
}

void YolToolbar::musicButtonStatus() {
    Node* item = getItemByTag(kMusicButtonTag);
    if (!item) return;
    const std::string file = currentMusicButtonFile();
    if (auto* sprite = dynamic_cast<FyxSprite*>(item)) {
        sprite->loadSpriteTexture(file, false);
    } else if (auto* menuItem = dynamic_cast<engine::MenuItemSprite*>(item)) {
        // Replaces the normal picture alone; a selected or disabled one given at creation is not
        // touched here.
        menuItem->setNormalImage(engine::Sprite::create(file));
    } else {
        engine::log(engine::LogLevel::Warning, "FyxUtils", "%s: %s", "musicButtonStatus",
                    "item 3102 is neither a framework sprite nor an image menu item");
    }
}

void YolToolbar::resetMusicButtonStatus() {
    // The music switch alone decides: with music on and effects muted, a press mutes both, and the
    // next one turns both on.
    const bool mute = !FyxUtils::getIsBGMusicMute();
    FyxUtils::setIsBGMusicMute(mute);
    FyxUtils::setIsEffectMute(mute);
    musicButtonStatus();
}

// --- Keys ----------------------------------------------------------------------------------------

void YolToolbar::keyBackClicked() {
    // Goes straight to the press handling with no touch involved, so an invisible item works too.
    if (Node* item = getItemByTag(kBackButtonTag)) onMenuClick(item);
}

void YolToolbar::keyMenuClicked() {
    engine::log(engine::LogLevel::Debug, "FyxUtils", "%s: %s", "keyMenuClicked", "android on menu button click.");
    const int64_t now = FyxUtils::millisecond();
    // After a press accepted at 5000 ms, one at 5999 is dropped (gap 999) and one at 6000 is sent.
    // A dropped press leaves the stored time alone, so steady tapping can't hold requests off for
    // good.
    if (hasLastMenuKeyTime_ && now - lastMenuKeyTime_ <= kMenuKeyGapMs) return;
    hasLastMenuKeyTime_ = true;
    lastMenuKeyTime_ = now;
    FyxUtils::callaction_void(kMenuKeyRequest, "");
}

void YolToolbar::resetLastMenuKeyTime() {
    hasLastMenuKeyTime_ = false;
    lastMenuKeyTime_ = 0;
}

/*
 * Tracks a single touch over the menu's items, from the highlight on touch down to the activation
 * on lift. onTouchBegan claims the touch only when it lands on a usable item; the later handlers
 * do nothing unless tracking_ is set. The selected item is held weakly and its parent checked
 * before use, since it may be destroyed or removed in mid-touch.
 */
#include "engine/nodes/Menu.h"

#include "engine/nodes/MenuItem.h"
#include "engine/touch/Touch.h"

namespace engine {

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithPriority(kDefaultPriority, items); }

Menu* Menu::createWithPriority(int priority, std::initializer_list<MenuItem*> items) {
    auto* m = new Menu();
    m->setTouchPriority(priority);
    for (MenuItem* i : items)
        if (i) m->addChild(i);
    m->autorelease();
    return m;
}

Menu::Menu() {
    setTouchPriority(kDefaultPriority);
    setTouchEnabled(true);
}

MenuItem* Menu::itemForTouch(Vec2 world) const {
    const Vec2 local = convertToNodeSpace(world);
    const auto& kids = getChildren();
    // Children are sorted in drawing order, so walking backwards meets the topmost first. rect()
    // is in the parent's space, which is why one conversion to the menu's space serves all items.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // While one finger is tracked, a second one is refused.
    if (tracking_ || !enabled_ || !isVisibleInTree()) return false;
    MenuItem* item = itemForTouch(touch->getLocation());
    if (!item) return false;
    selected_ = item;
    tracking_ = true;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_) return;
    MenuItem* now = itemForTouch(touch->getLocation());
    MenuItem* old = selected_.get();
    if (now == old) return;
    if (old && old->getParent() == this) old->unselected();
    // This may be null when the finger slides off the items; tracking goes on, so sliding back
    // highlights again.
    selected_ = now;
    if (now) now->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracking_) return;
    // The state is cleared before activate(), because its callback may change or remove this
    // menu's items.
    tracking_ = false;
    MenuItem* item = selected_.get();
    selected_ = nullptr;
    if (item && item->getParent() == this) {
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch* touch) {
    if (!tracking_) return;
    tracking_ = false;
    MenuItem* item = selected_.get();
    if (item && item->getParent() == this) item->unselected();
    selected_ = nullptr;
}

void Menu::onExit() {
    tracking_ = false;
    selected_ = nullptr;
    Layer::onExit();
}

}  // namespace engine

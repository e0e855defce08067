/*
 * Shows a menu item through up to three child nodes, of which at most one is visible. Each change
 * of image or of the selected or enabled state ends in updateImagesVisibility, which works out the
 * choice afresh from the current state.
 */
#include "engine/nodes/MenuItemSprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& cb) {
    auto* m = new MenuItemSprite();
    m->setNormalImage(normal);
    m->setSelectedImage(selected);
    m->setDisabledImage(disabled);
    m->setCallback(cb);
    m->autorelease();
    return m;
}

void MenuItemSprite::replaceImage(Ref<Node>& slot, Node* image, int z) {
    if (slot.get() == image) return;
    // The old image must be removed while slot still points to it.
    if (slot) removeChild(slot.get(), true);
    slot = image;
    if (image) {
        // With the anchor and position at zero, the image's bottom-left corner sits on the item's
        // own.
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        addChild(image, z);
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, 0);
    // The touch area follows the normal image alone; a null image leaves the former size in place.
    if (image) setContentSize(image->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image, 0);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, 0);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool e) {
    MenuItem::setEnabled(e);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = normal_.get();
    // Disabled wins over selected: an item disabled under a finger shows its disabled image, or
    // the normal one if it has none.
    if (!isEnabled() && disabled_) shown = disabled_.get();
    else if (isEnabled() && isSelected() && selectedImage_) shown = selectedImage_.get();
    for (Node* n : {normal_.get(), selectedImage_.get(), disabled_.get()})
        if (n) n->setVisible(n == shown);
}

}  // namespace engine

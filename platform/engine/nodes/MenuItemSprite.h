#pragma once
/// @file MenuItemSprite.h
/// A menu item shown by one of three nodes: normal, selected and disabled (each may be null;
/// a missing selected or disabled image shows the normal one).

#include "engine/base/Ref.h"
#include "engine/nodes/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
public:
    /// An autoreleased item; the images become its children.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const Callback& cb);

    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selectedImage_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }
    /// Replaces the normal image; the item's content size becomes the new image's size.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool e) override;

private:
    void replaceImage(Ref<Node>& slot, Node* image, int z);
    void updateImagesVisibility();
    Ref<Node> normal_, selectedImage_, disabled_;
};

}  // namespace engine

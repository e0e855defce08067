#pragma once
/// @file Menu.h
/// A layer of MenuItem children that takes one touch at a time: the topmost enabled, visible
/// item under the finger is highlighted, follows the finger as it moves, and is activated when
/// the finger lifts on it. Touch priority defaults to -128, swallowing.

#include "engine/base/WeakRef.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/MenuItem.h"

namespace engine {

class Menu : public Layer {
public:
    static constexpr int kDefaultPriority = -128;

    /// An autoreleased menu holding items (null entries are skipped).
    static Menu* create(std::initializer_list<MenuItem*> items = {});
    /// The same with a touch priority.
    static Menu* createWithPriority(int priority, std::initializer_list<MenuItem*> items = {});
    Menu();

    /// Adds an item (any other kind of child is drawn but never touched).
    void addItem(MenuItem* item) { addChild(item); }
    /// Whether the menu takes touches at all.
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    /// The item currently under a finger, or null.
    MenuItem* getSelectedItem() const { return selected_.get(); }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

    /// The topmost enabled, visible item containing the world point, or null.
    MenuItem* itemForTouch(Vec2 world) const;

private:
    WeakRef<MenuItem> selected_;  // the item under the finger; null if it died
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace engine

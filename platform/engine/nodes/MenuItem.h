#pragma once
/// @file MenuItem.h
/// A pressable item inside a Menu: it is highlighted while a finger is on it and activated when
/// the finger lifts on it.

#include "engine/base/Handler.h"
#include "engine/nodes/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = Handler<void(MenuItem*)>;

    /// An autoreleased item calling cb when activated.
    static MenuItem* create(const Callback& cb);
    MenuItem() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

    void setCallback(const Callback& cb) { callback_ = cb; }
    /// Runs the call-back if the item is enabled.
    virtual void activate();
    /// The finger came onto the item.
    virtual void selected() { selected_ = true; }
    /// The finger left or lifted.
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    /// The area that takes touches, in the parent's space.
    virtual Rect rect() const { return getBoundingBox(); }

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine

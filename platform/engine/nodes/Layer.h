#pragma once
/// @file Layer.h
/// A full-canvas node that can take touches and the back/menu keys.
///
/// Touch: `setTouchEnabled(true)` registers the layer with the touch dispatcher while it is in
/// the running scene: one touch at a time (`TouchMode::OneByOne`, the default, with the layer's
/// priority and swallow flag) or all at once (`TouchMode::AllAtOnce`). Override the
/// `onTouch…` methods. `setKeypadEnabled(true)` delivers the back and menu keys to
/// `keyBackClicked` and `keyMenuClicked` while running.

#include "engine/nodes/Node.h"
#include "engine/touch/KeypadDelegate.h"
#include "engine/touch/TouchDelegate.h"

namespace engine {

class Layer : public Node, public TargetedTouchDelegate, public StandardTouchDelegate, public KeypadDelegate {
public:
    enum class TouchMode { OneByOne, AllAtOnce };

    /// An autoreleased layer sized to the design canvas.
    static Layer* create();
    Layer();
    ~Layer() override;

    /// Registers or unregisters the layer's touch handler (now if running, else on enter).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    /// The one-touch priority (smaller is asked first; default 0). Changes a live registration.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    /// Whether a claimed touch is kept from later handlers (default true).
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallows_; }

    /// Registers the layer for the back and menu keys while running.
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    bool onTouchBegan(Touch* touch) override { return false; }

    void onEnter() override;
    void onExit() override;

protected:
    /// Registers with the dispatcher; override to register differently.
    virtual void registerWithTouchDispatcher();
    void unregisterFromTouchDispatcher();

private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    bool swallows_ = true;
    TouchMode touchMode_ = TouchMode::OneByOne;
    int touchPriority_ = 0;
};

}  // namespace engine

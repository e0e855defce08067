#pragma once
/// @file KeypadDelegate.h
/// Receives the device's back and menu keys (Esc / Backspace and the menu key on the desktop).

namespace engine {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

}  // namespace engine

#pragma once
/// @file KeypadDelegate.h
/// Receives the device's back and menu keys (Esc / Backspace and the menu key on the desktop).

namespace engine {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    /// The back key was pressed (Android back; Esc or Backspace on the desktop).
    virtual void keyBackClicked() {}
    /// The menu key was pressed.
    virtual void keyMenuClicked() {}
};

}  // namespace engine

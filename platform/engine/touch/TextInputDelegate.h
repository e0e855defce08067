#pragma once
/// @file TextInputDelegate.h
/// A text field that takes typed text from the keyboard (the host's text input).

#include <cstddef>

#include "engine/math/Rect.h"

namespace engine {

class TextInputDelegate {
public:
    virtual ~TextInputDelegate() = default;
    /// Asked before attaching; answer false to refuse the keyboard.
    virtual bool canAttachWithIME() { return true; }
    /// Now attached: typed text comes here.
    virtual void didAttachWithIME() {}
    /// Asked before detaching (another field attaching, or an explicit detach); false refuses.
    virtual bool canDetachWithIME() { return true; }
    /// No longer attached.
    virtual void didDetachWithIME() {}
    /// UTF-8 text typed (may be several characters, or "\n" for Enter).
    virtual void insertText(const char* text, size_t length) {}
    /// One character deleted before the cursor.
    virtual void deleteBackward() {}
    /// The keyboard events; `rect` is the keyboard's area in design points where known.
    virtual void keyboardWillShow(const Rect& rect) {}
    virtual void keyboardDidShow(const Rect& rect) {}
    virtual void keyboardWillHide(const Rect& rect) {}
    virtual void keyboardDidHide(const Rect& rect) {}
};

}  // namespace engine

#pragma once
/// @file TextFieldTTF.h
/// A one-field text entry: a TTF label that takes typed text from the keyboard through the
/// director's TextInputDispatcher.
///
/// Text and placeholder: `getString` is the typed text only. While it is empty the label shows
/// the placeholder instead, tinted with the placeholder colour; once there is text it shows the
/// text in the node colour (`setColor`, as any label). getColor answers the text colour either
/// way. There is no secure (masked) entry.
///
/// Keyboard: the field registers with the dispatcher when it enters the running scene and
/// unregisters (detaching if attached) when it leaves. `attachWithIME` asks for the keyboard
/// (only a field in the running scene can have it); `detachWithIME` gives it back.
///
/// Typing, and the hooks a subclass overrides to shape it:
/// - Typed text is handled up to each "\n": the text before it is offered to
///   `onTextFieldInsertText`, and if accepted appended through `setString`; the "\n" (Enter)
///   asks `onTextFieldReturn`, which by default answers true and the field detaches. Text after
///   an Enter that detached goes nowhere.
/// - A deletion removes the last whole UTF-8 character, if `onTextFieldDeleteBackward` accepts.
/// - Both changes go through the virtual `setString`, so a subclass overriding it can refuse any
///   change, typed or set by the game.
/// - Attaching and detaching ask `onTextFieldAttachWithIME` / `onTextFieldDetachWithIME`.
/// - Keyboard show and hide events reach `onKeyboardWillShow` and the rest, for every field in
///   the scene, attached or not.
/// Game thread only.

#include <string>

#include "engine/labels/LabelTTF.h"
#include "engine/touch/TextInputDelegate.h"

namespace engine {

class TextFieldTTF : public LabelTTF, public TextInputDelegate {
public:
    /// The colour the placeholder is shown in unless set.
    static constexpr Color3B kDefaultPlaceholderColor{160, 160, 160};

    /// An autoreleased field showing placeholder in fontName at fontSize points.
    static TextFieldTTF* create(const std::string& placeholder, const std::string& fontName, float fontSize);
    /// The same laid out in a box of dimensions (points) with the given alignments.
    static TextFieldTTF* create(const std::string& placeholder, Size dimensions, TextHAlignment hAlign,
                                TextVAlignment vAlign, const std::string& fontName, float fontSize);
    /// An empty field; call initWithPlaceholder before use (the factories do).
    TextFieldTTF();
    /// Unregisters from the dispatcher if still registered.
    ~TextFieldTTF() override;

    /// Sets the placeholder and the label settings, with nothing typed. Answers true.
    bool initWithPlaceholder(const std::string& placeholder, Size dimensions, TextHAlignment hAlign,
                             TextVAlignment vAlign, const std::string& fontName, float fontSize);

    // --- Text ------------------------------------------------------------------------------
    /// Replaces the typed text (typing and deleting come through here too); override to check
    /// or refuse changes.
    void setString(const std::string& text) override;
    /// Characters typed (UTF-8 code points; a malformed byte counts as one).
    size_t getCharCount() const;

    /// The text shown while nothing is typed.
    void setPlaceholder(const std::string& placeholder);
    /// The placeholder as set.
    const std::string& getPlaceholder() const { return placeholder_; }
    /// The tint the placeholder is drawn with (no re-render).
    void setPlaceholderColor(Color3B c) { placeholderColor_ = c; }
    /// The placeholder tint (kDefaultPlaceholderColor unless set).
    Color3B getPlaceholderColor() const { return placeholderColor_; }
    /// True while the placeholder is what is shown.
    bool isShowingPlaceholder() const { return getString().empty(); }

    // --- Keyboard --------------------------------------------------------------------------
    /// Asks for the keyboard. Answers whether the field is attached now.
    bool attachWithIME();
    /// Gives the keyboard back. Answers whether the field was detached.
    bool detachWithIME();
    /// True while typed text comes to this field.
    bool isAttachedWithIME() const { return attached_; }

    // --- Node ------------------------------------------------------------------------------
    /// Registers with the text-input dispatcher.
    void onEnter() override;
    /// Unregisters (detaching first if attached).
    void onExit() override;
    /// As a label, tinted with the placeholder colour while the placeholder shows.
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

    // --- TextInputDelegate (the dispatcher calls these; they route to the hooks below) ------
    bool canAttachWithIME() override;
    void didAttachWithIME() override;
    bool canDetachWithIME() override;
    void didDetachWithIME() override;
    void insertText(const char* text, size_t length) override;
    void deleteBackward() override;
    void keyboardWillShow(const Rect& rect) override;
    void keyboardDidShow(const Rect& rect) override;
    void keyboardWillHide(const Rect& rect) override;
    void keyboardDidHide(const Rect& rect) override;

protected:
    /// Text about to be appended (never holds "\n"); answer false to refuse it.
    virtual bool onTextFieldInsertText(const char* text, size_t length) { return true; }
    /// Enter was typed; answer true (the default) to detach from the keyboard.
    virtual bool onTextFieldReturn() { return true; }
    /// The last character (its bytes) is about to be deleted; answer false to keep it.
    virtual bool onTextFieldDeleteBackward(const char* deleted, size_t length) { return true; }
    /// Asked before attaching and detaching; answer false to refuse.
    virtual bool onTextFieldAttachWithIME() { return true; }
    virtual bool onTextFieldDetachWithIME() { return true; }
    /// Keyboard events, rect in design points where known.
    virtual void onKeyboardWillShow(const Rect& rect) {}
    virtual void onKeyboardDidShow(const Rect& rect) {}
    virtual void onKeyboardWillHide(const Rect& rect) {}
    virtual void onKeyboardDidHide(const Rect& rect) {}

    const std::string& displayedString() const override;

private:
    void insertSegment(const char* text, size_t length);

    std::string placeholder_;
    Color3B placeholderColor_ = kDefaultPlaceholderColor;
    bool attached_ = false;
    bool registered_ = false;
};

}  // namespace engine

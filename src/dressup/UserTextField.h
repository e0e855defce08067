#pragma once
/// @file UserTextField.h
/// The text field the player types the pet's name into: a keyboard text field that keeps a name
/// short and shows a blinking cursor after it.
///
///     UserTextField* field = UserTextField::textFieldWithPlaceHolder("", "Thonburi", 35);
///     field->attachWithIME();      // the keyboard types into it
///     field->beginBlick();         // the cursor blinks once a second
///
/// Length: the typed text holds at most 10 bytes of UTF-8 (ten plain letters, fewer letters of
/// other scripts). A change that would make it longer, typed or set by the game, is refused and
/// the text stays as it was.
///
/// What is drawn: the typed text followed by the cursor "|" (or, every other second while
/// blinking, a space in its place); the placeholder while nothing is typed. getInputString()
/// and getString() answer the typed text alone, never the cursor.
///
/// Ownership: the factory answers an autoreleased node. Game thread only.

#include <cstddef>
#include <string>

#include "engine/labels/TextFieldTTF.h"

class UserTextField : public engine::TextFieldTTF {
public:
    /// The most bytes a name holds.
    static constexpr size_t kMaxBytes = 10;
    /// Seconds between two blinks of the cursor.
    static constexpr float kBlinkInterval = 1.f;

    /// An autoreleased, empty field in fontName at fontSize points, showing placeholder while
    /// nothing is typed (an empty placeholder shows nothing).
    static UserTextField* textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                   float fontSize);

    /// Takes text as the typed text unless it is longer than kMaxBytes (then nothing changes).
    void setString(const std::string& text) override;
    /// A copy of the typed text.
    std::string getInputString() const { return getString(); }
    /// The characters typed: the bytes that do not continue a UTF-8 sequence.
    size_t getInputCharCount() const { return charCount_; }
    /// The text drawn now (text and cursor, or the placeholder).
    const std::string& getShownString() const { return displayedString(); }

    /// Blinks the cursor every second from now on; endBlick() stops it.
    void beginBlick();
    void endBlick();
    /// One blink: with text typed, the cursor shows when it was hidden and the other way round.
    void blick(float dt);
    /// True when the next blink shows the cursor.
    bool getCursorFlag() const { return cursor_; }

    /// Clears the cursor flag, then enters as a text field.
    void onEnter() override;

protected:
    const std::string& displayedString() const override;

private:
    /// Text and cursor (or space) as drawn; "" while nothing is typed.
    std::string shown_;
    size_t charCount_ = 0;
    bool cursor_ = false;
};

/*
 * Keeps the typed text in the base text field and a separate drawn copy with the cursor added, so
 * the cursor never becomes part of the name. Setting the text rebuilds that copy, and each
 * scheduled blink rebuilds it with a bar or a space at the end.
 */
#include "dressup/UserTextField.h"

#include "engine/base/Handler.h"

UserTextField* UserTextField::textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                       float fontSize) {
    auto* field = new UserTextField();
    field->initWithPlaceholder(placeholder, engine::Size(), engine::TextHAlignment::Left, engine::TextVAlignment::Top,
                               fontName, fontSize);
    field->autorelease();
    return field;
}

void UserTextField::setString(const std::string& text) {
    if (text.size() > kMaxBytes) return;
    shown_ = text.empty() ? std::string() : text + "|";
    charCount_ = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "é" is C3 A9 and counts
    // once.
    for (unsigned char c : text) charCount_ += (c & 0xC0) != 0x80;
    engine::TextFieldTTF::setString(text);
    // The text may be the same while the cursor changed: draw what is shown now.
    updateTexture();
}

const std::string& UserTextField::displayedString() const { return getString().empty() ? getPlaceholder() : shown_; }

void UserTextField::beginBlick() {
    schedule(engine::Handler<void(float)>(this, &UserTextField::blick), kBlinkInterval);
}

void UserTextField::endBlick() { unschedule(engine::Handler<void(float)>(this, &UserTextField::blick)); }

void UserTextField::blick(float) {
    if (getString().empty()) return;
    // Draws from the flag, then flips it: after onEnter() the first blink draws the space.
    shown_ = getString() + (cursor_ ? "|" : " ");
    cursor_ = !cursor_;
    updateTexture();
}

void UserTextField::onEnter() {
    cursor_ = false;
    engine::TextFieldTTF::onEnter();
}

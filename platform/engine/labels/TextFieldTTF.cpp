/*
 * Turns keyboard callbacks into edits of a label's string. Entering the scene registers the field
 * with the dispatcher, which then delivers typing and deletions; each edit first asks a hook and
 * then passes the complete new string to the virtual setString. The drawn text comes from
 * displayedString, so an empty string brings the placeholder back without being stored as text.
 * Two flags follow the dispatcher: registered_ decides who must unregister, attached_ reports
 * keyboard ownership.
 */
#include "engine/labels/TextFieldTTF.h"

#include <string_view>

#include "engine/director/Director.h"
#include "engine/labels/Utf8.h"
#include "engine/render/Renderer.h"
#include "engine/touch/TextInputDispatcher.h"

namespace engine {

namespace {

// Answers null once the director is gone, so each caller tests the result; a field that outlives
// the director skips the dispatcher.
TextInputDispatcher* dispatcher() {
    Director* d = Director::getInstanceIfAlive();
    return d ? d->getTextInputDispatcher() : nullptr;
}

}  // namespace

TextFieldTTF* TextFieldTTF::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    return create(placeholder, Size(), TextHAlignment::Left, TextVAlignment::Top, fontName, fontSize);
}

TextFieldTTF* TextFieldTTF::create(const std::string& placeholder, Size dimensions, TextHAlignment hAlign,
                                   TextVAlignment vAlign, const std::string& fontName, float fontSize) {
    auto* f = new TextFieldTTF();
    f->initWithPlaceholder(placeholder, dimensions, hAlign, vAlign, fontName, fontSize);
    f->autorelease();
    return f;
}

TextFieldTTF::TextFieldTTF() = default;

TextFieldTTF::~TextFieldTTF() {
    // Normally onExit has unregistered; a field destroyed while still registered (its scene torn
    // down without exiting) must not leave the dispatcher pointing at it.
    if (registered_)
        if (TextInputDispatcher* d = dispatcher()) d->removeDelegate(this);
}

bool TextFieldTTF::initWithPlaceholder(const std::string& placeholder, Size dimensions, TextHAlignment hAlign,
                                       TextVAlignment vAlign, const std::string& fontName, float fontSize) {
    // Stored before initWithString because that call renders, and with an empty string
    // displayedString answers placeholder_.
    placeholder_ = placeholder;
    return initWithString("", fontName, fontSize, dimensions, hAlign, vAlign);
}

void TextFieldTTF::setString(const std::string& text) { LabelTTF::setString(text); }

size_t TextFieldTTF::getCharCount() const { return Utf8::count(getString()); }

void TextFieldTTF::setPlaceholder(const std::string& placeholder) {
    placeholder_ = placeholder;
    // While typed text is showing, the drawn string has not changed, so this keeps the current
    // texture.
    updateTexture();
}

const std::string& TextFieldTTF::displayedString() const {
    return getString().empty() ? placeholder_ : getString();
}

bool TextFieldTTF::attachWithIME() {
    TextInputDispatcher* d = dispatcher();
    // attached_ is not touched here; it changes in didAttachWithIME, which the dispatcher calls.
    return d && d->attach(this);
}

bool TextFieldTTF::detachWithIME() {
    TextInputDispatcher* d = dispatcher();
    return d && d->detach(this);
}

void TextFieldTTF::onEnter() {
    LabelTTF::onEnter();
    if (TextInputDispatcher* d = dispatcher()) {
        d->addDelegate(this);
        // Set only after a real addDelegate, so onExit and the destructor remove just what was
        // added.
        registered_ = true;
    }
}

void TextFieldTTF::onExit() {
    if (registered_) {
        if (TextInputDispatcher* d = dispatcher()) d->removeDelegate(this);
        registered_ = false;
    }
    // Cleared here as well, since no didDetachWithIME can arrive when the dispatcher is already
    // gone.
    attached_ = false;
    LabelTTF::onExit();
}

void TextFieldTTF::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!isShowingPlaceholder()) {
        LabelTTF::draw(renderer, nodeToWorld);
        return;
    }
    // An empty placeholder has no texture, so nothing is drawn.
    if (!renderer || !getTexture()) return;
    // The sprite's quad, re-tinted: the node colour stays the text colour the game set.
    V3F_C4B_T2F_Quad q = getQuad();
    const uint8_t a = getOpacity();
    const Color3B c = placeholderColor_;
    Color4B colour{c.r, c.g, c.b, a};
    if (getTexture()->hasPremultipliedAlpha()) {
        // Adding 127 rounds to nearest: channel 160 at opacity 128 gives (20480 + 127) / 255 = 80.
        auto scale = [a](uint8_t ch) { return static_cast<uint8_t>((ch * a + 127) / 255); };
        colour = Color4B{scale(c.r), scale(c.g), scale(c.b), a};
    }
    // q is a copy, so moving its corners to world space leaves the sprite's own quad in local
    // coordinates for the next frame.
    for (V3F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
        const Vec2 p = nodeToWorld.apply(Vec2(v->x, v->y));
        v->x = p.x;
        v->y = p.y;
        v->color = colour;
    }
    renderer->drawQuad(q, getTexture(), getBlendFunc(), getBlendEquation(), getShaderProgram());
}

bool TextFieldTTF::canAttachWithIME() { return onTextFieldAttachWithIME(); }
void TextFieldTTF::didAttachWithIME() { attached_ = true; }
bool TextFieldTTF::canDetachWithIME() { return onTextFieldDetachWithIME(); }
void TextFieldTTF::didDetachWithIME() { attached_ = false; }

void TextFieldTTF::insertSegment(const char* text, size_t length) {
    // A refusal drops this segment only; insertText carries on with the newline after it.
    if (!onTextFieldInsertText(text, length)) return;
    setString(getString() + std::string(text, length));
}

void TextFieldTTF::insertText(const char* text, size_t length) {
    if (!text || length == 0) return;
    Ref<TextFieldTTF> keepAlive(this);  // a hook may take the field out of the scene
    const std::string typed(text, length);  // the caller's buffer may not outlive the hooks
    size_t start = 0;
    while (true) {
        const size_t newline = typed.find('\n', start);
        const size_t end = newline == std::string::npos ? typed.size() : newline;
        // For "ab\ncd" this offers "ab", then asks about Enter, then offers "cd" if the field is
        // still attached. Empty stretches, as between two newlines, never reach the hook.
        if (end > start) insertSegment(typed.data() + start, end - start);
        if (newline == std::string::npos) return;
        if (onTextFieldReturn() && detachWithIME()) return;
        start = newline + 1;
    }
}

void TextFieldTTF::deleteBackward() {
    // A copy, so the bytes handed to the hook stay valid even if the hook changes the label's
    // string.
    const std::string current = getString();
    if (current.empty()) return;
    Ref<TextFieldTTF> keepAlive(this);
    // For "aé", three bytes long, start is 1: the hook sees the two bytes of "é" and "a" remains.
    const size_t start = Utf8::lastCharStart(current);
    if (!onTextFieldDeleteBackward(current.data() + start, current.size() - start)) return;
    setString(current.substr(0, start));
}

void TextFieldTTF::keyboardWillShow(const Rect& rect) { onKeyboardWillShow(rect); }
void TextFieldTTF::keyboardDidShow(const Rect& rect) { onKeyboardDidShow(rect); }
void TextFieldTTF::keyboardWillHide(const Rect& rect) { onKeyboardWillHide(rect); }
void TextFieldTTF::keyboardDidHide(const Rect& rect) { onKeyboardDidHide(rect); }

}  // namespace engine

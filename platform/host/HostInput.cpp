/*
 * Translates SDL events and scripted calls into the touches, keys and text that the director's
 * dispatchers deliver to the game. Mouse events pass through a small state machine that ends in
 * the same finger functions a script calls, and Enter and SDL text both end in type(). Window
 * events are folded into a single foreground flag, and whatever the loop must do itself comes back
 * as an Action. The keyboard flag, set by the dispatcher's handler, decides whether typed keys go
 * to a field, so install() has to run before any typing.
 */
#include "host/HostInput.h"

#include <SDL.h>

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/math/Rect.h"
#include "engine/touch/KeypadDispatcher.h"
#include "engine/touch/TextInputDispatcher.h"

using engine::Vec2;

HostInput::HostInput(engine::Director& director) : director_(director) {}

HostInput::~HostInput() {
    // The handler captures this, so it must not outlive the object.
    if (engine::TextInputDispatcher* d = director_.getTextInputDispatcher()) d->setKeyboardHandler(nullptr);
}

void HostInput::install() {
    // A fresh start has no field open, so a flag left from an earlier session must not let keys
    // through as text.
    keyboardOpen_ = false;
    director_.getTextInputDispatcher()->setKeyboardHandler([this](bool open) { keyboard(open); });
}

void HostInput::setPixelRatio(float x, float y) {
    // A ratio that is zero or negative becomes 1, which keeps positions from collapsing to the
    // origin. With a ratio of 2, a click at window x 100 reaches the game as 200.
    ratioX_ = x > 0.f ? x : 1.f;
    ratioY_ = y > 0.f ? y : 1.f;
}

void HostInput::keyboard(bool open) {
    keyboardOpen_ = open;
    if (textInputSwitch_) textInputSwitch_(open);
    // A phone's keyboard reports itself after it moved; the fields hear it next frame, outside
    // the attach or detach call that got here.
    director_.runOnGameThread([open] {
        // Looked up when the task runs and without capturing this, so the queued task does not
        // depend on this object still existing.
        engine::TextInputDispatcher* d = engine::Director::getInstance()->getTextInputDispatcher();
        const engine::Rect none;
        if (open) {
            d->dispatchKeyboardWillShow(none);
            d->dispatchKeyboardDidShow(none);
        } else {
            d->dispatchKeyboardWillHide(none);
            d->dispatchKeyboardDidHide(none);
        }
    });
}

// --- Fingers ---------------------------------------------------------------------------------

void HostInput::fingersDown(const std::vector<int>& ids, const std::vector<Vec2>& px) {
    director_.getView()->handleTouchesBegin(*director_.getTouchDispatcher(), ids, px);
}

void HostInput::fingersMove(const std::vector<int>& ids, const std::vector<Vec2>& px) {
    director_.getView()->handleTouchesMove(*director_.getTouchDispatcher(), ids, px);
}

void HostInput::fingersUp(const std::vector<int>& ids, const std::vector<Vec2>& px) {
    director_.getView()->handleTouchesEnd(*director_.getTouchDispatcher(), ids, px);
}

void HostInput::cancelAll() {
    director_.getView()->cancelAllTouches(*director_.getTouchDispatcher());
    // With the gesture forgotten, the button release that may still come is ignored by mouseUp and
    // lifts nothing twice.
    mouse_ = Mouse::None;
    button_ = 0;
}

Vec2 HostInput::designToPixels(Vec2 points) const { return director_.getView()->designToScreen(points); }

// --- Keys and text ---------------------------------------------------------------------------

void HostInput::back() { director_.getKeypadDispatcher()->dispatchBack(); }

void HostInput::menu() { director_.getKeypadDispatcher()->dispatchMenu(); }

void HostInput::type(const std::string& text) {
    size_t start = 0;
    // Splits at newlines: "ab\ncd" inserts "ab", calls the return hook, inserts "\n", then inserts
    // "cd". Empty parts are skipped, so empty text inserts nothing.
    while (start <= text.size()) {
        const size_t nl = text.find('\n', start);
        const std::string part = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!part.empty()) director_.getTextInputDispatcher()->dispatchInsertText(part);
        if (nl == std::string::npos) break;
        // The flag is read again at each newline, because handling an earlier one may have closed
        // the keyboard.
        if (keyboardOpen_ && onReturn_) onReturn_();
        director_.getTextInputDispatcher()->dispatchInsertText("\n");
        start = nl + 1;
    }
}

void HostInput::deleteBackward() { director_.getTextInputDispatcher()->dispatchDeleteBackward(); }

// --- SDL events ------------------------------------------------------------------------------

HostInput::Action HostInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return Action::Quit;
        case SDL_WINDOWEVENT:
            return windowEvent(e);
        case SDL_KEYDOWN:
            return keyDown(e);
        case SDL_TEXTINPUT:
            if (keyboardOpen_) type(e.text.text);
            return Action::None;
        case SDL_MOUSEBUTTONDOWN:
            mouseDown(e);
            return Action::None;
        case SDL_MOUSEMOTION:
            mouseMove(Vec2(static_cast<float>(e.motion.x) * ratioX_, static_cast<float>(e.motion.y) * ratioY_));
            return Action::None;
        case SDL_MOUSEBUTTONUP:
            mouseUp(e);
            return Action::None;
        case SDL_MOUSEWHEEL:
            wheel(e);
            return Action::None;
        default:
            return Action::None;
    }
}

HostInput::Action HostInput::setActive(bool active) {
    // Minimising can bring both a minimised and a focus-lost event; the second finds the state
    // unchanged and reports nothing.
    if (active == active_) return Action::None;
    active_ = active;
    if (!active) cancelAll();
    return active ? Action::Foreground : Action::Background;
}

HostInput::Action HostInput::windowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return Action::Quit;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return Action::Resized;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            return setActive(false);
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimized_ = false;
            // Being visible is not enough: the window also needs the focus. The focus-gained case
            // makes the opposite check, so the two events may come in either order.
            return setActive(focused_);
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            return setActive(false);
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            return setActive(!minimized_);
        default:
            return Action::None;
    }
}

HostInput::Action HostInput::keyDown(const SDL_Event& e) {
    const SDL_Keycode key = e.key.keysym.sym;
    const bool repeat = e.key.repeat != 0;
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    switch (key) {
        case SDLK_F11:
            return repeat ? Action::None : Action::ToggleFullscreen;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // Tested before the text case, so Alt+Enter does not also put a newline into an open
            // field.
            if (alt) return repeat ? Action::None : Action::ToggleFullscreen;
            if (keyboardOpen_) type("\n");
            return Action::None;
        case SDLK_ESCAPE:
            if (!repeat) back();
            return Action::None;
        case SDLK_BACKSPACE:
            // Key repeat deletes on in a field, but a held Backspace gives one back press only, or
            // it would leave several screens in a row.
            if (keyboardOpen_)
                deleteBackward();
            else if (!repeat)
                back();
            return Action::None;
        case SDLK_F1:
        case SDLK_MENU:
        case SDLK_APPLICATION:
            if (!repeat) menu();
            return Action::None;
        default:
            return Action::None;
    }
}

void HostInput::mouseDown(const SDL_Event& e) {
    if (mouse_ != Mouse::None || !active_) return;  // one gesture at a time
    const Vec2 p(static_cast<float>(e.button.x) * ratioX_, static_cast<float>(e.button.y) * ratioY_);
    const bool ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
    if (e.button.button == SDL_BUTTON_LEFT && !ctrl) {
        mouse_ = Mouse::OneFinger;
        // Remembers which button began the gesture, so that releasing a different one does not end
        // it.
        button_ = e.button.button;
        fingersDown({0}, {p});
    } else if (e.button.button == SDL_BUTTON_RIGHT || (e.button.button == SDL_BUTTON_LEFT && ctrl)) {
        // No finger goes down yet; the press point becomes the centre that the second finger is
        // mirrored around.
        mouse_ = Mouse::TwoPending;
        button_ = e.button.button;
        centre_ = p;
    }
    hover_ = p;
}

void HostInput::mouseMove(Vec2 p) {
    hover_ = p;
    switch (mouse_) {
        case Mouse::OneFinger:
            fingersMove({0}, {p});
            break;
        case Mouse::TwoPending:
            // After a press at (100,100), a move to (105,100) is below the 8 pixel threshold and
            // sends nothing. At (110,100) finger 0 goes down there and finger 1 at (90,100).
            if ((p - centre_).length() >= kMirrorStartPx) {
                mouse_ = Mouse::TwoFingers;
                fingersDown({0, 1}, {p, mirrored(p)});
            }
            break;
        case Mouse::TwoFingers:
            fingersMove({0, 1}, {p, mirrored(p)});
            break;
        case Mouse::None:
            break;
    }
}

void HostInput::mouseUp(const SDL_Event& e) {
    if (mouse_ == Mouse::None || e.button.button != button_) return;
    const Vec2 p(static_cast<float>(e.button.x) * ratioX_, static_cast<float>(e.button.y) * ratioY_);
    if (mouse_ == Mouse::OneFinger)
        fingersUp({0}, {p});
    else if (mouse_ == Mouse::TwoFingers)
        fingersUp({0, 1}, {p, mirrored(p)});
    // A release while still in TwoPending reaches this point without lifting anything, since no
    // finger went down.
    mouse_ = Mouse::None;
    button_ = 0;
}

void HostInput::wheel(const SDL_Event& e) {
    // The wheel uses ids 0 and 1 as the mouse gestures do, so it must not run in the middle of
    // one.
    if (mouse_ != Mouse::None || !active_) return;
    int steps = e.wheel.y;
    // A flipped (natural) scroll direction is undone, so the same wheel motion zooms the same way
    // on either setting.
    if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
    if (steps == 0) return;
    const float half = kWheelSpanPx / 2.f;
    // Only the sign of the steps counts. Each finger starts 50 pixels from the mouse and ends at
    // 55 when spreading, or about 45.5 when closing, so the span goes from 100 to 110 or to about
    // 90.9.
    const float to = steps > 0 ? half * kWheelStep : half / kWheelStep;
    const Vec2 c = hover_;
    fingersDown({0, 1}, {c - Vec2(half, 0), c + Vec2(half, 0)});
    fingersMove({0, 1}, {c - Vec2(to, 0), c + Vec2(to, 0)});
    fingersUp({0, 1}, {c - Vec2(to, 0), c + Vec2(to, 0)});
}

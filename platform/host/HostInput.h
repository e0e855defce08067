#pragma once
/// @file HostInput.h
/// Turns desktop input into what a phone gives the game, and is the one place scripted input
/// goes through too:
///
/// - Mouse: the left button is one finger (id 0). The right button, or the left with Ctrl held,
///   is two fingers for pinch and twist: finger 0 follows the mouse and finger 1 is mirrored
///   around the press point; both go down once the mouse is kMirrorStartPx away from that point
///   (so the two never start on top of each other) and lift with the button.
/// - Wheel: one pinch step around the mouse (fingers kWheelSpanPx apart, spread or closed by
///   kWheelStep), down, moved and up at once.
/// - Keys: Esc, and Backspace when no text field has the keyboard, are the back key; F1 and the
///   Menu key are the menu key; F11 and Alt+Enter toggle full screen.
/// - Text: while a text field has the keyboard (engine::TextInputDispatcher's keyboard handler
///   says so), SDL text input is on and typed text, Backspace and Enter ("\n") go to the field.
///   The keyboard's show and hide events go to the game's fields at the start of the next frame,
///   as a phone's keyboard reports them (its area is empty: a desktop keyboard covers nothing).
/// - Window: minimising or losing the focus is going to the background, showing and focusing
///   again is coming back (reported once per change; fingers down are cancelled on the way out);
///   closing the window is quitting.
///
/// Positions handed to the finger functions are frame pixels, origin top-left (as View takes
/// them); SDL's window coordinates are scaled by the pixel ratio first. Game thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"

union SDL_Event;

namespace engine {
class Director;
}

class HostInput {
public:
    /// What the loop should do after an event.
    enum class Action { None, Quit, Background, Foreground, ToggleFullscreen, Resized };

    /// Distance (frame pixels) the mouse travels from the press point before the two mirrored
    /// fingers go down.
    static constexpr float kMirrorStartPx = 8.f;
    /// The wheel's pinch: fingers this far apart (frame pixels), spread or closed by this factor.
    static constexpr float kWheelSpanPx = 100.f;
    static constexpr float kWheelStep = 1.1f;

    /// Input for director (its view, touch, keypad and text-input dispatchers).
    explicit HostInput(engine::Director& director);
    /// Takes its keyboard handler off the text-input dispatcher.
    ~HostInput();
    HostInput(const HostInput&) = delete;
    HostInput& operator=(const HostInput&) = delete;

    /// Installs the keyboard handler on the director's current text-input dispatcher (do it after
    /// any director reset, before the game starts).
    void install();
    /// Called with true when a field takes the keyboard and false when it lets it go (the host
    /// switches SDL text input on and off). Null: nothing (headless).
    void setTextInputSwitch(std::function<void(bool)> onOff) { textInputSwitch_ = std::move(onOff); }
    /// Called when Enter is typed into a field, before the field sees it (the bridge's
    /// name-entry hook).
    void setOnReturn(std::function<void()> onReturn) { onReturn_ = std::move(onReturn); }
    /// Frame pixels per window coordinate (drawable size / window size).
    void setPixelRatio(float x, float y);

    /// Handles one SDL event.
    Action handle(const SDL_Event& event);

    // --- Fingers (frame pixels, origin top-left) ----------------------------------------------
    void fingersDown(const std::vector<int>& ids, const std::vector<engine::Vec2>& px);
    void fingersMove(const std::vector<int>& ids, const std::vector<engine::Vec2>& px);
    void fingersUp(const std::vector<int>& ids, const std::vector<engine::Vec2>& px);
    /// Cancels every finger down and forgets the mouse's gesture.
    void cancelAll();
    /// Design points to frame pixels (origin top-left), through the director's view.
    engine::Vec2 designToPixels(engine::Vec2 points) const;

    // --- Keys and text ----------------------------------------------------------------------
    void back();
    void menu();
    /// Typed UTF-8 text; each "\n" is Enter (the return hook, then "\n" to the field).
    void type(const std::string& text);
    /// One character deleted in the field.
    void deleteBackward();
    /// True while a text field has the keyboard.
    bool isKeyboardOpen() const { return keyboardOpen_; }
    /// True while the window counts as in the foreground.
    bool isActive() const { return active_; }

private:
    enum class Mouse { None, OneFinger, TwoPending, TwoFingers };
    void keyboard(bool open);
    Action windowEvent(const SDL_Event& event);
    Action keyDown(const SDL_Event& event);
    void mouseDown(const SDL_Event& event);
    void mouseMove(engine::Vec2 px);
    void mouseUp(const SDL_Event& event);
    void wheel(const SDL_Event& event);
    Action setActive(bool active);
    engine::Vec2 mirrored(engine::Vec2 px) const { return centre_ * 2.f - px; }

    engine::Director& director_;
    std::function<void(bool)> textInputSwitch_;
    std::function<void()> onReturn_;
    float ratioX_ = 1.f;
    float ratioY_ = 1.f;
    Mouse mouse_ = Mouse::None;
    int button_ = 0;
    engine::Vec2 centre_;
    engine::Vec2 hover_;
    bool keyboardOpen_ = false;
    bool minimized_ = false;
    bool focused_ = true;
    bool active_ = true;
};

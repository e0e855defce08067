// Desktop input as the game receives it: SDL events built by hand (no window needed) go through
// HostInput into the director's touch, keypad and text-input dispatchers.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/director/Director.h"
#include "engine/touch/KeypadDelegate.h"
#include "engine/touch/KeypadDispatcher.h"
#include "engine/touch/TextInputDelegate.h"
#include "engine/touch/TextInputDispatcher.h"
#include "engine/touch/Touch.h"
#include "engine/touch/TouchDelegate.h"
#include "engine/touch/TouchDispatcher.h"
#include "host/HostInput.h"
#include "support/Stage.h"

namespace {

using engine::Vec2;

/// Every finger event, as "began 0 100,668" (id, design points rounded).
class Fingers : public engine::StandardTouchDelegate {
public:
    // The touch callbacks differ only in the word they record, so one list shows the order across
    // all phases.
    void onTouchesBegan(const std::vector<engine::Touch*>& t) override { note("began", t); }
    void onTouchesMoved(const std::vector<engine::Touch*>& t) override { note("moved", t); }
    void onTouchesEnded(const std::vector<engine::Touch*>& t) override { note("ended", t); }
    void onTouchesCancelled(const std::vector<engine::Touch*>& t) override { note("cancelled", t); }
    std::vector<std::string> events;
    // One entry per callback, where events has one per finger: a two-finger callback adds two
    // strings but a single entry of two points. Tests can thus tell that both fingers came
    // together.
    std::vector<std::vector<Vec2>> points;

private:
    // Coordinates are rounded, not cut off, so a float such as 667.99 still reads 668. The exact
    // positions go into points for the tests that compare distances and centres.
    void note(const char* what, const std::vector<engine::Touch*>& touches) {
        std::vector<Vec2> p;
        for (engine::Touch* t : touches) {
            events.push_back(std::string(what) + " " + std::to_string(t->getId()) + " " +
                             std::to_string(static_cast<int>(std::lround(t->getLocation().x))) + "," +
                             std::to_string(static_cast<int>(std::lround(t->getLocation().y))));
            p.push_back(t->getLocation());
        }
        points.push_back(p);
    }
};

class Keys : public engine::KeypadDelegate {
public:
    void keyBackClicked() override { events.push_back("back"); }
    void keyMenuClicked() override { events.push_back("menu"); }
    std::vector<std::string> events;
};

class Field : public engine::TextInputDelegate {
public:
    // The string is built from the given length, so the record does not depend on a terminating
    // zero.
    void insertText(const char* text, size_t length) override {
        events.push_back("insert " + std::string(text, length));
    }
    void deleteBackward() override { events.push_back("delete"); }
    void keyboardWillShow(const engine::Rect&) override { events.push_back("willShow"); }
    void keyboardDidShow(const engine::Rect&) override { events.push_back("didShow"); }
    void keyboardWillHide(const engine::Rect&) override { events.push_back("willHide"); }
    void keyboardDidHide(const engine::Rect&) override { events.push_back("didHide"); }
    std::vector<std::string> events;
};

// SDL_Event is a union, so the whole of it is zeroed first; fields a test does not set are then 0
// and not stack garbage.
SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// The event's button mask stays 0, so a drag is recognised only from the button event handled
// before it.
SDL_Event motion(int x, int y) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// Builds key presses only; no test here needs a release. The repeat flag marks the events SDL
// sends while a key is held.
SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event window(Uint8 what) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class HostInputTest : public ::testing::Test {
protected:
    // The dispatchers get the addresses of fixture members, and both callbacks capture this, so
    // none of them may be used once the fixture is gone. TearDown takes the delegates out again.
    void SetUp() override {
        auto* d = engine::Director::getInstance();
        d->getTouchDispatcher()->addStandardDelegate(&fingers, 0);
        d->getKeypadDispatcher()->addDelegate(&keys);
        d->getTextInputDispatcher()->addDelegate(&field);
        input.install();
        input.setTextInputSwitch([this](bool on) { textInput.push_back(on); });
        input.setOnReturn([this] { ++returns; });
    }
    // Runs before the members are destroyed, so the director's dispatchers are not left holding
    // pointers to dead delegates.
    void TearDown() override {
        auto* d = engine::Director::getInstance();
        d->getTouchDispatcher()->removeDelegate(&fingers);
        d->getKeypadDispatcher()->removeDelegate(&keys);
        d->getTextInputDispatcher()->removeDelegate(&field);
    }
    // A failed ASSERT returns from this helper only, so the calling test would carry on after it.
    void attachField() { ASSERT_TRUE(engine::Director::getInstance()->getTextInputDispatcher()->attach(&field)); }

    test::Stage stage;  // frame 1024 × 768: one pixel is one point, y flipped
    // Declared after stage, so it is built once the stage stands and destroyed before the stage
    // goes.
    HostInput input{*engine::Director::getInstance()};
    Fingers fingers;
    Keys keys;
    Field field;
    std::vector<bool> textInput;
    int returns = 0;
};

TEST_F(HostInputTest, TheLeftButtonIsOneFinger) {
    input.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
    input.handle(motion(150, 120));
    input.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 200, 140));
    // SDL counts y from the top and the game from the bottom: 768 - 100 = 668, 768 - 120 = 648,
    // 768 - 140 = 628. All three keep id 0, as one finger does.
    EXPECT_EQ(fingers.events, (std::vector<std::string>{"began 0 100,668", "moved 0 150,648", "ended 0 200,628"}));
    // Moving with no button down touches nothing.
    input.handle(motion(300, 300));
    EXPECT_EQ(fingers.events.size(), 3u);
}

TEST_F(HostInputTest, TheRightButtonMirrorsASecondFingerAroundThePressPoint) {
    // The press only fixes the centre, (500, 368) in design points. Fingers begin once the mouse
    // has moved far enough from it, since at the centre both would lie on the same point.
    input.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 500, 400));
    input.handle(motion(503, 400));  // too close: no finger yet
    EXPECT_TRUE(fingers.events.empty());
    // Forty pixels away is enough. The first finger begins at the mouse, x 540, and the second at
    // its mirror image, 2 * 500 - 540 = 460.
    input.handle(motion(540, 400));
    // Straight below the centre: y is 768 - 460 = 308 for the first finger and 2 * 368 - 308 = 428
    // for the second.
    input.handle(motion(500, 460));
    input.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 500, 460));
    EXPECT_EQ(fingers.events, (std::vector<std::string>{"began 0 540,368", "began 1 460,368", "moved 0 500,308",
                                                        "moved 1 500,428", "ended 0 500,308", "ended 1 500,428"}));
    // The centre of the two fingers stays the press point (500, 368 in design points).
    for (const auto& p : fingers.points) {
        // Both fingers must share each callback, or the centre below could not be worked out from
        // one entry.
        ASSERT_EQ(p.size(), 2u);
        EXPECT_EQ((p[0] + p[1]) / 2.f, Vec2(500, 368));
    }
}

TEST_F(HostInputTest, CtrlWithTheLeftButtonIsTheTwoFingerGestureToo) {
    // The mouse button event has no modifier field, so Ctrl is set in SDL's own keyboard state. It
    // is cleared right after the press, which shows that the kind of gesture is settled at the
    // press and holds until the release.
    SDL_SetModState(KMOD_LCTRL);
    input.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
    SDL_SetModState(KMOD_NONE);
    input.handle(motion(120, 100));
    input.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 100));
    EXPECT_EQ(fingers.events,
              (std::vector<std::string>{"began 0 120,668", "began 1 80,668", "ended 0 120,668", "ended 1 80,668"}));
    // A right click that never moves is no gesture at all.
    fingers.events.clear();
    input.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));
    input.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 10));
    EXPECT_TRUE(fingers.events.empty());
}

TEST_F(HostInputTest, TheWheelIsOnePinchStepAroundTheMouse) {
    // The wheel event below carries no position, so the centre of the pinch comes from this last
    // mouse motion: (400, 768 - 300 = 468).
    input.handle(motion(400, 300));
    SDL_Event wheel;
    std::memset(&wheel, 0, sizeof wheel);
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    input.handle(wheel);
    ASSERT_EQ(fingers.points.size(), 3u);  // began, moved, ended, each with both fingers
    const float before = fingers.points[0][0].distance(fingers.points[0][1]);
    // Entry 0 is the start and entry 1 the move, so their spans give the zoom factor of one wheel
    // step.
    const float after = fingers.points[1][0].distance(fingers.points[1][1]);
    EXPECT_FLOAT_EQ(before, HostInput::kWheelSpanPx);
    EXPECT_FLOAT_EQ(after / before, HostInput::kWheelStep);
    EXPECT_EQ((fingers.points[1][0] + fingers.points[1][1]) / 2.f, Vec2(400, 468));
    wheel.wheel.y = -1;
    input.handle(wheel);
    // The second wheel event adds entries 3 to 5, so 4 is its move. Turning the other way brings
    // the fingers closer than the starting span.
    EXPECT_LT(fingers.points[4][0].distance(fingers.points[4][1]), HostInput::kWheelSpanPx);
}

TEST_F(HostInputTest, HiDpiWindowCoordinatesAreScaledToFramePixels) {
    // Window position 50 becomes frame pixel 50 * 2 = 100, and the flip then gives 768 - 100 =
    // 668. The scaling has to come before the flip, which works with the frame's height.
    input.setPixelRatio(2.f, 2.f);
    input.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 50));
    input.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 50));
    EXPECT_EQ(fingers.events[0], "began 0 100,668");
}

TEST_F(HostInputTest, BackAndMenuKeys) {
    input.handle(key(SDLK_ESCAPE));
    input.handle(key(SDLK_ESCAPE, KMOD_NONE, true));  // held: one press
    // With no field attached Backspace acts as the back key; with one attached it deletes text.
    input.handle(key(SDLK_BACKSPACE));
    input.handle(key(SDLK_F1));
    input.handle(key(SDLK_MENU));
    input.handle(key(SDLK_a));
    // Escape and Backspace give the two backs, F1 and Menu the two menus. The repeat and the
    // letter add nothing.
    EXPECT_EQ(keys.events, (std::vector<std::string>{"back", "back", "menu", "menu"}));
    EXPECT_EQ(input.handle(key(SDLK_F11)), HostInput::Action::ToggleFullscreen);
    // Alt decides the meaning of Return: with it the window mode is toggled, without it an
    // attached field gets a newline.
    EXPECT_EQ(input.handle(key(SDLK_RETURN, KMOD_LALT)), HostInput::Action::ToggleFullscreen);
}

TEST_F(HostInputTest, AnAttachedFieldGetsTextBackspaceAndEnter) {
    SDL_Event text;
    std::memset(&text, 0, sizeof text);
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "A");
    input.handle(text);  // no field attached: dropped
    attachField();
    // The switch is called during the attach itself, without waiting for a frame.
    EXPECT_EQ(textInput, std::vector<bool>{true});
    input.handle(text);
    // Two bytes of UTF-8 must arrive in one insertText call, as a split between them would hand
    // the field broken text.
    std::strcpy(text.text.text, "\xc3\xa9");
    input.handle(text);
    input.handle(key(SDLK_BACKSPACE));
    input.handle(key(SDLK_BACKSPACE, KMOD_NONE, true));  // held Backspace keeps deleting
    // Return does two things: it inserts a newline into the field and calls the return callback
    // once.
    input.handle(key(SDLK_RETURN));
    EXPECT_EQ(field.events, (std::vector<std::string>{"insert A", "insert \xc3\xa9", "delete", "delete", "insert \n"}));
    EXPECT_EQ(returns, 1);
    EXPECT_TRUE(keys.events.empty());  // Backspace went to the field, not to the back key
}

TEST_F(HostInputTest, KeyboardEventsReachTheFieldsNextFrame) {
    attachField();
    // The show notices are queued at the attach and delivered by the next frame, so nothing has
    // arrived yet.
    EXPECT_TRUE(field.events.empty());
    stage.frame();
    EXPECT_EQ(field.events, (std::vector<std::string>{"willShow", "didShow"}));
    engine::Director::getInstance()->getTextInputDispatcher()->detach(&field);
    // The text input switch follows the detach at once, while the hide notices again wait for the
    // frame below.
    EXPECT_EQ(textInput, (std::vector<bool>{true, false}));
    stage.frame();
    EXPECT_EQ(field.events, (std::vector<std::string>{"willShow", "didShow", "willHide", "didHide"}));
    EXPECT_FALSE(input.isKeyboardOpen());
}

TEST_F(HostInputTest, TypedTextSplitsAtEnter) {
    attachField();
    // Goes straight to the attached field without SDL events. The newline is sent as Return would
    // be, so the callback count rises by one, and the text on either side stays in whole pieces.
    input.type("ab\ncd");
    EXPECT_EQ(field.events, (std::vector<std::string>{"insert ab", "insert \n", "insert cd"}));
    EXPECT_EQ(returns, 1);
}

TEST_F(HostInputTest, BackgroundAndForegroundAreReportedOncePerChange) {
    using A = HostInput::Action;
    input.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
    // Losing focus is the first reason to be in the background, so it is the one that gets
    // reported.
    EXPECT_EQ(input.handle(window(SDL_WINDOWEVENT_FOCUS_LOST)), A::Background);
    EXPECT_EQ(fingers.events.back(), "cancelled 0 10,758");  // the finger down is cancelled
    // A second reason while already in the background: it is remembered, but there is no change to
    // report.
    EXPECT_EQ(input.handle(window(SDL_WINDOWEVENT_MINIMIZED)), A::None);
    EXPECT_EQ(input.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED)), A::None);  // still minimised
    // Focus came back one event earlier, so this removes the last reason and the game returns to
    // the foreground.
    EXPECT_EQ(input.handle(window(SDL_WINDOWEVENT_RESTORED)), A::Foreground);
    EXPECT_EQ(input.handle(window(SDL_WINDOWEVENT_SHOWN)), A::None);
    EXPECT_EQ(input.handle(window(SDL_WINDOWEVENT_CLOSE)), A::Quit);
    EXPECT_EQ(input.handle(window(SDL_WINDOWEVENT_SIZE_CHANGED)), A::Resized);
    SDL_Event quit;
    std::memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    EXPECT_EQ(input.handle(quit), A::Quit);
}

}  // namespace

/*
 * Shows modal SDL boxes for questions and messages and turns the outcome into a plain answer. When
 * there is no window, or SDL cannot show the question, the caller's fallback is answered and
 * logged, so the game thread gets a result either way.
 */
#include "host/HostDialogs.h"

#include <SDL.h>

#include "engine/base/Log.h"

bool HostDialogs::askYesNo(const std::string& title, const std::string& message, bool withoutWindow) const {
    if (!window_) {
        engine::log(engine::LogLevel::Info, "host", "question without a window, answered %s: %s",
                    withoutWindow ? "yes" : "no", message.c_str());
        return withoutWindow;
    }
    // The ids tie the keys to the answer: Escape gives 0 and Return gives 1.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = window_;
    data.title = title.c_str();
    data.message = message.c_str();
    data.numbuttons = 2;
    data.buttons = buttons;
    int pressed = 0;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        engine::log(engine::LogLevel::Warning, "host", "cannot show a message box (%s); answered %s", SDL_GetError(),
                    withoutWindow ? "yes" : "no");
        return withoutWindow;
    }
    // Testing for 1 makes every other value a No, including a box closed without a button.
    return pressed == 1;
}

void HostDialogs::inform(const std::string& title, const std::string& message) const {
    // Logged before the window check, so a headless run still records the text.
    engine::log(engine::LogLevel::Info, "host", "message: %s %s", title.c_str(), message.c_str());
    if (!window_) return;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), window_) != 0)
        engine::log(engine::LogLevel::Warning, "host", "cannot show a message box (%s)", SDL_GetError());
}

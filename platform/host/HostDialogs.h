#pragma once
/// @file HostDialogs.h
/// The native message boxes the game may ask for (host actions 3, 7 and the quit question of
/// 16): SDL message boxes over the window, or, with no window (--headless), no box at all: the
/// text is logged and the question takes its given answer, so automated runs never block.
///
/// A box is modal: it is shown on the calling thread (the game thread, which is the thread that
/// made the window) and returns when the player has answered.

#include <string>

struct SDL_Window;

class HostDialogs {
public:
    /// Boxes over window; null: no boxes (headless).
    explicit HostDialogs(SDL_Window* window = nullptr) : window_(window) {}

    /// A question with Yes and No. Answers true for Yes; without a window, withoutWindow.
    bool askYesNo(const std::string& title, const std::string& message, bool withoutWindow) const;
    /// A message with OK (logged only without a window).
    void inform(const std::string& title, const std::string& message) const;
    /// True when boxes are shown.
    bool hasWindow() const { return window_ != nullptr; }

private:
    SDL_Window* window_;
};

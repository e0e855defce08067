#pragma once
/// @file HostApp.h
/// The seam between the desktop host and the game: the four calls a phone's host makes into
/// the game's native library, as one interface the game's app layer implements.
///
/// The host owns the window (or the headless surface), the clock, the data folder, the settings
/// store, the renderer and the host side of the bridge; the app owns the game. Order of calls:
/// `start` once, then any number of `enterBackground` / `enterForeground` pairs, then `end`
/// once. All calls come on the game thread (the host's main thread), between frames.
///
/// The header depends on nothing, so the game library includes it as "host/HostApp.h" (the
/// engine's include root) without linking the host.

#include <memory>

class HostApp {
public:
    virtual ~HostApp() = default;

    /// The GL surface exists and the engine is ready: the director has its renderer and the
    /// frame size of the window, the data folder is the writable path, the settings store is
    /// open and the host port is installed. The app runs its first scene here.
    virtual void start() = 0;
    /// The window was minimised or lost the focus: frames stop until `enterForeground` if the
    /// app stops the director's animation (as a phone stops drawing a hidden app).
    virtual void enterBackground() = 0;
    /// The window is shown and focused again.
    virtual void enterForeground() = 0;
    /// The host is stopping (window closed, script `quit`, frame or time limit, a signal, or the
    /// director ended by the game itself). Called once; afterwards the host resets the director
    /// and tears the engine down, so the app saves what it must here.
    virtual void end() = 0;
};

/// The app the host runs, defined by the game's app layer. Until that layer is linked, the host
/// library supplies a weak default (DefaultHostApp) that runs an empty scene.
std::unique_ptr<HostApp> createHostApp();

#pragma once
/// @file DefaultHostApp.h
/// The app the host runs while the game's app layer is not linked: an empty scene, the
/// director's animation stopped in the background and started again in the foreground, and a
/// log line saying that no game is linked. `createHostApp` answers one of these unless the game
/// library defines its own (the definition here is weak).

#include "host/HostApp.h"

class DefaultHostApp : public HostApp {
public:
    /// Logs that the game's app layer is not linked, then runs an empty scene.
    void start() override;
    /// Stops the director's frames.
    void enterBackground() override;
    /// Starts the frames again.
    void enterForeground() override;
    /// Ends the director (if the game did not already).
    void end() override;
};

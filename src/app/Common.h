#pragma once
/// @file Common.h
/// Services many scenes share: the game's sound effects registered at start-up, each scene's
/// background music, the ad requests that go with a change of scene, and one integer kept in a
/// node's user-data slot. Stateless apart from the process-wide video counter. Game thread only.

#include <string>

namespace engine {
class Node;
}

class Common {
public:
    /// Empties the effect registry, then registers the game's start-up effects (91 files under
    /// "sound/", in a fixed order; "camera" is a .wav). Called once at start-up.
    static void loadEffect();
    /// The start-up effect files in registration order ("sound/button.mp3", ...).
    static const std::string* startupEffects(int* count);

    /// Stops the music playing, then plays "sound/background<n>.mp3" in a loop (honours the
    /// music mute). The same n restarts the piece from its beginning.
    static void stopAndPlayBgMusic(int n);
    /// Stops the music.
    static void stopBgMusic();

    /// Requests a full-screen ad (host action 31, empty text) and logs
    /// "show chart boost integration."; on every call, whatever the flags.
    static void showChartBoost(bool a, bool b);
    /// The change-of-scene ad request. false (into a game or the dress-up room): a reward video
    /// with the key "loading". true (back to the park): video, video, full-screen ad, video, ...
    static void playChartBoostOrVedio(bool backToPark);
    /// Requests the banner ad (host action 12) with the build's banner ad unit.
    static void showAds();
    /// The process-wide video counter (0..2) of playChartBoostOrVedio(true); for tests.
    static int videoCounter();
    /// Sets the video counter back to 0 (a new run).
    static void resetVideoCounter();

    /// The integer stored on the node with setUserDataAsInt, or 0 when none (or node null).
    static int getUserDataAsInt(engine::Node* node);
    /// Stores n on the node, replacing (and releasing) the integer it held. The node owns the
    /// integer through its user-object slot. Null node: nothing.
    static void setUserDataAsInt(engine::Node* node, int n);
};

#pragma once
/// @file Navigation.h
/// One change of scene at a time. A change of scene is not instant: a curtain fades in for up
/// to a second, a fade through black takes half a second, and all that time the old scene's
/// buttons, back key and timers are still live. Whatever starts a change claims it here first;
/// every further request is refused until the new scene is entered, so a second tap, the back
/// key or a late timer can neither start a second change nor redirect the first.
///
///     if (!Navigation::begin("onClickPlayButton")) return;   // another change is under way
///     if (!GameManager::sharedGameManager()->showSceneById(SCENE_ID_GROUND, 0.5f))
///         Navigation::cancel();                              // nothing was built: stay usable
///
/// The claim ends by itself once the director runs another scene than the one it was made in
/// and no fade is running (the new scene has been entered), or when that scene is gone. It is
/// only state, no timer: game thread only.

#include <string>

class Navigation {
public:
    Navigation() = delete;

    /// Claims the change of scene for the running scene. False (logged with who, nothing
    /// claimed) while an earlier claim is still under way.
    static bool begin(const char* who);
    /// True while a claimed change has not reached its new scene yet.
    static bool isChanging();
    /// Gives the claim back (the change built nothing and the scene stays).
    static void cancel();
    /// The same as begin() followed by GameManager::showSceneById(id, seconds), giving the claim
    /// back when no scene was built. Answers whether the scene is on its way (logged as
    /// "<who>: showing scene <id>"; a scene not built is logged by GameManager).
    static bool showSceneById(int id, float seconds, const char* who);
    /// Forgets any claim (tests; a fresh run).
    static void reset();
};

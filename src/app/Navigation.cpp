/*
 * Holds one claim for the whole program on the right to change scene. Nothing announces the end of
 * a change: isChanging() works it out from the director whenever it is asked and drops a finished
 * claim on the spot. begin() therefore asks it first, and cancel() is needed only when a change
 * came to nothing.
 */
#include "app/Navigation.h"

#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "state/GameManager.h"

namespace {

struct Claim {
    bool active = false;
    /// The scene the change started from (weak: when it is gone the change is over).
    engine::WeakRef<engine::Scene> from;
};

Claim& claim() {
    static Claim c;
    return c;
}

}  // namespace

// Not a pure query, as it may clear the claim. A different running scene is not enough to end it:
// while a transition runs or a change is queued, the claim holds.
bool Navigation::isChanging() {
    Claim& c = claim();
    if (!c.active) return false;
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* from = c.from.get();
    // Entered: another scene is running, the fade (if any) is over and nothing waits.
    const bool arrived = !from || (director->getRunningScene() != from && !director->isInTransition() &&
                                   director->pendingSceneChanges() == 0);
    if (arrived) {
        c.active = false;
        c.from = nullptr;
    }
    return c.active;
}

bool Navigation::begin(const char* who) {
    if (isChanging()) {
        engine::log(engine::LogLevel::Debug, "FyxUtils", "%s: %s", who ? who : "Navigation",
                    "a change of scene is under way; request ignored");
        return false;
    }
    Claim& c = claim();
    c.active = true;
    // The weak reference does not keep the old scene alive, so its destruction can itself end the
    // claim.
    c.from = engine::Director::getInstance()->getRunningScene();
    return true;
}

void Navigation::cancel() {
    Claim& c = claim();
    c.active = false;
    c.from = nullptr;
}

bool Navigation::showSceneById(int id, float seconds, const char* who) {
    if (!begin(who)) return false;
    if (GameManager::sharedGameManager()->showSceneById(id, seconds)) {
        engine::log(engine::LogLevel::Info, "FyxUtils", "%s: %s %d", who ? who : "Navigation", "showing scene", id);
        return true;
    }
    cancel();
    return false;
}

void Navigation::reset() { cancel(); }

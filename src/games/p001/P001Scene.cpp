/*
 * Registers a lambda, so P001::scene() runs only when that is called.
 */
#include "games/p001/P001Scene.h"

#include "games/p001/P001.h"
#include "state/GameManager.h"

void registerP001Scene() {
    GameManager::sharedGameManager()->registerSceneBuilder(GAME_TYPE_P001, [] { return P001::scene(); });
}

/*
 * Binds the park's scene id to a builder making a fresh scene per call.
 */
#include "park/ParkScenes.h"

#include "park/Ground.h"
#include "state/GameManager.h"

void registerParkScenes() {
    GameManager::sharedGameManager()->registerSceneBuilder(SCENE_ID_GROUND, [] { return Ground::scene(); });
}

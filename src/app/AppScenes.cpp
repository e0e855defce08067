#include "app/AppScenes.h"

#include "app/Welcome.h"
#include "dressup/DressupScenes.h"
#include "games/GamesScenes.h"
#include "park/ParkScenes.h"
#include "state/GameManager.h"

// The badges are not part of this build yet; they are registered as soon as their folder exists.
// (__has_include is decided when this file compiles: touch it after adding the folder.)
#if __has_include("awards/AwardsScenes.h")
#include "awards/AwardsScenes.h"
#define BRIMBLE_HAS_AWARDS 1
#endif

void registerAppScenes() {
    GameManager::sharedGameManager()->registerSceneBuilder(SCENE_ID_WELCOME, [] { return Welcome::scene(); });
}

void registerAllScenes() {
    registerAppScenes();
    registerParkScenes();
    registerDressupScenes();
#ifdef BRIMBLE_HAS_AWARDS
    registerAwardsScenes();
#endif
    registerGamesScenes();
}

#include "app/AppScenes.h"

#include "app/Welcome.h"
#include "state/GameManager.h"

// The other scene folders are built by their own teams and land one by one; each is registered
// as soon as its header exists, so the app builds and runs (with "not built" for the missing
// destinations) before all of them are there.
#if __has_include("park/ParkScenes.h")
#include "park/ParkScenes.h"
#define BRIMBLE_HAS_PARK 1
#endif
#if __has_include("dressup/DressupScenes.h")
#include "dressup/DressupScenes.h"
#define BRIMBLE_HAS_DRESSUP 1
#endif
#if __has_include("awards/AwardsScenes.h")
#include "awards/AwardsScenes.h"
#define BRIMBLE_HAS_AWARDS 1
#endif
#if __has_include("games/GamesScenes.h")
#include "games/GamesScenes.h"
#define BRIMBLE_HAS_GAMES 1
#endif

void registerAppScenes() {
    GameManager::sharedGameManager()->registerSceneBuilder(SCENE_ID_WELCOME, [] { return Welcome::scene(); });
}

void registerAllScenes() {
    registerAppScenes();
#ifdef BRIMBLE_HAS_PARK
    registerParkScenes();
#endif
#ifdef BRIMBLE_HAS_DRESSUP
    registerDressupScenes();
#endif
#ifdef BRIMBLE_HAS_AWARDS
    registerAwardsScenes();
#endif
#ifdef BRIMBLE_HAS_GAMES
    registerGamesScenes();
#endif
}

/*
 * Registers the P001 scene, the one game wired in here.
 */
#include "games/GamesScenes.h"

#include "games/p001/P001Scene.h"

void registerGamesScenes() {
    registerP001Scene();
}

/*
 * Gives GameManager the lambda that builds the dress-up room on request.
 */
#include "dressup/DressupScenes.h"

#include "dressup/Player.h"
#include "state/GameManager.h"

void registerDressupScenes() {
    GameManager::sharedGameManager()->registerSceneBuilder(GAME_TYPE_PLAYER, [] { return Player::scene(); });
}

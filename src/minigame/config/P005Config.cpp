/*
 * Pairs the game's table with P005Model, reading the table before create returns.
 */
#include "minigame/config/P005Config.h"

P005Config* P005Config::create() {
    auto* config = new P005Config();
    config->init();
    config->autorelease();
    return config;
}

bool P005Config::init() { return fillFromTable(kTableFile); }

// getGameModel depends on this exact type for its unchecked cast.
ConfigModelBase* P005Config::createModel() const { return P005Model::create(); }

P005Model* P005Config::getGameModel() { return static_cast<P005Model*>(getGameConfig()); }

/*
 * Reads the game's table as part of create and exposes the row under its own type.
 */
#include "minigame/config/P007Config.h"

P007Config* P007Config::create() {
    auto* config = new P007Config();
    config->init();
    config->autorelease();
    return config;
}

bool P007Config::init() { return fillFromTable(kTableFile); }

ConfigModelBase* P007Config::createModel() const { return P007Model::create(); }

// Change createModel and this unchecked cast together.
P007Model* P007Config::getGameModel() { return static_cast<P007Model*>(getGameConfig()); }

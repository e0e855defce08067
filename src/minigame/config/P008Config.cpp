/*
 * Plugs P008Model rows into ProcessBase through createModel, which is what makes the static cast
 * in getGameModel valid.
 */
#include "minigame/config/P008Config.h"

P008Config* P008Config::create() {
    auto* config = new P008Config();
    config->init();
    config->autorelease();
    return config;
}

bool P008Config::init() { return fillFromTable(kTableFile); }

ConfigModelBase* P008Config::createModel() const { return P008Model::create(); }

P008Model* P008Config::getGameModel() { return static_cast<P008Model*>(getGameConfig()); }

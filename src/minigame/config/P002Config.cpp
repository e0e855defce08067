/*
 * Fills the configuration from its table inside create, before the caller receives it.
 */
#include "minigame/config/P002Config.h"

P002Config* P002Config::create() {
    auto* config = new P002Config();
    config->init();
    config->autorelease();
    return config;
}

bool P002Config::init() { return fillFromTable(kTableFile); }

// Must stay a P002Model, because getGameModel casts to that type unchecked.
ConfigModelBase* P002Config::createModel() const { return P002Model::create(); }

P002Model* P002Config::getGameModel() { return static_cast<P002Model*>(getGameConfig()); }

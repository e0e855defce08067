/*
 * Connects a table file to the row type that holds its values, with the read done in create.
 */
#include "minigame/config/P003Config.h"

P003Config* P003Config::create() {
    auto* config = new P003Config();
    config->init();
    config->autorelease();
    return config;
}

bool P003Config::init() { return fillFromTable(kTableFile); }

ConfigModelBase* P003Config::createModel() const { return P003Model::create(); }

// Valid only while createModel returns a P003Model.
P003Model* P003Config::getGameModel() { return static_cast<P003Model*>(getGameConfig()); }

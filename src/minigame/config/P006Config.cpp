/*
 * Supplies the table name and row type that the shared ProcessBase code works with.
 */
#include "minigame/config/P006Config.h"

P006Config* P006Config::create() {
    auto* config = new P006Config();
    config->init();
    config->autorelease();
    return config;
}

bool P006Config::init() { return fillFromTable(kTableFile); }

ConfigModelBase* P006Config::createModel() const { return P006Model::create(); }

// The downcast holds because createModel makes P006Model rows.
P006Model* P006Config::getGameModel() { return static_cast<P006Model*>(getGameConfig()); }

/*
 * Builds a configuration whose table is read once per create call, through init.
 */
#include "minigame/config/P004Config.h"

P004Config* P004Config::create() {
    auto* config = new P004Config();
    config->init();
    config->autorelease();
    return config;
}

bool P004Config::init() { return fillFromTable(kTableFile); }

ConfigModelBase* P004Config::createModel() const { return P004Model::create(); }

// A static_cast checks nothing at run time, so createModel must keep making P004Model rows.
P004Model* P004Config::getGameModel() { return static_cast<P004Model*>(getGameConfig()); }

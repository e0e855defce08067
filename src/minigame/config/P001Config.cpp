/*
 * Loads the game's balance table during create and hands its row out as P001Model.
 */
#include "minigame/config/P001Config.h"

P001Config* P001Config::create() {
    auto* config = new P001Config();
    config->init();
    config->autorelease();
    return config;
}

bool P001Config::init() { return fillFromTable(kTableFile); }

ConfigModelBase* P001Config::createModel() const { return P001Model::create(); }

// The cast is unchecked and relies on createModel making P001Model rows.
P001Model* P001Config::getGameModel() { return static_cast<P001Model*>(getGameConfig()); }

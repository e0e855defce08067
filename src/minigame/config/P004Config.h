#pragma once
/// @file P004Config.h
/// The configuration of game 4 (water polo game): its table "synthetic/P004.csv" read into a P004Model
/// (see ProcessBase for the rules; a missing or empty table gives the defaults of P004Model).
///
///     engine::Ref<P004Model> config = GameManager::sharedGameManager()->getP004Config()->getGameModel();

#include "minigame/config/ProcessBase.h"
#include "minigame/config/P004Model.h"

class P004Config : public ProcessBase {
public:
    /// The table of the game.
    static constexpr const char* kTableFile = "synthetic/P004.csv";

    /// Builds the configuration and reads the table (again on every call). Autoreleased; never
    /// null (filling does not fail).
    static P004Config* create();
    /// Reads the table. Answers true.
    bool init();

    /// getGameConfig as the game's own row type. Never null.
    P004Model* getGameModel();

protected:
    P004Config() = default;
    /// A new P004Model of defaults.
    ConfigModelBase* createModel() const override;
};

#pragma once
/// @file P005Config.h
/// The configuration of game 5 (water fight): its table "synthetic/P005.csv" read into a P005Model
/// (see ProcessBase for the rules; a missing or empty table gives the defaults of P005Model).
///
///     engine::Ref<P005Model> config = GameManager::sharedGameManager()->getP005Config()->getGameModel();

#include "minigame/config/ProcessBase.h"
#include "minigame/config/P005Model.h"

class P005Config : public ProcessBase {
public:
    /// The table of the game.
    static constexpr const char* kTableFile = "synthetic/P005.csv";

    /// Builds the configuration and reads the table (again on every call). Autoreleased; never
    /// null (filling does not fail).
    static P005Config* create();
    /// Reads the table. Answers true.
    bool init();

    /// getGameConfig as the game's own row type. Never null.
    P005Model* getGameModel();

protected:
    P005Config() = default;
    /// A new P005Model of defaults.
    ConfigModelBase* createModel() const override;
};

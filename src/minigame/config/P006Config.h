#pragma once
/// @file P006Config.h
/// The configuration of game 6 (floating pedal jump): its table "synthetic/P006.csv" read into a P006Model
/// (see ProcessBase for the rules; a missing or empty table gives the defaults of P006Model).
///
///     engine::Ref<P006Model> config = GameManager::sharedGameManager()->getP006Config()->getGameModel();

#include "minigame/config/ProcessBase.h"
#include "minigame/config/P006Model.h"

class P006Config : public ProcessBase {
public:
    /// The table of the game.
    static constexpr const char* kTableFile = "synthetic/P006.csv";

    /// Builds the configuration and reads the table (again on every call). Autoreleased; never
    /// null (filling does not fail).
    static P006Config* create();
    /// Reads the table. Answers true.
    bool init();

    /// getGameConfig as the game's own row type. Never null.
    P006Model* getGameModel();

protected:
    P006Config() = default;
    /// A new P006Model of defaults.
    ConfigModelBase* createModel() const override;
};

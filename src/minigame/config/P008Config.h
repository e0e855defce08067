#pragma once
/// @file P008Config.h
/// The configuration of game 8 (bumper boats): its table "synthetic/P008.csv" read into a P008Model
/// (see ProcessBase for the rules; a missing or empty table gives the defaults of P008Model).
///
///     engine::Ref<P008Model> config = GameManager::sharedGameManager()->getP008Config()->getGameModel();

#include "minigame/config/ProcessBase.h"
#include "minigame/config/P008Model.h"

class P008Config : public ProcessBase {
public:
    /// The table of the game.
    static constexpr const char* kTableFile = "synthetic/P008.csv";

    /// Builds the configuration and reads the table (again on every call). Autoreleased; never
    /// null (filling does not fail).
    static P008Config* create();
    /// Reads the table. Answers true.
    bool init();

    /// getGameConfig as the game's own row type. Never null.
    P008Model* getGameModel();

protected:
    P008Config() = default;
    /// A new P008Model of defaults.
    ConfigModelBase* createModel() const override;
};

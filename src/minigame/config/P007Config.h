#pragma once
/// @file P007Config.h
/// The configuration of game 7 (whack the octopus): its table "synthetic/P007.csv" read into a P007Model
/// (see ProcessBase for the rules; a missing or empty table gives the defaults of P007Model).
///
///     engine::Ref<P007Model> config = GameManager::sharedGameManager()->getP007Config()->getGameModel();

#include "minigame/config/ProcessBase.h"
#include "minigame/config/P007Model.h"

class P007Config : public ProcessBase {
public:
    /// The table of the game.
    static constexpr const char* kTableFile = "synthetic/P007.csv";

    /// Builds the configuration and reads the table (again on every call). Autoreleased; never
    /// null (filling does not fail).
    static P007Config* create();
    /// Reads the table. Answers true.
    bool init();

    /// getGameConfig as the game's own row type. Never null.
    P007Model* getGameModel();

protected:
    P007Config() = default;
    /// A new P007Model of defaults.
    ConfigModelBase* createModel() const override;
};

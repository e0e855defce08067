#pragma once
/// @file P003Config.h
/// The configuration of game 3 (bubble shooting game): its table "synthetic/P003.csv" read into a P003Model
/// (see ProcessBase for the rules; a missing or empty table gives the defaults of P003Model).
///
///     engine::Ref<P003Model> config = GameManager::sharedGameManager()->getP003Config()->getGameModel();

#include "minigame/config/ProcessBase.h"
#include "minigame/config/P003Model.h"

class P003Config : public ProcessBase {
public:
    /// The table of the game.
    static constexpr const char* kTableFile = "synthetic/P003.csv";

    /// Builds the configuration and reads the table (again on every call). Autoreleased; never
    /// null (filling does not fail).
    static P003Config* create();
    /// Reads the table. Answers true.
    bool init();

    /// getGameConfig as the game's own row type. Never null.
    P003Model* getGameModel();

protected:
    P003Config() = default;
    /// A new P003Model of defaults.
    ConfigModelBase* createModel() const override;
};

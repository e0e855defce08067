#pragma once
/// @file P001Config.h
/// The configuration of game 1 (clam game): its table "synthetic/P001.csv" read into a P001Model
/// (see ProcessBase for the rules; a missing or empty table gives the defaults of P001Model).
///
///     engine::Ref<P001Model> config = GameManager::sharedGameManager()->getP001Config()->getGameModel();

#include "minigame/config/ProcessBase.h"
#include "minigame/config/P001Model.h"

class P001Config : public ProcessBase {
public:
    /// The table of the game.
    static constexpr const char* kTableFile = "synthetic/P001.csv";

    /// Builds the configuration and reads the table (again on every call). Autoreleased; never
    /// null (filling does not fail).
    static P001Config* create();
    /// Reads the table. Answers true.
    bool init();

    /// getGameConfig as the game's own row type. Never null.
    P001Model* getGameModel();

protected:
    P001Config() = default;
    /// A new P001Model of defaults.
    ConfigModelBase* createModel() const override;
};

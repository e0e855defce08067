#pragma once
/// @file P002Config.h
/// The configuration of game 2 (slide game): its table "synthetic/P002.csv" read into a P002Model
/// (see ProcessBase for the rules; a missing or empty table gives the defaults of P002Model).
///
///     engine::Ref<P002Model> config = GameManager::sharedGameManager()->getP002Config()->getGameModel();

#include "minigame/config/ProcessBase.h"
#include "minigame/config/P002Model.h"

class P002Config : public ProcessBase {
public:
    /// The table of the game.
    static constexpr const char* kTableFile = "synthetic/P002.csv";

    /// Builds the configuration and reads the table (again on every call). Autoreleased; never
    /// null (filling does not fail).
    static P002Config* create();
    /// Reads the table. Answers true.
    bool init();

    /// getGameConfig as the game's own row type. Never null.
    P002Model* getGameModel();

protected:
    P002Config() = default;
    /// A new P002Model of defaults.
    ConfigModelBase* createModel() const override;
};

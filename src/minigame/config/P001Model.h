#pragma once
/// @file P001Model.h
/// The configuration row of game 1 (clam game), read from "synthetic/P001.csv": the star scores of
/// ConfigModelBase (columns 0 to 2) and the columns below. A cell that is missing or unusable
/// keeps the default given here (logged).

#include "minigame/config/ConfigModelBase.h"

class P001Model : public ConfigModelBase {
public:
    /// An autoreleased row of defaults.
    static P001Model* create();

    /// Columns 0 to 2, then the game's columns, over the defaults.
    bool readRow(const CSVParse& table, int row, const std::string& tableName) override;

    /// Column 3: coins for finding the fish on every third level (default 5).
    int coinsOnCoinLevel = 5;
    /// Column 4: points for a find, times the level's points factor (default 1000).
    int pointsPerFind = 1000;
    /// Column 5: seconds added to the level's choice time (default -2.5).
    float choiceTimeOffset = -2.5f;
    /// Column 6: least choice time in seconds (default 1.2).
    float minChoiceTime = 1.2f;

protected:
    P001Model() = default;
};

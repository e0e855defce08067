#pragma once
/// @file P007Model.h
/// The configuration row of game 7 (whack the octopus), read from "synthetic/P007.csv": the star scores of
/// ConfigModelBase (columns 0 to 2) and the columns below. A cell that is missing or unusable
/// keeps the default given here (logged).

#include "minigame/config/ConfigModelBase.h"

class P007Model : public ConfigModelBase {
public:
    /// An autoreleased row of defaults.
    static P007Model* create();

    /// Columns 0 to 2, then the game's columns, over the defaults.
    bool readRow(const CSVParse& table, int row, const std::string& tableName) override;

    /// Column 4: seconds of a clock pick-up (default 0).
    int secondsPerClock = 0;
    /// Column 3: coins of a coin pick-up (default 0).
    int coinsPerCoin = 0;
    /// Column 5: points per hit (a tough octopus counts double) (default 0).
    int pointsPerHit = 0;

protected:
    P007Model() = default;
};

#pragma once
/// @file P004Model.h
/// The configuration row of game 4 (water polo game), read from "synthetic/P004.csv": the star scores of
/// ConfigModelBase (columns 0 to 2) and the columns below. A cell that is missing or unusable
/// keeps the default given here (logged).

#include "minigame/config/ConfigModelBase.h"

class P004Model : public ConfigModelBase {
public:
    /// An autoreleased row of defaults.
    static P004Model* create();

    /// Columns 0 to 2, then the game's columns, over the defaults.
    bool readRow(const CSVParse& table, int row, const std::string& tableName) override;

    /// Column 4: coins of a hit coin (default 5).
    int coinsPerCoin = 5;
    /// Column 3: seconds of a hit clock (default 2).
    float secondsPerClock = 2.f;
    /// Column 5: points for a ball that goes in (default 500).
    int pointsPerGoal = 500;
    /// Column 6: read, not used by the game (default 1000).
    int extraPoints = 1000;

protected:
    P004Model() = default;
};

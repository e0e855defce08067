#pragma once
/// @file P008Model.h
/// The configuration row of game 8 (bumper boats), read from "synthetic/P008.csv": the star scores of
/// ConfigModelBase (columns 0 to 2) and the columns below. A cell that is missing or unusable
/// keeps the default given here (logged).

#include "minigame/config/ConfigModelBase.h"

class P008Model : public ConfigModelBase {
public:
    /// An autoreleased row of defaults.
    static P008Model* create();

    /// Columns 0 to 2, then the game's columns, over the defaults.
    bool readRow(const CSVParse& table, int row, const std::string& tableName) override;

    /// Column 4: coins of a coin boat (default 10).
    int coinsPerCoin = 10;
    /// Column 3: seconds of a clock boat (default 4).
    float secondsPerClock = 4.f;
    /// Column 5: points for a boat pushed out (default 1000).
    int knockoutPoints = 1000;
    /// Column 6: points for each hit on the shark boat (and again for sinking it) (default 3000).
    int bossHitPoints = 3000;

protected:
    P008Model() = default;
};

#pragma once
/// @file P002Model.h
/// The configuration row of game 2 (slide game), read from "synthetic/P002.csv": the star scores of
/// ConfigModelBase (columns 0 to 2) and the columns below. A cell that is missing or unusable
/// keeps the default given here (logged).

#include "minigame/config/ConfigModelBase.h"

class P002Model : public ConfigModelBase {
public:
    /// An autoreleased row of defaults.
    static P002Model* create();

    /// Columns 0 to 2, then the game's columns, over the defaults.
    bool readRow(const CSVParse& table, int row, const std::string& tableName) override;

    /// Column 4: coins of a coin bubble (default 5).
    int coinsPerCoin = 5;
    /// Column 3: seconds added by a clock bubble (default 3).
    float secondsPerClock = 3.f;
    /// Column 5: points per second and per unit of speed while sliding (default 5).
    int distancePoints = 5;
    /// Column 6: unit of the bonus for every 3 seconds without a crash (default 0).
    int survivalPoints = 0;
    /// Column 7: speed gained per second (default 4).
    float acceleration = 4.f;
    /// Column 8: highest speed (the ride starts at 70) (default 260).
    float topSpeed = 260.f;

protected:
    P002Model() = default;
};

#pragma once
/// @file P003Model.h
/// The configuration row of game 3 (bubble shooting game), read from "synthetic/P003.csv": the star scores of
/// ConfigModelBase (columns 0 to 2) and the columns below. A cell that is missing or unusable
/// keeps the default given here (logged).

#include "minigame/config/ConfigModelBase.h"

class P003Model : public ConfigModelBase {
public:
    /// An autoreleased row of defaults.
    static P003Model* create();

    /// Columns 0 to 2, then the game's columns, over the defaults.
    bool readRow(const CSVParse& table, int row, const std::string& tableName) override;

    /// Column 4: seconds of a clock bubble (doubled on every third hit in a row) (default 0).
    int secondsPerClock = 0;
    /// Column 3: coins of a coin bubble (doubled likewise) (default 0).
    int coinsPerCoin = 0;
    /// Column 5: points for a burst bubble (default 0).
    int pointsPerBubble = 0;

protected:
    P003Model() = default;
};

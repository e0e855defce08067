#pragma once
/// @file P005Model.h
/// The configuration row of game 5 (water fight), read from "synthetic/P005.csv": the star scores of
/// ConfigModelBase (columns 0 to 2) and the columns below. A cell that is missing or unusable
/// keeps the default given here (logged).

#include "minigame/config/ConfigModelBase.h"

class P005Model : public ConfigModelBase {
public:
    /// An autoreleased row of defaults.
    static P005Model* create();

    /// Columns 0 to 2, then the game's columns, over the defaults.
    bool readRow(const CSVParse& table, int row, const std::string& tableName) override;

    /// Column 3: points for a hit that does not finish the target (default 50).
    int pointsPerHit = 50;
    /// Column 4: points for finishing a target, times the target's strength (default 100).
    int knockoutPoints = 100;

protected:
    P005Model() = default;
};

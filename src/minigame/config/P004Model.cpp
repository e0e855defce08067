/*
 * Applies one table row to the defaults and gathers the outcome of every cell into a single
 * result.
 */
#include "minigame/config/P004Model.h"

P004Model* P004Model::create() {
    auto* row = new P004Model();
    row->autorelease();
    return row;
}

bool P004Model::readRow(const CSVParse& table, int row, const std::string& tableName) {
    bool all = ConfigModelBase::readRow(table, row, tableName);
    all = readIntCell(table, row, 4, "coinsPerCoin", tableName, 0, coinsPerCoin) && all;
    // Zero is allowed, but a cell of -1 leaves a fresh row at 2 seconds.
    all = readFloatCell(table, row, 3, "secondsPerClock", tableName, 0.f, secondsPerClock) && all;
    all = readIntCell(table, row, 5, "pointsPerGoal", tableName, 0, pointsPerGoal) && all;
    // A bad cell here makes the whole result false, like any other column.
    all = readIntCell(table, row, 6, "extraPoints", tableName, 0, extraPoints) && all;
    return all;
}

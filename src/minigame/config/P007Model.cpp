/*
 * Combines the shared star scores with three integer game columns, keeping the present value of
 * each cell that fails.
 */
#include "minigame/config/P007Model.h"

P007Model* P007Model::create() {
    auto* row = new P007Model();
    row->autorelease();
    return row;
}

bool P007Model::readRow(const CSVParse& table, int row, const std::string& tableName) {
    bool all = ConfigModelBase::readRow(table, row, tableName);
    all = readIntCell(table, row, 4, "secondsPerClock", tableName, 0, secondsPerClock) && all;
    all = readIntCell(table, row, 3, "coinsPerCoin", tableName, 0, coinsPerCoin) && all;
    // If only this cell fails, the coins and seconds just read stay in place and the result is
    // false.
    all = readIntCell(table, row, 5, "pointsPerHit", tableName, 0, pointsPerHit) && all;
    return all;
}

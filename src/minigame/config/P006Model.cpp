/*
 * Fills a row from the table, star scores first, then three integer columns that accept zero but
 * no negative value.
 */
#include "minigame/config/P006Model.h"

P006Model* P006Model::create() {
    auto* row = new P006Model();
    row->autorelease();
    return row;
}

bool P006Model::readRow(const CSVParse& table, int row, const std::string& tableName) {
    bool all = ConfigModelBase::readRow(table, row, tableName);
    all = readIntCell(table, row, 4, "secondsPerClock", tableName, 0, secondsPerClock) && all;
    // A failed clock cell does not stop this read; it only keeps the final result false.
    all = readIntCell(table, row, 3, "coinsPerCoin", tableName, 0, coinsPerCoin) && all;
    all = readIntCell(table, row, 5, "pointsPerHit", tableName, 0, pointsPerHit) && all;
    return all;
}

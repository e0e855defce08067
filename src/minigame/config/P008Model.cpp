/*
 * Fills one typed row from a table line, base columns first, and reports whether every read
 * succeeded.
 */
#include "minigame/config/P008Model.h"

P008Model* P008Model::create() {
    auto* row = new P008Model();
    row->autorelease();
    return row;
}

bool P008Model::readRow(const CSVParse& table, int row, const std::string& tableName) {
    bool all = ConfigModelBase::readRow(table, row, tableName);
    // The read stands left of "&& all", so an earlier failure does not skip the later cells.
    all = readIntCell(table, row, 4, "coinsPerCoin", tableName, 0, coinsPerCoin) && all;
    all = readFloatCell(table, row, 3, "secondsPerClock", tableName, 0.f, secondsPerClock) && all;
    all = readIntCell(table, row, 5, "knockoutPoints", tableName, 0, knockoutPoints) && all;
    all = readIntCell(table, row, 6, "bossHitPoints", tableName, 0, bossHitPoints) && all;
    return all;
}

/*
 * Reads the shared star scores and then six game columns, each checked on its own, so one bad cell
 * leaves the others usable.
 */
#include "minigame/config/P002Model.h"

P002Model* P002Model::create() {
    auto* row = new P002Model();
    row->autorelease();
    return row;
}

bool P002Model::readRow(const CSVParse& table, int row, const std::string& tableName) {
    bool all = ConfigModelBase::readRow(table, row, tableName);
    // Cells are addressed by column number, so reading 4 before 3 changes only the order of log
    // lines.
    all = readIntCell(table, row, 4, "coinsPerCoin", tableName, 0, coinsPerCoin) && all;
    all = readFloatCell(table, row, 3, "secondsPerClock", tableName, 0.f, secondsPerClock) && all;
    all = readIntCell(table, row, 5, "distancePoints", tableName, 0, distancePoints) && all;
    all = readIntCell(table, row, 6, "survivalPoints", tableName, 0, survivalPoints) && all;
    all = readFloatCell(table, row, 7, "acceleration", tableName, 0.f, acceleration) && all;
    // The minimum is inclusive: 70 is accepted, while 60 leaves a fresh row at 260.
    all = readFloatCell(table, row, 8, "topSpeed", tableName, 70.f, topSpeed) && all;
    return all;
}

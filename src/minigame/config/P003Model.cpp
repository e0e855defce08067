/*
 * Overlays table cells on a row whose own columns all start at zero.
 */
#include "minigame/config/P003Model.h"

P003Model* P003Model::create() {
    auto* row = new P003Model();
    row->autorelease();
    return row;
}

bool P003Model::readRow(const CSVParse& table, int row, const std::string& tableName) {
    bool all = ConfigModelBase::readRow(table, row, tableName);
    // Read as an integer, unlike the decimal clock seconds of P002Model. Calling before && all
    // keeps later columns being read after a failure.
    all = readIntCell(table, row, 4, "secondsPerClock", tableName, 0, secondsPerClock) && all;
    all = readIntCell(table, row, 3, "coinsPerCoin", tableName, 0, coinsPerCoin) && all;
    all = readIntCell(table, row, 5, "pointsPerBubble", tableName, 0, pointsPerBubble) && all;
    return all;
}

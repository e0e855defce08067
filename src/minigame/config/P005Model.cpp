/*
 * Reads two point columns after the shared star scores.
 */
#include "minigame/config/P005Model.h"

P005Model* P005Model::create() {
    auto* row = new P005Model();
    row->autorelease();
    return row;
}

bool P005Model::readRow(const CSVParse& table, int row, const std::string& tableName) {
    bool all = ConfigModelBase::readRow(table, row, tableName);
    // Runs even when the star scores were rejected, since the call precedes && all; a cell of -1
    // leaves a fresh row at 50.
    all = readIntCell(table, row, 3, "pointsPerHit", tableName, 0, pointsPerHit) && all;
    all = readIntCell(table, row, 4, "knockoutPoints", tableName, 0, knockoutPoints) && all;
    return all;
}

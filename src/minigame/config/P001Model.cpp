/*
 * Lays a table row over the defaults, the shared star scores first, and reports whether every cell
 * was used.
 */
#include "minigame/config/P001Model.h"

#include <limits>

P001Model* P001Model::create() {
    auto* row = new P001Model();
    row->autorelease();
    return row;
}

bool P001Model::readRow(const CSVParse& table, int row, const std::string& tableName) {
    bool all = ConfigModelBase::readRow(table, row, tableName);
    // The read stands left of && so an earlier failure cannot short-circuit it and skip this
    // column.
    all = readIntCell(table, row, 3, "coinsOnCoinLevel", tableName, 0, coinsOnCoinLevel) && all;
    all = readIntCell(table, row, 4, "pointsPerFind", tableName, 0, pointsPerFind) && all;
    // The lowest finite float as minimum lets negative offsets such as -2.5 through.
    all = readFloatCell(table, row, 5, "choiceTimeOffset", tableName, -std::numeric_limits<float>::max(), choiceTimeOffset) && all;
    all = readFloatCell(table, row, 6, "minChoiceTime", tableName, 0.1f, minChoiceTime) && all;
    return all;
}

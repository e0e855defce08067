#include "minigame/config/ConfigModelBase.h"

#include "engine/base/Log.h"
#include "minigame/CSVParse.h"

namespace {

constexpr const char* kTag = "FyxUtils";

void logKept(const std::string& tableName, int row, int column, const char* name, const char* why) {
    const std::string message = tableName + " row " + std::to_string(row) + " column " + std::to_string(column) +
                                " (" + name + "): " + why + ", default kept";
    engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "ConfigModelBase::readRow", message.c_str());
}

/// The integer and the decimal cells alike: reads the cell with read (CSVParse's strict reader
/// for T) into member when it holds a value of at least minimum; otherwise keeps member and logs
/// why (notNumber: what a cell the reader refuses fails to be).
template <typename T>
bool readCell(const CSVParse& table, int row, int column, const char* name, const std::string& tableName,
              T minimum, T& member, bool (CSVParse::*read)(int, int, T&) const, const char* notNumber) {
    if (!table.hasCell(row, column)) {
        logKept(tableName, row, column, name, "missing");
        return false;
    }
    T value{};
    if (!(table.*read)(row, column, value)) {
        logKept(tableName, row, column, name, notNumber);
        return false;
    }
    if (value < minimum) {
        logKept(tableName, row, column, name, "too small");
        return false;
    }
    member = value;
    return true;
}

}  // namespace

ConfigModelBase* ConfigModelBase::create() {
    auto* row = new ConfigModelBase();
    row->autorelease();
    return row;
}

ConfigModelBase::~ConfigModelBase() = default;

bool ConfigModelBase::readRow(const CSVParse& table, int row, const std::string& tableName) {
    int one = oneStarScore, two = twoStarScore, three = threeStarScore;
    bool all = readIntCell(table, row, 0, "oneStarScore", tableName, 1, one);
    all = readIntCell(table, row, 1, "twoStarScore", tableName, 1, two) && all;
    all = readIntCell(table, row, 2, "threeStarScore", tableName, 1, three) && all;
    if (one < two && two < three) {
        oneStarScore = one;
        twoStarScore = two;
        threeStarScore = three;
    } else {
        // Thresholds out of order would light stars for nothing or never; the three go together.
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "ConfigModelBase::readRow",
                    (tableName + ": star scores do not rise, defaults kept").c_str());
        oneStarScore = kDefaultOneStarScore;
        twoStarScore = kDefaultTwoStarScore;
        threeStarScore = kDefaultThreeStarScore;
        all = false;
    }
    return all;
}

bool ConfigModelBase::readIntCell(const CSVParse& table, int row, int column, const char* name,
                                  const std::string& tableName, int minimum, int& member) {
    return readCell(table, row, column, name, tableName, minimum, member, &CSVParse::readInt, "not an integer");
}

bool ConfigModelBase::readFloatCell(const CSVParse& table, int row, int column, const char* name,
                                    const std::string& tableName, float minimum, float& member) {
    return readCell(table, row, column, name, tableName, minimum, member, &CSVParse::readFloat, "not a number");
}

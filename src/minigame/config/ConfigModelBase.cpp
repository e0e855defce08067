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
    if (!table.hasCell(row, column)) {
        logKept(tableName, row, column, name, "missing");
        return false;
    }
    int value = 0;
    if (!table.readInt(row, column, value)) {
        logKept(tableName, row, column, name, "not an integer");
        return false;
    }
    if (value < minimum) {
        logKept(tableName, row, column, name, "too small");
        return false;
    }
    member = value;
    return true;
}

bool ConfigModelBase::readFloatCell(const CSVParse& table, int row, int column, const char* name,
                                    const std::string& tableName, float minimum, float& member) {
    if (!table.hasCell(row, column)) {
        logKept(tableName, row, column, name, "missing");
        return false;
    }
    float value = 0.f;
    if (!table.readFloat(row, column, value)) {
        logKept(tableName, row, column, name, "not a number");
        return false;
    }
    if (value < minimum) {
        logKept(tableName, row, column, name, "too small");
        return false;
    }
    member = value;
    return true;
}

#pragma once
/// @file ConfigModelBase.h
/// One configuration row of an attraction's balance table: the three star scores shared by every
/// table, and (in the subclasses P001Model ... P008Model) the game's own columns.
///
/// A row starts with its defaults. readRow lays a table row over them cell by cell: a cell that
/// is missing, holds no number, or holds a value the game cannot use (below the column's least
/// value) keeps the default and is logged, so a short or damaged table never hands the game -1
/// points, -1 coins or a star score of nothing. Star scores that are not positive and strictly
/// rising (one < two < three) go back to their defaults as a group.
///
/// Ownership: a reference-counted engine object; create() answers it autoreleased and the game
/// that asks for it retains it for as long as its scene lives.

#include <string>

#include "engine/base/Object.h"

class CSVParse;

class ConfigModelBase : public engine::Object {
public:
    /// The star scores when a table gives none.
    static constexpr int kDefaultOneStarScore = 10000;
    static constexpr int kDefaultTwoStarScore = 20000;
    static constexpr int kDefaultThreeStarScore = 30000;

    /// An autoreleased row of defaults.
    static ConfigModelBase* create();
    ~ConfigModelBase() override;

    /// Reads columns 0..2 (and, in subclasses, the game's columns) of row over the defaults.
    /// tableName names the table in log lines. Answers true when every cell was used.
    virtual bool readRow(const CSVParse& table, int row, const std::string& tableName);

    /// Score for one, two and three stars (column 0, 1, 2).
    int oneStarScore = kDefaultOneStarScore;
    int twoStarScore = kDefaultTwoStarScore;
    int threeStarScore = kDefaultThreeStarScore;

protected:
    ConfigModelBase() = default;

    /// Reads an integer cell into member when it holds an integer of at least minimum; otherwise
    /// keeps member and logs "<table> row r column c (<name>): <why>, default kept". Answers
    /// whether the cell was used.
    static bool readIntCell(const CSVParse& table, int row, int column, const char* name, const std::string& tableName,
                            int minimum, int& member);
    /// The same for a decimal cell.
    static bool readFloatCell(const CSVParse& table, int row, int column, const char* name,
                              const std::string& tableName, float minimum, float& member);
};

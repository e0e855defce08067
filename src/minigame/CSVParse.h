#pragma once
/// @file CSVParse.h
/// The reader of the attractions' balance tables ("synthetic/P001.csv" ... "synthetic/P008.csv"):
/// a whole file of comma-separated lines split into rows of text fields.
///
///     CSVParse table;
///     if (!table.openFile("synthetic/P001.csv")) { /* missing or unreadable: logged */ }
///     int coins = table.getConvertToIntData(1, 3);    // atoi-like, -1 outside the table
///     int points;
///     if (table.readInt(1, 4, points)) { ... }       // strict: false for a missing or bad cell
///
/// Format:
/// - Lines end at a line feed; empty lines are skipped. A carriage return before the line feed
///   (a file saved with Windows line ends) is dropped, so both kinds of file give the same fields.
///   A UTF-8 byte-order mark at the start of the file is dropped as well.
/// - Fields are separated by any character of the separator text ("," for every table). A field
///   that starts with a double quote is quoted: inside it "" stands for one double quote, the
///   next single double quote ends the quoted part, and whatever follows it up to the next
///   separator is appended as it is. Unquoted fields run to the next separator. Nothing is
///   trimmed. A line ending with a separator has a last, empty field.
/// - Row 0 is the header of every table; the reader itself treats it like any other row.
///
/// Conversions: getConvertToIntData reads like the C library's atoi (leading blanks, a sign,
/// digits, anything after ignored, no digits give 0) and getConvertToFloatData like strtod. The
/// strict readInt / readFloat answer false for a cell that is missing or holds no number (only
/// blanks may follow the number), so a configuration can keep its default and log the cell.
///
/// A plain value class, owned by whoever makes it. No engine state is touched except file reads
/// through engine::FileUtils (relative names through the game's search folders).

#include <cstddef>
#include <string>
#include <vector>

class CSVParse {
public:
    /// A reader whose fields are separated by any character of separator (default ",").
    explicit CSVParse(std::string separator = ",");

    /// Reads the file (a relative name through the game's search folders), splits it as above and
    /// appends its rows. Answers false, with one log line and nothing appended, when the file
    /// cannot be found or read. An empty file answers true and adds no row.
    bool openFile(const std::string& path);
    /// Splits text as openFile splits a file's content and appends its rows.
    void parseText(const std::string& text);

    /// The field, or "" when the row or the column does not exist.
    std::string getData(int row, int column) const;
    /// The first row whose field in column equals text exactly, or -1.
    int findColsData(int column, const std::string& text) const;
    /// The field read like atoi, or -1 when the row or the column does not exist.
    int getConvertToIntData(int row, int column) const;
    /// The field read like strtod (narrowed to float), or 0 when the row or the column does not
    /// exist.
    float getConvertToFloatData(int row, int column) const;

    /// True when the cell exists.
    bool hasCell(int row, int column) const;
    /// Strict integer: true with the value (clamped to the int range) when the cell exists and
    /// holds an integer with nothing but blanks after it; false otherwise (value untouched).
    bool readInt(int row, int column, int& value) const;
    /// Strict decimal: as readInt for a finite decimal number (strtod's syntax).
    bool readFloat(int row, int column, float& value) const;

    /// Every row read, in file order.
    const std::vector<std::vector<std::string>>& getRows() const { return rows_; }
    int getRowCount() const { return static_cast<int>(rows_.size()); }
    /// The fields of row (0 for a row that does not exist).
    int getColumnCount(int row) const;
    /// The largest number of fields seen in one row.
    int getMaxColumns() const { return maxColumns_; }
    /// The separator characters.
    const std::string& getFieldSeparator() const { return fieldSeparator_; }

    // --- Splitting steps -------------------------------------------------------------------------

    /// Cuts text at every separator character into lines (appended), skipping empty pieces.
    static void StringSplit(const std::string& text, std::vector<std::string>& lines, char separator);
    /// Splits one line into fields (appended). Answers the number of fields.
    int split(std::vector<std::string>& fields, const std::string& line) const;
    /// Reads an unquoted field starting at position into field; answers the position of the
    /// separator after it, or the line's length.
    size_t advplain(const std::string& line, std::string& field, size_t position) const;
    /// Reads a quoted field whose opening quote is at position - 1 into field; answers the
    /// position of the separator after it, or the line's length.
    size_t advquoted(const std::string& line, std::string& field, size_t position) const;

private:
    const std::string* cell(int row, int column) const;

    std::vector<std::vector<std::string>> rows_;
    std::string fieldSeparator_;
    int maxColumns_ = 0;
};

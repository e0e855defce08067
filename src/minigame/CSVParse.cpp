/*
 * Turns comma-separated text into rows of string fields and reads single cells back as text, whole
 * numbers or decimals. openFile loads a file and hands its content to parseText, which cuts it
 * into lines with StringSplit and each line into fields with split; split chooses advquoted or
 * advplain for a field by its first character. Rows are appended and stay, so a second openFile or
 * parseText adds its rows below the earlier ones. Lookups of a cell go through cell, and each
 * turns a null answer into its own default or a false.
 */
#include "minigame/CSVParse.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace {

constexpr const char* kTag = "FyxUtils";
constexpr char kQuote = '"';

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

/// True when nothing but blanks is left from position on.
bool onlyBlanksFrom(const char* p) {
    while (*p && isBlank(*p)) ++p;
    // What follows a number may be blank or nothing at all: the rest of "12  " passes, the rest of
    // "12x" stops at the x and fails.
    return *p == '\0';
}

}  // namespace

// An empty separator would match nowhere and leave each line as a single field, so a comma takes
// its place. In a longer text each character separates on its own: ";," cuts at either.
CSVParse::CSVParse(std::string separator) : fieldSeparator_(separator.empty() ? std::string(",") : std::move(separator)) {}

bool CSVParse::openFile(const std::string& path) {
    engine::FileUtils& files = engine::FileUtils::shared();
    if (path.empty() || !files.isFileExist(path)) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "CSVParse::openFile", ("no table " + path).c_str());
        return false;
    }
    std::optional<std::string> data = files.getFileData(path);  // logs its own failures
    if (!data) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "CSVParse::openFile", ("cannot read " + path).c_str());
        return false;
    }
    parseText(*data);
    return true;
}

void CSVParse::parseText(const std::string& text) {
    std::string body = text;
    // A byte-order mark would otherwise stick to the first field of the header.
    if (body.size() >= 3 && static_cast<unsigned char>(body[0]) == 0xEF &&
        static_cast<unsigned char>(body[1]) == 0xBB && static_cast<unsigned char>(body[2]) == 0xBF)
        body.erase(0, 3);
    std::vector<std::string> lines;
    // Lines are cut before quotes are looked at, so a quoted field cannot hold a line feed; the
    // row ends there.
    StringSplit(body, lines, '\n');
    for (std::string& line : lines) {
        // This has to come before the empty test: a blank line of a Windows file is a lone
        // carriage return, and split would make a row with one field of it and shift the row
        // numbers after it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;  // a line that held only the carriage return
        std::vector<std::string> fields;
        const int n = split(fields, line);
        if (n > maxColumns_) maxColumns_ = n;
        rows_.push_back(std::move(fields));
    }
}

void CSVParse::StringSplit(const std::string& text, std::vector<std::string>& lines, char separator) {
    size_t start = 0;
    // After a final separator start equals the text's length; the search then finds nothing, no
    // piece is added and the loop ends.
    while (start <= text.size()) {
        const size_t end = text.find(separator, start);
        const size_t stop = end == std::string::npos ? text.size() : end;
        if (stop > start) lines.push_back(text.substr(start, stop - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

int CSVParse::split(std::vector<std::string>& fields, const std::string& line) const {
    int count = 0;
    size_t i = 0;
    // Each pass reads one field; the loop runs once more after a trailing separator so that
    // "a,b," gives a last, empty field.
    while (true) {
        std::string field;
        size_t end;
        // A quote counts only as the very first character, so a field with a blank before its
        // quote is read as plain text, quotes included. The length check covers the pass after a
        // trailing separator, where i is the line's length.
        if (i < line.size() && line[i] == kQuote) end = advquoted(line, field, i + 1);
        else end = advplain(line, field, i);
        fields.push_back(std::move(field));
        ++count;
        if (end >= line.size()) break;
        i = end + 1;
    }
    return count;
}

size_t CSVParse::advplain(const std::string& line, std::string& field, size_t position) const {
    const size_t end = line.find_first_of(fieldSeparator_, position);
    const size_t stop = end == std::string::npos ? line.size() : end;
    field = line.substr(position, stop - position);
    return stop;
}

size_t CSVParse::advquoted(const std::string& line, std::string& field, size_t position) const {
    field.clear();
    size_t i = position;
    // Separators inside the quotes are kept as text. The field "a""b"c followed by a comma is read
    // as a"bc, and the answer is the position of that comma.
    for (; i < line.size(); ++i) {
        if (line[i] == kQuote) {
            if (i + 1 < line.size() && line[i + 1] == kQuote) {
                field += kQuote;  // "" inside a quoted field is one quote
                ++i;
                continue;
            }
            // The closing quote: the rest up to the separator is taken as it is.
            const size_t end = line.find_first_of(fieldSeparator_, i + 1);
            const size_t stop = end == std::string::npos ? line.size() : end;
            field += line.substr(i + 1, stop - i - 1);
            return stop;
        }
        field += line[i];
    }
    return i;  // an unclosed quote runs to the end of the line
}

const std::string* CSVParse::cell(int row, int column) const {
    if (row < 0 || column < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
    const std::vector<std::string>& fields = rows_[static_cast<size_t>(row)];
    // Rows may differ in length, so the column is checked against this row and not against
    // maxColumns_.
    if (column >= static_cast<int>(fields.size())) return nullptr;
    return &fields[static_cast<size_t>(column)];
}

std::string CSVParse::getData(int row, int column) const {
    const std::string* c = cell(row, column);
    return c ? *c : std::string();
}

int CSVParse::findColsData(int column, const std::string& text) const {
    // The search starts at row 0, so a header text can match too; rows too short for the column
    // are passed over.
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const std::string* c = cell(r, column);
        if (c && *c == text) return r;
    }
    return -1;
}

int CSVParse::getConvertToIntData(int row, int column) const {
    const std::string* c = cell(row, column);
    if (!c) return -1;
    // atoi's reading, without its undefined behaviour on overflow.
    errno = 0;
    const long long v = std::strtoll(c->c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

float CSVParse::getConvertToFloatData(int row, int column) const {
    const std::string* c = cell(row, column);
    if (!c) return 0.f;
    return static_cast<float>(std::strtod(c->c_str(), nullptr));
}

bool CSVParse::hasCell(int row, int column) const { return cell(row, column) != nullptr; }

bool CSVParse::readInt(int row, int column, int& value) const {
    const std::string* c = cell(row, column);
    if (!c) return false;
    const char* begin = c->c_str();
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(begin, &end, 10);
    // No digits leaves end at begin. "1.5" fails here as well, because the reading stops at the
    // point.
    if (end == begin || !onlyBlanksFrom(end)) return false;
    value = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    return true;
}

bool CSVParse::readFloat(int row, int column, float& value) const {
    const std::string* c = cell(row, column);
    if (!c) return false;
    const char* begin = c->c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    // strtod also accepts "inf" and "nan" and gives infinity for a number too large for a double;
    // these are refused here.
    if (end == begin || !onlyBlanksFrom(end) || !std::isfinite(v)) return false;
    // A double such as 1e39 is finite but beyond what a float holds, so it is stored as 3.0e38.
    const double limit = 3.0e38;  // keep the narrowing finite
    value = static_cast<float>(v > limit ? limit : v < -limit ? -limit : v);
    return true;
}

int CSVParse::getColumnCount(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return 0;
    return static_cast<int>(rows_[static_cast<size_t>(row)].size());
}

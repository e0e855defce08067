// yol::Json on malformed text: null, the position and reason of the first fault, one log line,
// and never a read past the given bytes (every text sits flush against an unreadable page).

#include <gtest/gtest.h>

#include <string>

#include "GuardedText.h"
#include "support/ScratchFolder.h"
#include "yol/json/Json.h"

using namespace yol;

namespace {

// One row of the table below: a text that must be refused, and the fault the parser must report
// for it. The three position fields describe the same byte, so changing a text means recomputing
// all three.
struct MalformedCase {
    // Becomes the suffix of the test's name, so it has to be unique in the table and use only
    // characters GoogleTest accepts in names.
    const char* label;
    // A std::string rather than a C string, because some rows contain NUL bytes that have to reach
    // the parser.
    std::string text;
    // Counted in bytes from 0, and may equal the text's size when the input ends too early.
    size_t offset;
    int line;
    // Counted from 1 in characters, not bytes: in MultiLinePosition the two-byte é takes one
    // column, so x at byte 10, eight bytes after its line began, is column 8. A leading byte order
    // mark takes none, so PositionAfterBom reports byte 4 as column 2.
    int column;
    const char* reason;
};

// Balanced brackets, so the nesting limit is the only thing wrong with the text once levels
// exceeds it.
std::string deep(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

class YolJsonMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(YolJsonMalformed, AnswersNullWithThePositionOfTheFault) {
    const MalformedCase& c = GetParam();
    enginetest::LogCapture log;
    // For the Empty row the pointer itself is the start of the unreadable page, so even a peek at
    // the first byte faults.
    yoltest::GuardedText guarded(c.text);
    EXPECT_EQ(Json_create(guarded.data(), guarded.size()), nullptr);
    // Taken before any other parse, since a later Json_create replaces the stored error.
    JsonError error = Json_getError();
    EXPECT_TRUE(error.failed);
    EXPECT_EQ(error.offset, c.offset);
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.column, c.column);
    EXPECT_STREQ(error.reason, c.reason);
    std::string where = "at line " + std::to_string(c.line) + ", column " + std::to_string(c.column) + " (byte " +
                        std::to_string(c.offset) + ")";
    EXPECT_TRUE(log.has({"FyxUtils: Json_create: ", c.reason, where})) << log.dump();
}

const std::string kTruncatedScene = R"({"widgetTree":{"children":[{"classname":"Image)";

// Which byte gets the blame depends on the fault. A bad escape is reported at its backslash and
// bad UTF-8 at the sequence's first byte, even when the end cuts it short. An unterminated string
// is reported at the end of the text, not at its opening quote; so CutInsideHex gives 5, while
// BadHexDigit gives 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, YolJsonMalformed,
    ::testing::Values(
        MalformedCase{"Empty", "", 0, 1, 1, "unexpected end of input"},
        MalformedCase{"OnlyWhitespace", "  \n ", 4, 2, 2, "unexpected end of input"},
        MalformedCase{"UnterminatedString", R"({"a":"abc)", 9, 1, 10, "unterminated string"},
        MalformedCase{"BackslashAtTheEnd", "\"ab\\", 4, 1, 5, "unterminated string"},
        MalformedCase{"BadEscape", R"(["a\x"])", 3, 1, 4, "invalid escape"},
        MalformedCase{"BadHexDigit", R"("\u12G4")", 1, 1, 2, "invalid \\u escape"},
        MalformedCase{"CutInsideHex", "\"\\u12", 5, 1, 6, "unterminated string"},
        MalformedCase{"EscapedNul", R"("\u0000")", 1, 1, 2, "\\u0000 in string"},
        MalformedCase{"LoneHighSurrogate", R"(["ok","\uD800"])", 7, 1, 8, "lone surrogate"},
        MalformedCase{"HighSurrogateThenOther", R"("\uD800\u0041")", 1, 1, 2, "lone surrogate"},
        MalformedCase{"HighSurrogateThenBadHex", R"("\uD800\uDZ00")", 7, 1, 8, "invalid \\u escape"},
        MalformedCase{"LoneLowSurrogate", R"("\uDC00")", 1, 1, 2, "lone surrogate"},
        MalformedCase{"TabInString", "[\"a\tb\"]", 3, 1, 4, "control character in string"},
        MalformedCase{"NewlineInString", "{\"a\":\"x\ny\"}", 7, 1, 8, "control character in string"},
        MalformedCase{"OverlongUtf8", "\"\xC0\xAF\"", 1, 1, 2, "invalid UTF-8 in string"},
        MalformedCase{"EncodedSurrogate", "\"ab\xED\xA0\x80\"", 3, 1, 4, "invalid UTF-8 in string"},
        MalformedCase{"BeyondU10FFFF", "\"\xF4\x90\x80\x80\"", 1, 1, 2, "invalid UTF-8 in string"},
        MalformedCase{"Utf8CutByTheEnd", "\"\xE4\xB8", 1, 1, 2, "invalid UTF-8 in string"},
        MalformedCase{"TrailingCommaInArray", "[1,2,]", 5, 1, 6, "expected a value"},
        MalformedCase{"TrailingCommaInObject", R"({"a":1,})", 7, 1, 8, "expected a member name"},
        MalformedCase{"MissingColon", R"({"a" 1})", 5, 1, 6, "expected ':'"},
        MalformedCase{"MissingComma", R"({"a":1 "b":2})", 7, 1, 8, "expected ',' or '}'"},
        MalformedCase{"MissingBracket", "[1 2]", 3, 1, 4, "expected ',' or ']'"},
        MalformedCase{"UnquotedName", "{a:1}", 1, 1, 2, "expected a member name"},
        MalformedCase{"TooDeep", deep(kJsonMaxDepth + 1), kJsonMaxDepth, 1, kJsonMaxDepth + 1, "nesting too deep"},
        MalformedCase{"TooDeepMixed", [] {
                          std::string s;
                          // Each unit is 6 bytes and opens an object and an array. 128 units make
                          // 256 levels, so the brace at byte 768 opens level 257 and is refused.
                          // The 128 is written out, so this row must change along with
                          // kJsonMaxDepth.
                          for (int i = 0; i < 200; ++i) s += "{\"k\":[";
                          return s;
                      }(), 6 * 128, 1, 6 * 128 + 1, "nesting too deep"},  // 2 levels per unit
        MalformedCase{"TruncatedScene", kTruncatedScene, kTruncatedScene.size(), 1, int(kTruncatedScene.size()) + 1,
                      "unterminated string"},
        MalformedCase{"TruncatedAfterComma", "[1,", 3, 1, 4, "unexpected end of input"},
        MalformedCase{"TruncatedLiteral", "[tru", 4, 1, 5, "unexpected end of input"},
        MalformedCase{"TruncatedNumber", "[1.", 3, 1, 4, "unexpected end of input"},
        MalformedCase{"TruncatedExponent", "1e+", 3, 1, 4, "unexpected end of input"},
        MalformedCase{"BadLiteral", "nulx", 0, 1, 1, "invalid literal"},
        MalformedCase{"CapitalLiteral", "[True]", 1, 1, 2, "expected a value"},
        MalformedCase{"GarbageAfterValue", "{} x", 3, 1, 4, "unexpected text after the value"},
        MalformedCase{"SecondValue", "1 2", 2, 1, 3, "unexpected text after the value"},
        MalformedCase{"TrailingNul", std::string("{}\0", 3), 2, 1, 3, "unexpected text after the value"},
        MalformedCase{"NulBetweenTokens", std::string("[1,\0 2]", 7), 3, 1, 4, "expected a value"},
        MalformedCase{"LeadingZero", "01", 1, 1, 2, "invalid number"},
        MalformedCase{"DotWithoutDigits", "[1.]", 3, 1, 4, "invalid number"},
        MalformedCase{"DotFirst", "[.5]", 1, 1, 2, "expected a value"},
        MalformedCase{"PlusSign", "+1", 0, 1, 1, "expected a value"},
        MalformedCase{"MinusAlone", "[-]", 2, 1, 3, "invalid number"},
        MalformedCase{"ExponentWithoutDigits", "[1e]", 3, 1, 4, "invalid number"},
        MalformedCase{"BeyondDouble", "[1e400]", 1, 1, 2, "number out of range"},
        MalformedCase{"BeyondFloat", "3.5e38", 0, 1, 1, "number out of range"},
        MalformedCase{"MultiLinePosition", "{\n  \"\xC3\xA9\": x\n}", 10, 2, 8, "expected a value"},
        MalformedCase{"PositionAfterBom", "\xEF\xBB\xBF[,]", 4, 1, 2, "expected a value"}),
    [](const ::testing::TestParamInfo<MalformedCase>& row) { return std::string(row.param.label); });

TEST(YolJsonErrors, ASuccessfulParseClearsTheLastError) {
    EXPECT_EQ(Json_create("[1,"), nullptr);
    // Without a recorded failure first, the checks below would pass without showing that anything
    // was cleared.
    ASSERT_TRUE(Json_getError().failed);
    JsonPtr root(Json_create(" [1] "));
    ASSERT_TRUE(root);
    JsonError error = Json_getError();
    EXPECT_FALSE(error.failed);
    // After success the offset is the number of bytes consumed, here all 5, including the trailing
    // space.
    EXPECT_EQ(error.offset, 5u);
    EXPECT_STREQ(error.reason, "");
}

TEST(YolJsonErrors, EveryPrefixOfADocumentFailsInsideItsOwnBytes) {
    // A scene file cut anywhere: every cut must fail (no prefix of an object is whole) and may
    // not look beyond the cut, which the guard page enforces.
    const std::string text = R"({"name":"b\u00e9\"x","v":[1.5e-3,-2,true,false,null,{"k":"\uD83D\uDE00"}]})";
    enginetest::LogCapture log;
    // Stops one short of the full size, so the closing brace is missing from every cut; cut 0 is
    // the empty text.
    for (size_t cut = 0; cut < text.size(); ++cut) {
        yoltest::GuardedText guarded(text.substr(0, cut));
        EXPECT_EQ(Json_create(guarded.data(), guarded.size()), nullptr) << "cut at " << cut;
        // Equality is allowed, as a fault at the end of the input is reported at the cut itself.
        EXPECT_LE(Json_getError().offset, cut);
    }
    // The uncut text must parse, which shows that the failures above came from the cutting and not
    // from the document.
    yoltest::GuardedText whole(text);
    JsonPtr root(Json_create(whole.data(), whole.size()));
    EXPECT_TRUE(root);
}

}  // namespace

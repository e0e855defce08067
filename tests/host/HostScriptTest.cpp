// The script parser: every command's form, comments and quoting, and bad lines reported with
// their line numbers.
#include <gtest/gtest.h>

#include "host/Script.h"
#include "support/ScratchFolder.h"

namespace {

using Type = Script::Command::Type;

// One line of script and the text that describe() must give for it. The two differ where the
// parser drops something, such as extra blanks or a comment, or where describe() adds quotes.
struct GoodLine {
    const char* source;
    const char* canonical;  // Command::describe of the parsed line
};

class HostScriptGoodLine : public ::testing::TestWithParam<GoodLine> {};

TEST_P(HostScriptGoodLine, ParsesToTheCommand) {
    Script s;
    std::vector<std::string> errors;
    // The message falls back to an empty string because errors[0] must not be read when parse
    // fails without reporting anything.
    ASSERT_TRUE(Script::parse(GetParam().source, s, errors)) << (errors.empty() ? "" : errors[0]);
    ASSERT_EQ(s.commands().size(), 1u);
    EXPECT_EQ(s.commands()[0].describe(), GetParam().canonical);
    EXPECT_EQ(s.commands()[0].line, 1);
}

// Paths and keys may be written bare but are described in quotes, so "tapkey playButton" comes
// back as tapkey "playButton". Tabs, outer blanks, a trailing carriage return and a comment after
// the command leave no trace. The escaped text line must come back unchanged, which checks that
// describe() escapes again what the parser unescaped.
INSTANTIATE_TEST_SUITE_P(HostTable, HostScriptGoodLine,
                         ::testing::Values(GoodLine{"wait 1.5", "wait 1.5"}, GoodLine{"wait 0", "wait 0"},
                                           GoodLine{"frames 12", "frames 12"}, GoodLine{"tap 100 200", "tap 100 200"},
                                           GoodLine{"  tap\t-5 768.5  ", "tap -5 768.5"},
                                           GoodLine{"drag 10 20 300 400 0.5", "drag 10 20 300 400 0.5"},
                                           GoodLine{"pinch 512 384 100 300 1", "pinch 512 384 100 300 1"},
                                           GoodLine{"twist 512 384 80 0 90 0.25", "twist 512 384 80 0 90 0.25"},
                                           GoodLine{"key back", "key back"}, GoodLine{"key menu", "key menu"},
                                           GoodLine{"text \"Alpha\"", "text \"Alpha\""},
                                           GoodLine{"text \"a \\\"b\\\" c\\\\d\\n\"", "text \"a \\\"b\\\" c\\\\d\\n\""},
                                           GoodLine{"text \"\"", "text \"\""},
                                           GoodLine{"screenshot out/a.png", "screenshot \"out/a.png\""},
                                           GoodLine{"screenshot \"with space.png\"", "screenshot \"with space.png\""},
                                           GoodLine{"quit", "quit"}, GoodLine{"tap 1 2 # a comment", "tap 1 2"},
                                           GoodLine{"tap 1 2\r", "tap 1 2"},
                                           GoodLine{"tapkey playButton", "tapkey \"playButton\""},
                                           GoodLine{"tapkey \"btn Close\"", "tapkey \"btn Close\""},
                                           GoodLine{"enter", "enter"}, GoodLine{"background", "background"},
                                           GoodLine{"foreground # back again", "foreground"}));

TEST(HostScript, FieldsOfTimedCommands) {
    Script s;
    std::vector<std::string> errors;
    // The doubled backslashes put a backslash and a letter into the script, and it is the parser
    // that turns them into a tab and a line end. The text that results has four characters: x,
    // tab, y, newline.
    ASSERT_TRUE(Script::parse("drag 1 2 3 4 0.5\ntwist 10 20 30 -45 45 2\ntext \"x\\ty\\n\"\n", s, errors));
    ASSERT_EQ(s.commands().size(), 3u);
    const auto& drag = s.commands()[0];
    EXPECT_EQ(drag.type, Type::Drag);
    EXPECT_EQ(drag.a, engine::Vec2(1, 2));
    EXPECT_EQ(drag.b, engine::Vec2(3, 4));
    EXPECT_DOUBLE_EQ(drag.seconds, 0.5);
    const auto& twist = s.commands()[1];
    EXPECT_EQ(twist.type, Type::Twist);
    // The twist numbers are read as X Y R FROM TO S, so "10 20 30 -45 45 2" has radius 30 and
    // turns from -45 to 45 degrees.
    EXPECT_FLOAT_EQ(twist.radius, 30);
    EXPECT_FLOAT_EQ(twist.fromDeg, -45);
    EXPECT_FLOAT_EQ(twist.toDeg, 45);
    EXPECT_EQ(s.commands()[2].text, "x\ty\n");
}

TEST(HostScript, BlankAndCommentLinesKeepTheLineNumbers) {
    Script s;
    std::vector<std::string> errors;
    ASSERT_TRUE(Script::parse("# start\n\n   \nwait 1\n# tap\ntap 5 6\n", s, errors));
    ASSERT_EQ(s.commands().size(), 2u);
    EXPECT_EQ(s.commands()[0].line, 4);
    EXPECT_EQ(s.commands()[1].line, 6);
}

// A script with one bad line, the number of that line, and a piece of the message it must produce.
struct BadLine {
    const char* source;
    int line;
    const char* fragment;
};

class HostScriptBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(HostScriptBadLine, IsReportedWithItsLine) {
    Script s;
    std::vector<std::string> errors;
    EXPECT_FALSE(Script::parse(GetParam().source, s, errors));
    // One mistake must give exactly one message; the ASSERT also guards the reads of errors[0]
    // below.
    ASSERT_EQ(errors.size(), 1u);
    const std::string prefix = "line " + std::to_string(GetParam().line) + ": ";
    EXPECT_EQ(errors[0].rfind(prefix, 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().fragment), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    HostTable, HostScriptBadLine,
    ::testing::Values(BadLine{"tapp 1 2", 1, "unknown command 'tapp'"}, BadLine{"wait 1\ntap 1", 2, "tap needs X Y"},
                      BadLine{"tap 1 2 3", 1, "tap needs X Y"}, BadLine{"tap one 2", 1, "tap needs X Y"},
                      BadLine{"wait -1", 1, "must not be negative"}, BadLine{"wait", 1, "wait needs S"},
                      BadLine{"wait nan", 1, "wait needs S"}, BadLine{"frames 1.5", 1, "whole number"},
                      BadLine{"drag 1 2 3 4", 1, "drag needs X1 Y1 X2 Y2 S"},
                      BadLine{"\n\npinch 1 2 0 10 1", 3, "FROM must be above 0"},
                      BadLine{"twist 1 2 0 0 90 1", 1, "R must be above 0"}, BadLine{"key home", 1, "back or menu"},
                      BadLine{"text Alpha", 1, "quoted text"}, BadLine{"text \"open", 1, "no closing"},
                      BadLine{"text \"a\"b", 1, "after the closing"}, BadLine{"text \"\\q\"", 1, "unknown escape"},
                      BadLine{"screenshot", 1, "screenshot needs PATH"}, BadLine{"quit now", 1, "quit needs nothing"},
                      BadLine{"\"tap\" 1 2", 1, "command name"}, BadLine{"tapkey", 1, "tapkey needs KEY"},
                      BadLine{"tapkey a b", 1, "tapkey needs KEY"}, BadLine{"enter now", 1, "enter needs nothing"},
                      BadLine{"background 5", 1, "background needs nothing"}));

TEST(HostScript, EveryBadLineIsReportedAndTheGoodOnesKept) {
    Script s;
    std::vector<std::string> errors;
    // parse returns false here and still leaves the two good commands, tap and wait, in the
    // script, so a caller must look at the result and not at whether commands exist. The errors
    // come in line order, 2 and then 4.
    EXPECT_FALSE(Script::parse("tap 1 2\nbogus\nwait 1\nkey\n", s, errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("line 2: ", 0), 0u);
    EXPECT_EQ(errors[1].rfind("line 4: ", 0), 0u);
    EXPECT_EQ(s.commands().size(), 2u);
}

TEST(HostScript, LoadNamesAMissingFile) {
    enginetest::ScratchFolder dir;
    Script s;
    std::vector<std::string> errors;
    EXPECT_FALSE(Script::load(dir / "none.txt", s, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("none.txt"), std::string::npos);
    // The assignment empties errors and passes that same vector on, so the message from the failed
    // load above is gone before this call. The script object is reused as well and must end up
    // with just the two commands of the new file.
    ASSERT_TRUE(Script::load(dir.write("s.txt", "wait 1\nquit\n"), s, errors = {}));
    EXPECT_EQ(s.commands().size(), 2u);
}

}  // namespace

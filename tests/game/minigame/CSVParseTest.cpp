// The balance tables: the reader's splitting and conversions, and the configuration rows built
// from them, including the tables that are missing, short or damaged.

#include <filesystem>
#include <fstream>

#include "MiniGameFixture.h"
#include "minigame/CSVParse.h"
#include "minigame/config/P001Config.h"
#include "minigame/config/P002Config.h"
#include "minigame/config/P003Config.h"
#include "minigame/config/P004Config.h"
#include "minigame/config/P005Config.h"
#include "minigame/config/P006Config.h"
#include "minigame/config/P007Config.h"
#include "minigame/config/P008Config.h"

namespace minigametest {
namespace {

class TableTest : public MiniGameTest {
protected:
    // The base call comes first: it puts the fixtures folder at the front of the search path, and
    // the folder added here then goes in front of that one too.
    void SetUp() override {
        MiniGameTest::SetUp();
        // Ends in a slash because write() joins the name straight onto it. The synthetic folder is
        // made beforehand, since an output file stream creates no folders and would write nothing.
        tables = stage.dataDir() + "tables/";
        std::filesystem::create_directories(tables + "synthetic");
        engine::FileUtils::shared().addSearchPath(tables, true);  // in front of the shipped tables
    }
    /// Writes a table under a relative name found before the shipped ones.
    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is closed at the end of this statement and
        // complete when a test opens it. Binary mode keeps \r\n as given, and opening truncates,
        // so loops can reuse a name.
        std::ofstream(tables + name, std::ios::binary) << text;
    }
    std::string tables;
};

TEST_F(TableTest, FieldsSplitAtCommasWithQuotedFieldsAndEmptyLinesSkipped) {
    CSVParse table;
    // The two empty lines make no rows, so h1,h2,h3 is row 0, the line with the quotes is row 1
    // and "last," is row 2.
    table.parseText("h1,h2,h3\n\n\na,\"b \"\"q\"\" c\"x,\"d,e\"\nlast,\n");
    ASSERT_EQ(table.getRowCount(), 3);
    EXPECT_EQ(table.getData(1, 0), "a");
    EXPECT_EQ(table.getData(1, 1), "b \"q\" cx");  // "" is one quote; text after the closing quote joins
    EXPECT_EQ(table.getData(1, 2), "d,e");
    EXPECT_EQ(table.getColumnCount(2), 2);         // a trailing comma gives an empty last field
    EXPECT_EQ(table.getData(2, 1), "");
    EXPECT_EQ(table.getMaxColumns(), 3);
    // Row 7 and column 9 do not exist and read as empty text, just as the empty cell at row 2,
    // column 1 does, so getData alone cannot tell the two apart.
    EXPECT_EQ(table.getData(7, 0), "");
    EXPECT_EQ(table.getData(1, 9), "");
    // Looks down column 0 and answers with the row: "last" stands in row 2, and -1 reports that no
    // row matches.
    EXPECT_EQ(table.findColsData(0, "last"), 2);
    EXPECT_EQ(table.findColsData(0, "none"), -1);
}

TEST_F(TableTest, ConversionsReadLikeTheCLibraryAndStrictReadsRefuseWhatIsNoNumber) {
    CSVParse table;
    table.parseText("h\n12,  -7,3.5,12abc,abc,,2.5e1\n");
    struct Case {
        int column;
        int atoi;
        float strtod;
        bool strictInt;
        bool strictFloat;
    };
    // The loose reads take the number a cell begins with, the strict ones want the whole cell:
    // "12abc" is 12 loosely and refused strictly, "3.5" is 3 as an int but no strict int. Leading
    // spaces pass in both. Column 5 is empty and gives 0, while the int read of the absent column
    // 7 gives -1.
    const Case cases[] = {
        {0, 12, 12.f, true, true},    {1, -7, -7.f, true, true},     {2, 3, 3.5f, false, true},
        {3, 12, 12.f, false, false},  {4, 0, 0.f, false, false},     {5, 0, 0.f, false, false},
        {6, 2, 25.f, false, true},    {7, -1, 0.f, false, false},  // a cell that does not exist
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(table.getConvertToIntData(1, c.column), c.atoi);
        EXPECT_FLOAT_EQ(table.getConvertToFloatData(1, c.column), c.strtod);
        // No cell here converts to 99, so an i that still holds it shows that a refused read wrote
        // nothing.
        int i = 99;
        float f = 99.f;
        EXPECT_EQ(table.readInt(1, c.column, i), c.strictInt);
        EXPECT_EQ(table.readFloat(1, c.column, f), c.strictFloat);
        if (!c.strictInt) {
            EXPECT_EQ(i, 99);  // untouched
        }
    }
}

TEST_F(TableTest, WindowsLineEndsAndAByteOrderMarkGiveTheSameTable) {
    const std::string plain = "one,two,three,coins,points,offset,min\n5000,16000,40000,7,800,-1.5,2\n";
    std::string windows;
    for (char c : plain) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& text : {plain, windows, "\xEF\xBB\xBF" + windows}) {
        write("synthetic/P001.csv", text);
        engine::Ref<P001Model> row = P001Config::create()->getGameModel();
        EXPECT_EQ(row->threeStarScore, 40000);
        EXPECT_EQ(row->coinsOnCoinLevel, 7);
        EXPECT_FLOAT_EQ(row->choiceTimeOffset, -1.5f);
        EXPECT_FLOAT_EQ(row->minChoiceTime, 2.f);
        // A leftover mark would sit in front of the first header cell and a leftover carriage
        // return behind the last cell of a line, so exactly these two cells are compared as raw
        // text.
        CSVParse table;
        ASSERT_TRUE(table.openFile("synthetic/P001.csv"));
        EXPECT_EQ(table.getData(0, 0), "one");
        EXPECT_EQ(table.getData(1, 6), "2");
    }
}

TEST_F(TableTest, TheFirstDataRowIsTheConfiguration) {
    // Row 0 is the header and row 1 the configuration; row 2 differs in all columns but the last,
    // so reading the wrong row would show. The header has one cell against seven values, which
    // works because cells are found by position and not by name.
    write("synthetic/P004.csv", "h\n1000,2000,3000,6.5,9,700,1\n4000,5000,6000,1,1,1,1\n");
    engine::Ref<P004Model> row = P004Config::create()->getGameModel();
    EXPECT_EQ(row->oneStarScore, 1000);
    EXPECT_FLOAT_EQ(row->secondsPerClock, 6.5f);  // column 3 ...
    EXPECT_EQ(row->coinsPerCoin, 9);              // ... and column 4, in this table's order
    EXPECT_EQ(row->pointsPerGoal, 700);
    EXPECT_EQ(row->extraPoints, 1);
}

TEST_F(TableTest, AMissingOrEmptyTableFallsBackToTheDefaults) {
    CSVParse table;
    EXPECT_FALSE(table.openFile("synthetic/none.csv"));
    EXPECT_EQ(table.getRowCount(), 0);
    EXPECT_TRUE(logged("no table synthetic/none.csv"));

    // An empty file has no rows at all and the second text has only row 0; either way there is no
    // data row to read.
    for (const char* text : {"", "only,a,header\n"}) {
        SCOPED_TRACE(text);
        // Lines pile up over the whole test, so without this the second round could pass on the
        // message of the first.
        logLines.clear();
        write("synthetic/P008.csv", text);
        engine::Ref<P008Config> config = P008Config::create();
        P008Model* row = config->getGameModel();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->oneStarScore, 10000);
        EXPECT_EQ(row->threeStarScore, 30000);
        EXPECT_EQ(row->coinsPerCoin, 10);
        EXPECT_FLOAT_EQ(row->secondsPerClock, 4.f);
        EXPECT_EQ(row->knockoutPoints, 1000);
        EXPECT_EQ(row->bossHitPoints, 3000);
        EXPECT_TRUE(logged("falls back to the defaults"));
    }
}

TEST_F(TableTest, ShortRowsAndBadCellsKeepTheirDefaultsWithALogLine) {
    struct Case {
        const char* row;
        int one, two, three, coins, points;
        float offset, min;
    };
    // Columns run one, two, three, coins, points, offset, min. In the third row "lots" and "x" are
    // no numbers, while -5 points and a minimum of 0 are numbers but too low, so 5, 1000, -2.5 and
    // 1.2 stay. In the last row 9000 is above 8000, which discards all three star scores, the
    // usable 60000 included; the offset of -1 is accepted although it is negative.
    const Case cases[] = {
        // Only the star scores: the game's columns keep their defaults (not -1 and 0).
        {"4000,15000,60000", 4000, 15000, 60000, 5, 1000, -2.5f, 1.2f},
        // Fewer than three cells: the missing star scores keep theirs (no stars for nothing).
        {"4000", 4000, 20000, 30000, 5, 1000, -2.5f, 1.2f},
        // Cells that are no number, or below what the game can use, keep the default.
        {"4000,15000,60000,lots,-5,x,0", 4000, 15000, 60000, 5, 1000, -2.5f, 1.2f},
        // Star scores out of order go back to the defaults; the rest is read.
        {"9000,8000,60000,3,300,-1,1.5", 10000, 20000, 30000, 3, 300, -1.f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        logLines.clear();
        write("synthetic/P001.csv", std::string("header\n") + c.row + "\n");
        engine::Ref<P001Model> row = P001Config::create()->getGameModel();
        EXPECT_EQ(row->oneStarScore, c.one);
        EXPECT_EQ(row->twoStarScore, c.two);
        EXPECT_EQ(row->threeStarScore, c.three);
        EXPECT_EQ(row->coinsOnCoinLevel, c.coins);
        EXPECT_EQ(row->pointsPerFind, c.points);
        EXPECT_FLOAT_EQ(row->choiceTimeOffset, c.offset);
        EXPECT_FLOAT_EQ(row->minChoiceTime, c.min);
        EXPECT_TRUE(logged("kept")) << "every fallback is logged";
    }
}

TEST_F(TableTest, TheShippedTablesConfigureEveryGameWithoutAFallback) {
    // SetUp has put this folder in front of the shipped tables; with it gone the lookups go on to
    // the shipped files.
    std::filesystem::remove_all(tables + "synthetic");
    GameManager* m = gm();
    ConfigModelBase* rows[] = {
        m->getP001Config()->getGameConfig(), m->getP002Config()->getGameConfig(), m->getP003Config()->getGameConfig(),
        m->getP004Config()->getGameConfig(), m->getP005Config()->getGameConfig(), m->getP006Config()->getGameConfig(),
        m->getP007Config()->getGameConfig(), m->getP008Config()->getGameConfig(),
    };
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE(n + 1);
        ASSERT_NE(rows[n], nullptr);
        EXPECT_LT(rows[n]->oneStarScore, rows[n]->twoStarScore);
        EXPECT_LT(rows[n]->twoStarScore, rows[n]->threeStarScore);
    }
    EXPECT_FALSE(logged("kept"));
    EXPECT_FALSE(logged("falls back"));
    // Each game's own row type, with the values its table gives.
    EXPECT_EQ(m->getP001Config()->getGameModel()->pointsPerFind, 500);
    EXPECT_FLOAT_EQ(m->getP002Config()->getGameModel()->topSpeed, 260.f);
    EXPECT_EQ(m->getP003Config()->getGameModel()->pointsPerBubble, 100);
    EXPECT_EQ(m->getP005Config()->getGameModel()->knockoutPoints, 100);
    EXPECT_EQ(m->getP006Config()->getGameModel()->pointsPerHit, 200);
    EXPECT_EQ(m->getP007Config()->getGameModel()->pointsPerHit, 50);
    // The default for bossHitPoints is 3000, so 600 can only have come from the table;
    // pointsPerFind above shows the same with 500 against a default of 1000.
    EXPECT_EQ(m->getP008Config()->getGameModel()->bossHitPoints, 600);
}

}  // namespace
}  // namespace minigametest

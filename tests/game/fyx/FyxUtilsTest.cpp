// The utility functions: names, strings, parsing, conversions, geometry, time, the click guard,
// random numbers, files, Bézier paths and screenshots.

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "engine/textures/Image.h"
#include "engine/textures/TextureCache.h"
#include "fyx/utils/FyxUtils.h"
#include "FyxUtilsFixture.h"

namespace fyxtest {
namespace {

// Drives the static FyxUtils functions one by one and compares what they return or write back with
// fixed values. Most groups are plain tables or direct calls, while those that depend on the
// surroundings set them first: the stage's clock for time and clicks, its data folder for files, a
// fake host for answers from the platform. The click record, the random generator and the last
// screenshot are held by FyxUtils between calls, so the order of the calls inside those tests
// matters. The wide-screen, Bézier and screenshot groups add their own fixtures for a different
// frame size, for path files and for test pictures.
class FyxUtilsTest : public FyxUtilsTestBase {};

// --- Names -------------------------------------------------------------------------------------

TEST_F(FyxUtilsTest, NumberedNames) {
    // The third argument is a minimum width filled with zeros, not a limit: 1 at width 3 becomes
    // "001", while 1234 at width 3 keeps all four digits.
    EXPECT_EQ(FyxUtils::stringAddInt("layer", 1, 3), "layer001");
    EXPECT_EQ(FyxUtils::stringAddInt("p", 1234, 3), "p1234");
    EXPECT_EQ(FyxUtils::stringAddInt("n", 7, 0), "n7");
    EXPECT_EQ(FyxUtils::stringAddInt("", 5, 2), "05");
    // The pointer overload appends to the caller's string in place instead of returning a new one.
    std::string key = "star";
    FyxUtils::stringAddInt(&key, 2, 2);
    EXPECT_EQ(key, "star02");

    // The arguments are prefix, count, first number and width, so a count of 3 from 1 ends at
    // fish03.
    EXPECT_EQ(FyxUtils::createFileList("fish", 3, 1, 2),
              (std::vector<std::string>{"fish01.png", "fish02.png", "fish03.png"}));
    // At width 0 the names grow from one digit to two without padding, so they no longer sort in
    // number order as text.
    EXPECT_EQ(FyxUtils::createFileList("fish", 2, 9, 0), (std::vector<std::string>{"fish9.png", "fish10.png"}));
    // The list is passed by reference and comes back empty, so its names cannot be used after the
    // call.
    auto list = FyxUtils::createFileList("f", 4, 0, 1);
    FyxUtils::deleteFileList(list, 4);
    EXPECT_TRUE(list.empty());

    EXPECT_EQ(FyxUtils::createFileName("bg", 3, 2), "bg03.png");
    EXPECT_EQ(FyxUtils::createFileName("bg", 3, 2, ".jpg"), "bg03.jpg");
    // The width applies to both numbers: 1 becomes "01", and 12 already fills it.
    EXPECT_EQ(FyxUtils::createFileNameSuffix("toy", 1, 12, 2), "toy01-12.png");
}

TEST_F(FyxUtilsTest, FileSuffixes) {
    struct Case {
        const char* file;
        const char* suffix;
        const char* removed;
        const char* added;  // with extra "2"
    };
    // Removing cuts from the suffix up to the last ".", so whatever follows the suffix goes too:
    // "menu_main.png" with "_" loses "_main". Adding does the same cut first, then puts suffix and
    // extra before that ".". The "." and the suffix must both lie in the file name for a cut, and
    // a name without a "." comes back unchanged from both functions.
    const Case cases[] = {
        {"a/b_sel.png", "_sel", "a/b.png", "a/b_sel2.png"},
        {"a/b.png", "_sel", "a/b.png", "a/b_sel2.png"},
        {"a_sel/b.png", "_sel", "a_sel/b.png", "a_sel/b_sel2.png"},  // the suffix in the folder stays
        {"b_sel", "_sel", "b_sel", "b_sel"},                         // no "." at all
        {"a.b/c", "_x", "a.b/c", "a.b/c"},                           // the only "." is in the folder
        {"menu_main.png", "_", "menu.png", "menu_2.png"},            // kept as the rule says
        {"x.png_sel", "_sel", "x.png_sel", "x_sel2.png_sel"},         // occurrence after the last "."
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(FyxUtils::removeFileSuffix(c.file, c.suffix), c.removed);
        EXPECT_EQ(FyxUtils::addFileSuffix(c.file, c.suffix, "2"), c.added);
    }
    EXPECT_EQ(FyxUtils::addFileSuffix("a/b_sel.png", "_sel", 2), "a/b_sel2.png");
    // Because adding first removes, a state name is swapped and not stacked: "play_selected" with
    // "opened" gives "play_opened", never "play_selected_opened".
    EXPECT_EQ(FyxUtils::addFileSuffix("button/play.png", "_", "selected"), "button/play_selected.png");
    EXPECT_EQ(FyxUtils::addFileSuffix("button/play_selected.png", "_", "opened"), "button/play_opened.png");
}

// --- Strings -------------------------------------------------------------------------------------

TEST_F(FyxUtilsTest, StartAndEnd) {
    // The suffix also occurs at index 0 here, so a search that stops at the first occurrence would
    // wrongly answer false.
    EXPECT_TRUE(FyxUtils::endWith("abcabc", "abc"));
    EXPECT_TRUE(FyxUtils::endWith("x.png.png", ".png"));
    // A suffix longer than the text has to be refused before any start index is worked out, as 3 -
    // 4 would wrap around in an unsigned size.
    EXPECT_FALSE(FyxUtils::endWith("abc", "abcd"));
    EXPECT_FALSE(FyxUtils::endWith("abcab", "abc"));
    // An empty suffix matches any text.
    EXPECT_TRUE(FyxUtils::endWith("abc", ""));
    EXPECT_TRUE(FyxUtils::startWith("iPhone5", "iPhone"));
    EXPECT_FALSE(FyxUtils::startWith("myiPhone", "iPhone"));
    EXPECT_FALSE(FyxUtils::startWith("iP", "iPhone"));
    EXPECT_TRUE(FyxUtils::equals("a", "a"));
    EXPECT_FALSE(FyxUtils::equals("a", "A"));
}

TEST_F(FyxUtilsTest, ReplaceFirstAndAll) {
    // The pointer overload edits the string and tells whether it found something; the value
    // overload returns the edited copy.
    std::string t = "a-b-c";
    EXPECT_TRUE(FyxUtils::replace(&t, "-", "+"));
    EXPECT_EQ(t, "a+b-c");
    EXPECT_FALSE(FyxUtils::replace(&t, "x", "y"));
    // An empty pattern counts as not found, although a plain string search would find it at index
    // 0.
    EXPECT_FALSE(FyxUtils::replace(&t, "", "y"));
    EXPECT_EQ(FyxUtils::replace(std::string("hello"), "l", "L"), "heLlo");
    EXPECT_EQ(FyxUtils::replaceAll(std::string("a-b-c"), "-", ""), "abc");
    // Until none is left: joining halves make new occurrences.
    EXPECT_EQ(FyxUtils::replaceAll(std::string("aabb"), "ab", ""), "");
    // A replacement holding the pattern still ends.
    EXPECT_EQ(FyxUtils::replaceAll(std::string("a.b"), ".", ".."), "a..b");
    // As with replace, false means that the string was left as it was.
    std::string none = "abc";
    EXPECT_FALSE(FyxUtils::replaceAll(&none, "x", "y"));
}

TEST_F(FyxUtilsTest, Split) {
    struct Case {
        const char* text;
        const char* delimiters;
        std::vector<std::string> parts;
    };
    // Each character of the delimiters cuts on its own, so "|," splits at both signs. Empty parts
    // between two delimiters or after the last one are dropped, but a leading delimiter does yield
    // an empty first part. Callers that count on positions must know this: "a,,b" has its "b" at
    // index 1, not 2.
    const Case cases[] = {
        {"a,b,c", ",", {"a", "b", "c"}},
        {"a,,b", ",", {"a", "b"}},
        {",a", ",", {"", "a"}},
        {"a|b,c", "|,", {"a", "b", "c"}},
        {"a,", ",", {"a"}},
        {"", ",", {}},
        {"abc", ",", {"abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> out;
        FyxUtils::split(c.text, c.delimiters, out);
        EXPECT_EQ(out, c.parts);
    }
}

TEST_F(FyxUtilsTest, PathParts) {
    // The folder part keeps its closing "/", so path and name joined give the input again.
    EXPECT_EQ(FyxUtils::getFilePath("game/json/map.json"), "game/json/");
    EXPECT_EQ(FyxUtils::getFilePath("map.json"), "");
    EXPECT_EQ(FyxUtils::getFileName("game/json/map.json"), "map.json");
    EXPECT_EQ(FyxUtils::getFileName("map.json"), "map.json");
    // The number is read as decimal: "012" is 12, not octal 10.
    EXPECT_EQ(FyxUtils::getFileNameNo("pics/012.png"), 12);
    // The result is -1 unless the path has a "/" with a "." somewhere after it; a "." in the
    // folder, as in "a.b/012", does not count.
    EXPECT_EQ(FyxUtils::getFileNameNo("012.png"), -1);
    EXPECT_EQ(FyxUtils::getFileNameNo("pics/012"), -1);
    EXPECT_EQ(FyxUtils::getFileNameNo("a.b/012"), -1);
    // A name without digits gives 0 and not -1, so 0 does not prove that the file is numbered 0.
    EXPECT_EQ(FyxUtils::getFileNameNo("pics/abc.png"), 0);
}

// --- Lists --------------------------------------------------------------------------------------

TEST_F(FyxUtilsTest, ListConversions) {
    engine::Ref<engine::Integer> a = engine::Integer::create(1), b = engine::Integer::create(2);
    // Null entries are left out, so indices in the array can differ from those in the vector: b
    // moves from 2 to 1.
    engine::Array* array = FyxUtils::vectorToArray({a.get(), nullptr, b.get()});
    ASSERT_EQ(array->count(), 2u);
    EXPECT_EQ(FyxUtils::arrayToVector(array), (std::vector<engine::Object*>{a.get(), b.get()}));
    EXPECT_TRUE(FyxUtils::arrayToVector(nullptr).empty());

    // The target keeps what it holds in both modes. With true the source goes behind it, with
    // false in front of it, in the source's own order.
    std::vector<int> to = {9};
    FyxUtils::vectorCopy(std::vector<int>{1, 2}, to, true);
    EXPECT_EQ(to, (std::vector<int>{9, 1, 2}));
    FyxUtils::vectorCopy(std::vector<int>{5, 6}, to, false);
    EXPECT_EQ(to, (std::vector<int>{5, 6, 9, 1, 2}));

    std::vector<engine::Vec2> points = {{1, 2}, {3, 4}};
    auto copy = FyxUtils::cloneCcpArray(points);
    // Changing the source after the copy shows that the clone has its own storage.
    points[0].x = 100;
    EXPECT_FLOAT_EQ(copy[0].x, 1);
    FyxUtils::releaseCcpArray(copy);
    EXPECT_TRUE(copy.empty());
}

// --- Parsing ------------------------------------------------------------------------------------

TEST_F(FyxUtilsTest, ParsePositions) {
    struct Case {
        const char* text;
        float x, y;
    };
    // A part that holds no number reads as 0, as in "{1,}" and "{abc,def}". Braces are optional
    // and blanks around a number are accepted.
    const Case cases[] = {
        {"{12.5,30}", 12.5f, 30},  {"{-3,4.25}", -3, 4.25f}, {"{ 7 , 8 }", 7, 8},
        {"12,30", 12, 30},         {"{1,}", 1, 0},          {"{abc,def}", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The start value 99 appears in no expected result, so an output that was not written
        // shows up as a failure.
        float x = 99, y = 99;
        FyxUtils::parsePositionCString(c.text, x, y);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
    }
    // Without a comma both outputs keep their old values, even though "{12}" holds a readable
    // number. Callers can therefore preset a default.
    float x = 5, y = 6;
    FyxUtils::parsePositionCString("{12}", x, y);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(y, 6);
    engine::Ref<engine::String> s = engine::String::create("{1,2}");
    FyxUtils::parsePositionString(s.get(), x, y);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 2);
    FyxUtils::parsePositionString(nullptr, x, y);  // unchanged, no crash
    EXPECT_FLOAT_EQ(FyxUtils::parsePosition("{3,4}").y, 4);
}

TEST_F(FyxUtilsTest, ParseColoursAndIntegers) {
    struct Case {
        const char* text;
        int r, g, b;
    };
    // Each part is cut to eight bits and not clamped: 256 becomes 0, 257 becomes 1 and -1 becomes
    // 255. With fewer than three parts the whole colour is black, so "1|2" does not keep its 1 and
    // 2.
    const Case cases[] = {
        {"255|128|0", 255, 128, 0}, {"256|257|-1", 0, 1, 255}, {"1|2", 0, 0, 0}, {"", 0, 0, 0}, {"a|b|c", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const engine::Color3B col = FyxUtils::parseColorString(std::string(c.text));
        EXPECT_EQ(col.r, c.r);
        EXPECT_EQ(col.g, c.g);
        EXPECT_EQ(col.b, c.b);
    }
    // The values are added behind the existing 7, so a caller that reuses a list must clear it
    // first. The empty part between the two commas adds nothing, not a 0.
    std::vector<int> list = {7};
    FyxUtils::parseIntString("1,2, 30,,-4", list);
    EXPECT_EQ(list, (std::vector<int>{7, 1, 2, 30, -4}));
}

// --- Conversions and geometry ----------------------------------------------------------------------

class FyxUtilsWideTest : public FyxUtilsTestBase {
protected:
    // The frame is wider than the 1024 × 768 design: the width sets the scale, 1920 / 1024 =
    // 1.875, and the canvas becomes 768 × 1.875 = 1440 high, 360 more than the frame.
    FyxUtilsWideTest() : FyxUtilsTestBase(engine::Size(1920, 1080)) {}
};

TEST_F(FyxUtilsWideTest, DesignToScreenAndBack) {
    // Scale 1.875; the canvas sits 180 pixels below the frame (cropped top and bottom).
    EXPECT_EQ(FyxUtils::design2RuntimeX(100, FyxAlignmentCenter), 187);
    // 100 × 1.875 = 187.5, less the 180 cropped below, is 7.5, and the fraction is dropped.
    EXPECT_EQ(FyxUtils::design2RuntimeY(100, FyxAlignmentCenter), 7);
    // Start alignment takes off no crop at all.
    EXPECT_EQ(FyxUtils::design2RuntimeY(100, FyxAlignmentStart), 187);
    // End alignment takes off both crops: 187.5 - 360 = -172.5. The result is cut towards zero to
    // -172; rounding down would give -173.
    EXPECT_EQ(FyxUtils::design2RuntimeY(100, FyxAlignmentEnd), -172);
    EXPECT_EQ(FyxUtils::design2RuntimeW(320), 600);
    EXPECT_EQ(FyxUtils::design2RuntimeH(50), 93);
    // The way back returns floats and keeps the fraction, so 93.75 gives exactly 50, while the 93
    // from design2RuntimeH would not.
    EXPECT_FLOAT_EQ(FyxUtils::runtime2DesignW(600), 320);
    EXPECT_FLOAT_EQ(FyxUtils::runtime2DesignH(93.75f), 50);
}

TEST_F(FyxUtilsTest, AnglesAndRectangles) {
    // The result is the shorter way round, from 0 to 180, whatever the order of the arguments: 350
    // - 10 = 340 becomes 360 - 340 = 20.
    EXPECT_FLOAT_EQ(FyxUtils::subDegree(10, 350), 20);
    EXPECT_FLOAT_EQ(FyxUtils::subDegree(350, 10), 20);
    EXPECT_FLOAT_EQ(FyxUtils::subDegree(0, 180), 180);
    // Full turns are taken out first: 750 - 30 = 720 is two turns, hence 0.
    EXPECT_FLOAT_EQ(FyxUtils::subDegree(30, 750), 0);
    EXPECT_NEAR(FyxUtils::radianToDegree(3.14159265f), 180, 1e-3);
    EXPECT_NEAR(FyxUtils::degreeToRadian(90), 1.5707963f, 1e-6);

    const float pi = 3.14159265f;
    // The angle is that of the first point seen from the second. With equal x the slope would
    // divide by zero, so this case and the one of two equal points need their own results.
    EXPECT_FLOAT_EQ(FyxUtils::twoPointRadian({0, 5}, {0, 0}), pi / 2);
    EXPECT_FLOAT_EQ(FyxUtils::twoPointRadian({5, 0}, {0, 0}), 0);
    EXPECT_FLOAT_EQ(FyxUtils::twoPointRadian({0, 0}, {0, 0}), 0);
    // twoPointRadian works from the slope alone, 1 / -1, and gives -π/4, which is also the angle
    // of the opposite direction. twoPointRadianNormal looks at the signs of both differences and
    // gives the true direction, counted from 0 up to 2π.
    EXPECT_NEAR(FyxUtils::twoPointRadian({-1, 1}, {0, 0}), -pi / 4, 1e-6);
    EXPECT_NEAR(FyxUtils::twoPointRadianNormal({-1, 1}, {0, 0}), 3 * pi / 4, 1e-6);
    EXPECT_NEAR(FyxUtils::twoPointRadianNormal({0, -1}, {0, 0}), 3 * pi / 2, 1e-6);
    EXPECT_NEAR(FyxUtils::twoPointRadianNormal({1, 0}, {0, 0}), 0, 1e-6);
    // Two equal points have no direction; the normal variant answers π here, where twoPointRadian
    // answers 0.
    EXPECT_FLOAT_EQ(FyxUtils::twoPointRadianNormal({2, 2}, {2, 2}), pi);

    // The zoom is about the centre, which stays at (20, 30): the size halves to 10 × 20, so the
    // origin moves to (20 - 5, 30 - 10).
    const engine::Rect z = FyxUtils::zoomRect(engine::Rect(10, 10, 20, 40), 0.5f);
    EXPECT_EQ(z, engine::Rect(15, 20, 10, 20));
    engine::Vec2 a(1, 2);
    FyxUtils::ccpAdd(a, {3, 4});
    EXPECT_FLOAT_EQ(a.x, 4);
    EXPECT_FLOAT_EQ(a.y, 6);
}

TEST_F(FyxUtilsTest, WorldBoxesAnchorsAndVisibility) {
    engine::Ref<engine::Node> parent = engine::Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    engine::Node* child = engine::Node::create();
    child->setContentSize(engine::Size(10, 20));
    child->setPosition(5, 5);
    parent->addChild(child);
    // The parent's scale acts on the child's position and size: 100 + 5 × 2 = 110, 50 + 5 × 2 =
    // 60, and 10 × 20 grows to 20 × 40.
    EXPECT_EQ(FyxUtils::calculateAABBInWorld(child), engine::Rect(110, 60, 20, 40));
    engine::Ref<engine::Node> lone = engine::Node::create();
    lone->setContentSize(engine::Size(4, 4));
    lone->setPosition(1, 1);
    EXPECT_EQ(FyxUtils::calculateAABBInWorld(lone.get()), engine::Rect(1, 1, 4, 4));
    // The union reaches from (0, 0) to the child's far corner, (110 + 20, 60 + 40).
    EXPECT_EQ(FyxUtils::combineAABBInWorld(engine::Rect(0, 0, 2, 2), child), engine::Rect(0, 0, 130, 100));
    // Null entries are skipped. The parent has no size and its origin (100, 50) lies inside the
    // union, so the lone node and the child set the result: from (1, 1) to (130, 100) is 129 × 99.
    EXPECT_EQ(FyxUtils::combineAABBInWorld({lone.get(), child, nullptr, parent.get()}),
              engine::Rect(1, 1, 129, 99));

    // Moving the anchor keeps the node where it is on screen, also when it is scaled.
    child->setScale(3);
    child->setAnchorPoint({0, 0});
    const engine::Rect before = FyxUtils::calculateAABBInWorld(child);
    // To hold the box still, the position must move by 10 × 0.5 × 3 = 15 and 20 × 0.25 × 3 = 15 in
    // the parent's space. Leaving out the node's scale would shift it by 5 each and the box would
    // jump.
    FyxUtils::setNodeAnchorPoint(child, {0.5f, 0.25f});
    const engine::Rect after = FyxUtils::calculateAABBInWorld(child);
    EXPECT_NEAR(after.origin.x, before.origin.x, 1e-3);
    EXPECT_NEAR(after.origin.y, before.origin.y, 1e-3);
    EXPECT_FLOAT_EQ(child->getAnchorPoint().x, 0.5f);

    EXPECT_TRUE(FyxUtils::isVisibleInParent(child));
    // The child's own flag is still set; the answer turns false because an ancestor is hidden.
    parent->setVisible(false);
    EXPECT_FALSE(FyxUtils::isVisibleInParent(child));
    EXPECT_FALSE(FyxUtils::isVisibleInParent(nullptr));
}

// --- Time, clicks and random numbers ----------------------------------------------------------------

TEST_F(FyxUtilsTest, ClickGuardAcceptsOnlyAfterMoreThanTheInterval) {
    EXPECT_TRUE(FyxUtils::canClick(300));
    // The clock is moved by hand, so the limit can be tested to the millisecond: 299 and 300 ms
    // are refused, 301 is accepted.
    stage.clock().advance(0.299);
    EXPECT_FALSE(FyxUtils::canClick(300));
    stage.clock().advance(0.001);  // exactly 300 ms: not more than the interval
    EXPECT_FALSE(FyxUtils::canClick(300));
    stage.clock().advance(0.001);
    EXPECT_TRUE(FyxUtils::canClick(300));
    // A refused click is not remembered: the interval counts from the last accepted one.
    EXPECT_TRUE(FyxUtils::canClick("k", 500));
    stage.clock().advance(0.4);
    EXPECT_FALSE(FyxUtils::canClick("k", 500));
    // 501 ms have now passed since the accepted click but only 101 since the refused one, so this
    // passes only if the refusal left the record alone.
    stage.clock().advance(0.101);
    EXPECT_TRUE(FyxUtils::canClick("k", 500));
    // Keys are independent.
    EXPECT_TRUE(FyxUtils::canClick("other", 500));
}

TEST_F(FyxUtilsTest, ClickGuardIgnoresTheWallClockGoingBack) {
    EXPECT_TRUE(FyxUtils::canClick(1000));
    // If the guard used the date, the time passed would now be about minus one day and clicks
    // would be refused until the clock caught up.
    stage.clock().setWallMillis(stage.clock().wallMillis() - 24LL * 3600 * 1000);  // the date set back
    stage.clock().advance(1.001);
    EXPECT_TRUE(FyxUtils::canClick(1000));
    const int64_t t0 = FyxUtils::millisecond();
    // millisecond is meant for measuring spans: setting the date does not change it, advancing the
    // clock by 0.25 s adds 250.
    stage.clock().setWallMillis(0);
    EXPECT_EQ(FyxUtils::millisecond(), t0);
    stage.clock().advance(0.25);
    EXPECT_EQ(FyxUtils::millisecond(), t0 + 250);
}

TEST_F(FyxUtilsTest, LocalDateStamps) {
    const char* savedTz = std::getenv("TZ");
    // The value is copied before setenv, because the pointer from getenv may no longer be valid
    // once the environment changes.
    const std::string saved = savedTz ? savedTz : "";
    // The stamps are in local time, so the zone is fixed to make the expected digits hold on any
    // machine; tzset makes the C library take up the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    stage.clock().setWallMillis(1781517600000 + 5 * 1000 + 3 * 60 * 1000);  // 2026-06-15 10:03:05 UTC
    EXPECT_EQ(FyxUtils::getSystemYMDHMS(), "20260615100305");
    EXPECT_EQ(FyxUtils::getSystemYMD(), "20260615");
    stage.clock().setWallMillis(1767225599000);  // 2025-12-31 23:59:59 UTC
    EXPECT_EQ(FyxUtils::getSystemYMDHMS(), "20251231235959");
    // The zone belongs to the whole process and would leak into later tests. An unset variable is
    // removed again instead of being set to an empty one.
    if (savedTz) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST_F(FyxUtilsTest, RandomIntegersRepeatWithASeedAndStayInRange) {
    FyxUtils::randomSeed(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(FyxUtils::randomInt(13));
    // The same seed starts the sequence again, so the second run must match the first value by
    // value.
    FyxUtils::randomSeed(42);
    std::set<int> seen;
    for (int i = 0; i < 50; ++i) {
        const int v = FyxUtils::randomInt(13);
        EXPECT_EQ(v, first[static_cast<size_t>(i)]);
        seen.insert(v);
    }
    // The bound itself is excluded: randomInt(13) gives 0 to 12.
    EXPECT_GE(*seen.begin(), 0);
    EXPECT_LE(*seen.rbegin(), 12);
    // More than five different values in 50 draws rules out a generator that is repeatable merely
    // because it is stuck.
    EXPECT_GT(seen.size(), 5u);
    // A bound of zero or less gives 0, so no remainder by zero is taken.
    EXPECT_EQ(FyxUtils::randomInt(0), 0);
    EXPECT_EQ(FyxUtils::randomInt(-3), 0);
    // randomize seeds from the wall time: the same instant gives the same sequence.
    FyxUtils::randomize();
    const int a = FyxUtils::randomInt(1000000);
    FyxUtils::randomize();
    EXPECT_EQ(FyxUtils::randomInt(1000000), a);
}

TEST_F(FyxUtilsTest, IdentityLettersComeFromTheSystemSourceNotTheSeededGenerator) {
    std::set<std::string> ids;
    for (int i = 0; i < 20; ++i) {
        // Had the letters come from the seeded generator, all twenty strings would be equal and
        // the set would hold one entry instead of twenty.
        FyxUtils::randomSeed(7);  // the game's generator reseeded alike every time
        const std::string letters = FyxUtils::randomLetters(15);
        ASSERT_EQ(letters.size(), 15u);
        for (char c : letters) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << c;
        ids.insert(letters);
    }
    EXPECT_EQ(ids.size(), 20u);
    EXPECT_EQ(FyxUtils::randomLetters(0), "");
}

// --- Scenes -------------------------------------------------------------------------------------

TEST_F(FyxUtilsTest, ShowSceneReplacesAtOnceOrThroughAFade) {
    engine::Scene* first = engine::Scene::create();
    // The scene is checked before any frame is drawn, while the later replacements are checked
    // after one.
    FyxUtils::showScene(first, 0);
    EXPECT_EQ(stage.director().getRunningScene(), first);
    engine::Scene* second = engine::Scene::create();
    FyxUtils::showScene(second, 0);
    stage.frame();
    EXPECT_EQ(stage.director().getRunningScene(), second);
    engine::Scene* third = engine::Scene::create();
    FyxUtils::showScene(third, 0.5f);
    stage.frame();
    // During the fade the director runs the transition; the new scene becomes the running one once
    // the 0.5 s are over, hence the 0.6 s below.
    EXPECT_TRUE(stage.director().isInTransition());
    stage.advance(0.6);
    EXPECT_EQ(stage.director().getRunningScene(), third);
    FyxUtils::showScene(nullptr, 0);  // ignored
    stage.frame();
    EXPECT_EQ(stage.director().getRunningScene(), third);
}

// --- Files ----------------------------------------------------------------------------------------

TEST_F(FyxUtilsTest, FilesInTheWritableFolder) {
    // Asking for the path also creates the folder, and the path comes without a closing "/".
    const std::string dir = FyxUtils::getWritableFolderPath("shots");
    EXPECT_EQ(dir, stage.dataDir() + "shots");
    EXPECT_TRUE(engine::FileUtils::shared().isDirectoryExist(dir));
    EXPECT_EQ(FyxUtils::getCachesFolderPath("cache"), stage.dataDir() + "cache");
    // The names are written out of order and include two that must not be listed: one with another
    // ending and a hidden one. The folder sub.png, made next, has the right ending but is no file.
    for (const char* name : {"b.png", "a.png", "c.jpg", ".hidden.png", "x.png.png"})
        std::ofstream(dir + "/" + name) << "x";
    engine::FileUtils::shared().createDirectories(dir + "/sub.png");

    std::vector<std::string> files;
    // Mode 1 sorts ascending and mode 2 descending; the results are full paths.
    FyxUtils::getFolderFiles(dir, files, ".png", 1);
    EXPECT_EQ(files, (std::vector<std::string>{dir + "/a.png", dir + "/b.png", dir + "/x.png.png"}));
    files.clear();
    // A closing "/" on the folder must not lead to "//" in the results.
    FyxUtils::getFolderFiles(dir + "/", files, ".png", 2);
    EXPECT_EQ(files, (std::vector<std::string>{dir + "/x.png.png", dir + "/b.png", dir + "/a.png"}));
    EXPECT_TRUE(host.requests(28).empty()) << "private storage is listed directly";

    EXPECT_TRUE(FyxUtils::fileExists(dir + "/a.png"));
    EXPECT_TRUE(FyxUtils::copyFile(dir + "/a.png", dir + "/copy.png"));
    EXPECT_TRUE(FyxUtils::fileExists(dir + "/copy.png"));
    EXPECT_TRUE(FyxUtils::deleteFile(dir + "/copy.png"));
    EXPECT_FALSE(FyxUtils::fileExists(dir + "/copy.png"));
    // Deleting a file that is already gone reports false.
    EXPECT_FALSE(FyxUtils::deleteFile(dir + "/copy.png"));
    EXPECT_FALSE(FyxUtils::copyFile(dir + "/missing.png", dir + "/copy.png"));
}

TEST_F(FyxUtilsTest, FoldersOutsidePrivateStorageAreListedByTheHost) {
    // The host answers with names joined by "|". Empty parts are skipped, bare names get the
    // folder in front, and a full path stays as it is.
    host.setAnswer(28, "b.png|a.png|note.txt||/other/c.png|");
    std::vector<std::string> files = {"kept"};
    FyxUtils::getFolderFiles("/sdcard/pics", files, ".png", 1);
    EXPECT_EQ(host.texts(28), (std::vector<std::string>{"/sdcard/pics|.png"}));
    // The ending is checked again on the answer, which drops note.txt. Only the new entries are
    // sorted: "kept" stays first although it sorts after "/".
    EXPECT_EQ(files, (std::vector<std::string>{"kept", "/other/c.png", "/sdcard/pics/a.png", "/sdcard/pics/b.png"}));
    host.setAnswer(28, "");
    files.clear();
    FyxUtils::getFolderFiles("/sdcard/pics", files, ".png", 0);
    EXPECT_TRUE(files.empty());
}

// --- Bézier paths ---------------------------------------------------------------------------------

class FyxUtilsBezierTest : public FyxUtilsTestBase {
protected:
    std::string writePath(const std::string& points, const std::string& curves) {
        const std::string file = stage.dataDir() + "path.plist";
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before it is read. Each call overwrites the same path.plist.
        std::ofstream(file) << "<?xml version=\"1.0\"?><plist><dict><key>points</key><array>" << points
                            << "</array><key>curves</key><array>" << curves << "</array></dict></plist>";
        return file;
    }
    /// Where action puts a node that starts at start, at time fraction t.
    static engine::Vec2 at(const engine::Ref<engine::FiniteTimeAction>& action, engine::Vec2 start, float t) {
        // Each step gets a fresh node, so the caller must pass the position where the step before
        // it would have ended; a move takes its start from there.
        engine::Ref<engine::Node> node = engine::Node::create();
        node->setPosition(start);
        action->startWithTarget(node.get());
        action->update(t);
        return node->getPosition();
    }
    /// The cubic Bézier curve at t.
    static engine::Vec2 curve(engine::Vec2 p0, engine::Vec2 c1, engine::Vec2 c2, engine::Vec2 p3, float t) {
        const float u = 1 - t;
        return p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p3 * (t * t * t);
    }
    static void expectNear(engine::Vec2 a, engine::Vec2 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3);
        EXPECT_NEAR(a.y, b.y, 1e-3);
    }
};

TEST_F(FyxUtilsBezierTest, PathsPlaceThenMoveWithThePreviousIndexOutHandle) {
    // A point is written as anchor, in-handle, out-handle, and a curve is a list of indices into
    // the points. The handles all differ, so a mix-up changes the result.
    const std::string file = writePath(
        "<string>{0,0}|{-1,-1}|{1,10}</string>"
        "<string>{10,0}|{9,-20}|{11,20}</string>"
        "<string>{20,0}|{19,-30}|{21,30}</string>"
        "<string>{30,0}|{29,-40}|{31,40}</string>",
        "<string>0,1,3</string><string>2,0</string>");
    const auto paths = FyxUtils::readBezierActionPlist(file, 2.f, false);
    ASSERT_EQ(paths.size(), 2u);
    ASSERT_EQ(paths[0].size(), 3u);
    // The first step only places the node, so the start of (500, 500) has no effect.
    expectNear(at(paths[0][0], {500, 500}, 1), {0, 0});  // placed at the first anchor
    EXPECT_FLOAT_EQ(paths[0][1]->getDuration(), 2.f);
    // At one half the weights are 1/8, 3/8, 3/8 and 1/8: x = (0 + 3 + 27 + 10) / 8 = 5 and y = (0
    // + 30 - 60 + 0) / 8 = -3.75.
    expectNear(at(paths[0][1], {0, 0}, 0.5f), curve({0, 0}, {1, 10}, {9, -20}, {10, 0}, 0.5f));
    // 1 → 3 is led out by 1's out-handle (not 2's, the point stored before 3) and into 3's in-handle.
    expectNear(at(paths[0][2], {10, 0}, 0.5f), curve({10, 0}, {11, 20}, {29, -40}, {30, 0}, 0.5f));
    expectNear(at(paths[0][2], {10, 0}, 1), {30, 0});
    // 2 → 0: index 0 after the first entry is led out by 2's out-handle.
    ASSERT_EQ(paths[1].size(), 2u);
    expectNear(at(paths[1][1], {20, 0}, 0.5f), curve({20, 0}, {21, 30}, {-1, -1}, {0, 0}, 0.5f));
}

TEST_F(FyxUtilsBezierTest, RelativePathsStartAtTheGivenPointAndClosedOnesReturnToTheFirst) {
    const std::string file = writePath(
        "<string>{100,100}|{90,80}|{110,120}</string>"
        "<string>{200,100}|{190,80}|{210,120}</string>"
        "<string>{200,200}|{190,180}|{210,220}</string>",
        "<string>0,1,2</string>");
    // The whole path, handles included, is shifted so that its first anchor lands on the given
    // point: here by (-100, -100), which turns the out-handle {110,120} into {10,20}.
    const auto moved = FyxUtils::readBezierActionPlist(file, 1.f, engine::Vec2(0, 0), true);
    ASSERT_EQ(moved[0].size(), 3u);
    expectNear(at(moved[0][0], {7, 7}, 1), {0, 0});
    expectNear(at(moved[0][1], {0, 0}, 0.5f), curve({0, 0}, {10, 20}, {90, -20}, {100, 0}, 0.5f));
    expectNear(at(moved[0][2], {100, 0}, 1), {100, 100});
    // Closed: the last step ends at the first point, out of the last point, into the first.
    const auto closed = FyxUtils::readBezierActionPlist(file, 1.f, true);
    // Closing adds no step: the step of the last index is redirected to the first point, so index
    // 2 gives its out-handle but its anchor is not reached.
    ASSERT_EQ(closed[0].size(), 3u);
    expectNear(at(closed[0][2], {200, 100}, 0.5f), curve({200, 100}, {210, 220}, {90, 80}, {100, 100}, 0.5f));
}

TEST_F(FyxUtilsBezierTest, BadIndicesAndPointsAreSkipped) {
    const std::string file = writePath(
        "<string>{0,0}|{0,0}|{0,0}</string><string>broken</string><string>{5,5}|{5,5}|{5,5}</string>",
        "<string>0,1,7,-1,2</string><string></string>");
    const auto paths = FyxUtils::readBezierActionPlist(file, 1.f, false);
    ASSERT_EQ(paths.size(), 2u);
    // The unreadable point 1 and the indices 7 and -1 give no step, and the move to 2 starts from
    // the last usable index, 0.
    ASSERT_EQ(paths[0].size(), 2u);  // place at 0, move to 2
    expectNear(at(paths[0][1], {0, 0}, 1), {5, 5});
    // An empty curve keeps its entry, so the numbers of the curves after it do not shift.
    EXPECT_TRUE(paths[1].empty());
    EXPECT_TRUE(FyxUtils::readBezierActionPlist(stage.dataDir() + "missing.plist", 1.f, false).empty());
    // The unreadable point still takes up a slot, so index 2 goes on meaning {5,5}.
    EXPECT_EQ(FyxUtils::readBezierPoints(file).size(), 3u);
}

// --- Screenshots ----------------------------------------------------------------------------------

class FyxUtilsScreenShotTest : public FyxUtilsTestBase {
protected:
    std::string writePicture(const std::string& name, engine::Color4B c) {
        engine::Ref<engine::Image> img = engine::Image::create();
        std::vector<uint8_t> px;
        // Four bytes per pixel, row by row: 8 × 6 × 4 = 192 bytes.
        for (int i = 0; i < 8 * 6; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns a string.
        EXPECT_TRUE(img->initWithRawData(px.data(), 8, 6, false));
        const std::string file = stage.dataDir() + name;
        EXPECT_TRUE(img->saveToFile(file, false));
        return file;
    }
};

TEST_F(FyxUtilsScreenShotTest, WithoutAScreenShotNothingIsSaved) {
    EXPECT_EQ(FyxUtils::getLastScreenShotImage(), nullptr);
    EXPECT_EQ(FyxUtils::getLastScreenShotTexture(), nullptr);
    EXPECT_FALSE(FyxUtils::saveLastScreenShot(stage.dataDir() + "x.png", false, false));
    // The host's answer to request 40 is the folder for the overload without a path; that overload
    // reports failure with an empty string instead of false.
    host.setAnswer(40, stage.dataDir() + "tmp");
    EXPECT_EQ(FyxUtils::saveLastScreenShot(true, false), "");
}

TEST_F(FyxUtilsScreenShotTest, ScreenShotFromAFileIsCopiedOrConverted) {
    const std::string file = writePicture("pic.png", {255, 0, 0, 255});
    ASSERT_TRUE(FyxUtils::captureScreenFromFile(file));
    EXPECT_NE(FyxUtils::getLastScreenShotTexture(), nullptr);
    // A picture from a file is kept as a texture without an Image, so saving has to go back to the
    // file.
    EXPECT_EQ(FyxUtils::getLastScreenShotImage(), nullptr);
    host.setAnswer(40, stage.dataDir() + "tmp");
    engine::FileUtils::shared().createDirectories(stage.dataDir() + "tmp");
    const std::string png = FyxUtils::saveLastScreenShot(false, false);
    EXPECT_EQ(png, stage.dataDir() + "tmp/screenshot.png");
    // Saving PNG as PNG keeps every byte, as the file is copied and not encoded again.
    EXPECT_EQ(engine::FileUtils::shared().getStringFromFile(png), engine::FileUtils::shared().getStringFromFile(file));
    const std::string jpg = FyxUtils::saveLastScreenShot(true, false);
    EXPECT_EQ(jpg, stage.dataDir() + "tmp/screenshot.jpg");
    const std::string bytes = engine::FileUtils::shared().getStringFromFile(jpg);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);  // a JPEG, not a copied PNG
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8);
    engine::Ref<engine::Image> back = engine::Image::createWithFile(jpg);
    ASSERT_TRUE(back);
    // JPEG is lossy, so the red is only checked to be close to 255.
    EXPECT_GT(back->getPixel(3, 3).r, 240);
    FyxUtils::releaseLastScreenShot();
    EXPECT_EQ(FyxUtils::getLastScreenShotTexture(), nullptr);
    EXPECT_FALSE(FyxUtils::captureScreenFromFile(stage.dataDir() + "missing.png"));
}

TEST_F(FyxUtilsScreenShotTest, CaptureDrawsTheNodeIntoTheLastScreenShot) {
    // Reading pixels back needs a GL context, so the test is skipped on machines without one.
    if (!stage.enableRendering()) GTEST_SKIP() << "no GL context";
    engine::Scene* scene = engine::Scene::create();
    // Left half red, right half blue, on a 1024 × 768 canvas.
    engine::LayerColor* red = engine::LayerColor::create(engine::Color4B{255, 0, 0, 255}, 512, 768);
    engine::LayerColor* blue = engine::LayerColor::create(engine::Color4B{0, 0, 255, 255}, 512, 768);
    blue->setPosition(512, 0);
    scene->addChild(red);
    scene->addChild(blue);
    stage.run(scene);

    ASSERT_TRUE(FyxUtils::captureScreen(scene, false));
    engine::Image* whole = FyxUtils::getLastScreenShotImage();
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getWidth(), 1024);
    EXPECT_EQ(whole->getHeight(), 768);
    // The samples at x = 100 and x = 900 lie well away from the colour edge at 512.
    EXPECT_EQ(whole->getPixel(100, 100).r, 255);
    EXPECT_EQ(whole->getPixel(900, 100).b, 255);
    // The texture is also in the shared cache under a fixed key, so releasing the screenshot has
    // to remove it there too, as checked at the end.
    EXPECT_EQ(FyxUtils::getLastScreenShotTexture(),
              engine::TextureCache::shared()->textureForKey(FyxUtils::kScreenShotTextureKey));
    EXPECT_FALSE(FyxUtils::isCapturingScreen());

    // A rectangle on the blue side only.
    ASSERT_TRUE(FyxUtils::captureScreen(scene, engine::Rect(600, 100, 200, 100), false));
    engine::Image* part = FyxUtils::getLastScreenShotImage();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getWidth(), 200);
    EXPECT_EQ(part->getHeight(), 100);
    EXPECT_EQ(part->getPixel(10, 10).b, 255);
    EXPECT_EQ(part->getPixel(10, 10).r, 0);

    // Nothing in the test creates the folder "saved", so saving has to do it.
    const std::string out = stage.dataDir() + "saved/shot.png";
    ASSERT_TRUE(FyxUtils::saveLastScreenShot(out, false, true));
    engine::Ref<engine::Image> saved = engine::Image::createWithFile(out);
    ASSERT_TRUE(saved);
    // The width of 200 shows that the second capture has replaced the first.
    EXPECT_EQ(saved->getWidth(), 200);
    EXPECT_EQ(saved->getPixel(50, 50).b, 255);

    FyxUtils::releaseLastScreenShot();
    EXPECT_EQ(engine::TextureCache::shared()->textureForKey(FyxUtils::kScreenShotTextureKey), nullptr);
}

TEST_F(FyxUtilsScreenShotTest, CaptureFromARenderTexture) {
    if (!stage.enableRendering()) GTEST_SKIP() << "no GL context";
    engine::Ref<engine::RenderTexture> rt = engine::RenderTexture::create(16, 8);
    ASSERT_TRUE(rt);
    // Clearing to green between begin and end is enough to fill the texture without drawing a
    // node.
    rt->beginWithClear(0, 1, 0, 1);
    rt->end();
    ASSERT_TRUE(FyxUtils::captureScreenFromRender(rt.get()));
    ASSERT_NE(FyxUtils::getLastScreenShotImage(), nullptr);
    EXPECT_EQ(FyxUtils::getLastScreenShotImage()->getWidth(), 16);
    EXPECT_EQ(FyxUtils::getLastScreenShotImage()->getPixel(2, 2).g, 255);
    EXPECT_FALSE(FyxUtils::captureScreenFromRender(nullptr));
}

}  // namespace
}  // namespace fyxtest

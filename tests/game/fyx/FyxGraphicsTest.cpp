// FyxGraphics: pixel reads and writes at the documented byte layout, safe with coordinates from
// outside the image; the flood fill against a plain 4-connected search, edges included; the
// border match with tolerance; alpha premultiplying both ways, alpha 0 and overflow included;
// and a render texture's read-back turned back into straight colour.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "FyxShaderFixture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "engine/textures/Image.h"
#include "fyx/shader/FyxGraphics.h"

namespace fyxshadertest {
namespace {

using engine::Color4B;
using engine::Image;
using engine::Ref;
using engine::Vec2;

constexpr Color4B kWall{0, 0, 0, 255};
constexpr Color4B kSpace{255, 255, 255, 255};
constexpr Color4B kPaint{255, 0, 0, 255};
constexpr Color4B kOther{0, 200, 0, 255};

::testing::AssertionResult sameColor(Color4B got, Color4B want) { return near(got, want, 0); }

/// A picture drawn in characters: '#' wall, '.' space, 'R' already painted, 'g' another colour.
Ref<Image> picture(const std::vector<std::string>& rows) {
    const int w = int(rows[0].size()), h = int(rows.size());
    return makeImage(w, h, [&](int x, int y) {
        switch (rows[size_t(y)][size_t(x)]) {
            case '#': return kWall;
            case 'R': return kPaint;
            case 'g': return kOther;
            default: return kSpace;
        }
    }, false);
}

/// The picture as characters again ('R' for painted pixels).
std::vector<std::string> draw(const Image& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.getHeight(); ++y) {
        std::string row;
        for (int x = 0; x < image.getWidth(); ++x) {
            const Color4B c = image.getPixel(x, y);
            row += c == kWall ? '#' : c == kPaint ? 'R' : c == kOther ? 'g' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

/// What a fill from (sx, sy) must give: every space 4-connected to the start through spaces.
std::vector<std::string> expectedFill(std::vector<std::string> rows, int sx, int sy) {
    const int w = int(rows[0].size()), h = int(rows.size());
    std::deque<std::pair<int, int>> queue{{sx, sy}};
    while (!queue.empty()) {
        auto [x, y] = queue.front();
        queue.pop_front();
        if (x < 0 || y < 0 || x >= w || y >= h || rows[size_t(y)][size_t(x)] != '.') continue;
        rows[size_t(y)][size_t(x)] = 'R';
        queue.insert(queue.end(), {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}});
    }
    return rows;
}

std::string joined(const std::vector<std::string>& rows) {
    std::string s;
    for (const auto& r : rows) s += "\n" + r;
    return s;
}

// --- One pixel -----------------------------------------------------------------------------------

TEST(FyxGraphicsPixelTest, WritesAndReadsAtByteXPlusYTimesWidthTimesFour) {
    Ref<Image> image = makeImage(5, 3, [](int, int) { return Color4B{0, 0, 0, 0}; }, false);
    struct Case {
        int x, y;
        Color4B c;
    };
    const Case cases[] = {{0, 0, {1, 2, 3, 4}}, {4, 0, {5, 6, 7, 8}}, {0, 2, {9, 10, 11, 12}},
                          {4, 2, {13, 14, 15, 16}}, {2, 1, {200, 100, 50, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_TRUE(FyxGraphics::setPointColor(image.get(), c.x, c.y, c.c));
        const uint8_t* p = image->getData() + (c.x + c.y * 5) * 4;
        EXPECT_EQ((Color4B{p[0], p[1], p[2], p[3]}), c.c) << "rows from the top, r g b a";
        Color4B got;
        EXPECT_TRUE(FyxGraphics::getPointColor(image.get(), c.x, c.y, got));
        EXPECT_EQ(got, c.c);
        uint32_t word;
        std::memcpy(&word, p, 4);
        EXPECT_EQ(FyxGraphics::getImagePointColor(image.get(), c.x, c.y), word) << "bytes in memory order";
    }
    // The image-named forms are the same operations.
    EXPECT_TRUE(FyxGraphics::setImagePointColor(image.get(), 1, 1, {7, 7, 7, 7}));
    Color4B got;
    EXPECT_TRUE(FyxGraphics::getImagePointColor(image.get(), 1, 1, got));
    EXPECT_EQ(got, (Color4B{7, 7, 7, 7}));
}

TEST(FyxGraphicsPixelTest, ReadsOutsideTheImageAnswerTheNearestPixel) {
    // Each pixel holds its own coordinates, so the answer tells which one was read.
    Ref<Image> image = makeImage(6, 4, [](int x, int y) { return Color4B{uint8_t(x), uint8_t(y), 0, 255}; }, false);
    struct Case {
        int x, y, wantX, wantY;
    };
    const Case cases[] = {
        {6, 2, 5, 2},   // a touch on the right edge: x = width
        {3, 4, 3, 3},   // on the bottom edge: y = height
        {-1, -1, 0, 0}, {100, 100, 5, 3}, {INT_MAX, INT_MIN, 5, 0}, {INT_MIN, INT_MAX, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Color4B got;
        EXPECT_TRUE(FyxGraphics::getPointColor(image.get(), c.x, c.y, got));
        EXPECT_EQ(got, (Color4B{uint8_t(c.wantX), uint8_t(c.wantY), 0, 255}));
        EXPECT_EQ(FyxGraphics::getImagePointColor(image.get(), c.x, c.y) >> 24, 255u) << "alpha is the last byte";
    }
}

TEST(FyxGraphicsPixelTest, WritesOutsideTheImageAreRefused) {
    Ref<Image> image = makeImage(4, 3, [](int, int) { return kSpace; }, false);
    const std::vector<uint8_t> before(image->getData(), image->getData() + image->getDataLength());
    const std::pair<int, int> outside[] = {{4, 0}, {0, 3}, {-1, 0}, {0, -1}, {INT_MAX, 0}, {2, INT_MIN}};
    for (auto [x, y] : outside) EXPECT_FALSE(FyxGraphics::setPointColor(image.get(), x, y, kPaint)) << x << "," << y;
    EXPECT_EQ(std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLength()), before);
}

TEST(FyxGraphicsPixelTest, NoImageDoesNothing) {
    Ref<Image> empty = engine::makeRef<Image>();
    for (Image* image : {static_cast<Image*>(nullptr), empty.get()}) {
        Color4B got{9, 9, 9, 9};
        EXPECT_FALSE(FyxGraphics::getPointColor(image, 0, 0, got));
        EXPECT_EQ(got, (Color4B{0, 0, 0, 0}));
        EXPECT_EQ(FyxGraphics::getImagePointColor(image, 0, 0), 0u);
        EXPECT_FALSE(FyxGraphics::setPointColor(image, 0, 0, kPaint));
        FyxGraphics::fillColor(image, Vec2(0, 0), kPaint, kWall, 0);
        FyxGraphics::blendAlpha(image);
        FyxGraphics::unblendAlpha(image);
    }
}

TEST(FyxGraphicsPixelTest, ColourMatchAddsTheChannelDifferencesAlphaIncluded) {
    const FyxGraphics::ColorList white{kSpace};
    struct Case {
        Color4B c;
        int tolerance;
        bool match;
    };
    const Case cases[] = {
        {{240, 245, 250, 255}, 30, true},   // 15 + 10 + 5
        {{239, 245, 250, 255}, 30, false},  // 31
        {{255, 255, 255, 225}, 30, true},   // alpha counts: 30
        {{255, 255, 255, 224}, 30, false},
        {{255, 255, 255, 255}, 0, true},
        {{254, 255, 255, 255}, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(FyxGraphics::colorMatches(c.c, white, c.tolerance), c.match);
    EXPECT_TRUE(FyxGraphics::colorMatches(kWall, {kSpace, kWall}, 0)) << "any entry of the list";
    EXPECT_FALSE(FyxGraphics::colorMatches(kWall, {}, 1000)) << "an empty list matches nothing";
}

// --- Flood fill ----------------------------------------------------------------------------------

struct Maze {
    const char* name;
    std::vector<std::string> rows;
    int x, y;
};

TEST(FyxGraphicsFillTest, FillsTheWholeBoundedRegionEdgesIncluded) {
    const Maze mazes[] = {
        {"no walls: every pixel, first and last rows and columns too", {"......", "......", "......", "......"}, 2,
         1},
        {"start on the first row", {"......", "......", "......"}, 4, 0},
        {"start on the last column of the last row", {"......", "......", "......"}, 5, 2},
        {"inside a ring", {"........", ".######.", ".#....#.", ".#....#.", ".######.", "........"}, 3, 2},
        {"around a ring, out to the edges",
         {"........", ".######.", ".#....#.", ".#....#.", ".######.", "........"}, 0, 0},
        {"a snake that turns at the edges",
         {"..#......", "..#..#...", "..#..#.#.", "..#..#.#.", ".....#.#."}, 0, 0},
        {"a diagonal wall does not leak", {"#.....", ".#....", "..#...", "...#..", "....#."}, 4, 1},
        {"a comb whose teeth open downwards and upwards",
         {".#.#.#.", ".#.#.#.", ".......", "#.#.#.#", "#.#.#.#"}, 0, 0},
        {"a pocket reached only from the row below", {"###.###", "#.....#", "#.###.#", "#.#.#.#", "#.#...#"}, 3,
         4},
    };
    for (const Maze& m : mazes) {
        SCOPED_TRACE(m.name);
        Ref<Image> image = picture(m.rows);
        FyxGraphics::fillColor(image.get(), Vec2(float(m.x), float(m.y)), kPaint, kWall, 0);
        EXPECT_EQ(joined(draw(*image)), joined(expectedFill(m.rows, m.x, m.y)));
    }
}

TEST(FyxGraphicsFillTest, StartPointIsCutIntoTheImage) {
    const std::vector<std::string> rows{"...#...", "...#...", "...#...", "...#...", "...#..."};
    const int w = int(rows[0].size());
    struct Case {
        Vec2 start;
        int x, y;  // where it must have started
    };
    const Case cases[] = {{Vec2(-5, 3), 0, 3}, {Vec2(float(w + 10), 3), w - 1, 3}, {Vec2(5.9f, -0.5f), 5, 0},
                          {Vec2(1.7f, 99), 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Ref<Image> image = picture(rows);
        FyxGraphics::fillColor(image.get(), c.start, kPaint, kWall, 0);
        EXPECT_EQ(joined(draw(*image)), joined(expectedFill(rows, c.x, c.y)));
    }
}

TEST(FyxGraphicsFillTest, BordersMatchWithinTheTolerance) {
    // A column of near-white splits the picture: with white ± 30 as the border it stops the fill,
    // one step further from white it does not.
    struct Case {
        Color4B line;
        bool stops;
    };
    for (const Case& c : {Case{{240, 245, 250, 255}, true}, Case{{239, 245, 250, 255}, false}}) {
        Ref<Image> image = makeImage(6, 3, [&](int x, int) { return x == 3 ? c.line : kOther; }, false);
        FyxGraphics::fillColor(image.get(), Vec2(0, 1), kPaint, FyxGraphics::ColorList{kSpace}, 30);
        EXPECT_EQ(image->getPixel(2, 1), kPaint);
        EXPECT_EQ(image->getPixel(3, 1), c.stops ? c.line : kPaint);
        EXPECT_EQ(image->getPixel(5, 2), c.stops ? kOther : kPaint);
    }
    // A list of borders: either colour stops it.
    Ref<Image> image = picture({"..#g..", "..#g..", "..#g.."});
    FyxGraphics::fillColor(image.get(), Vec2(5, 0), kPaint, FyxGraphics::ColorList{kWall, kOther}, 0);
    EXPECT_EQ(joined(draw(*image)), joined({"..#gRR", "..#gRR", "..#gRR"}));
}

TEST(FyxGraphicsFillTest, PaintedPixelsAreCrossedButDoNotCarryTheFill) {
    // The region already has the fill colour: the start row is painted again, and no row is
    // seeded from painted pixels, so the spaces below them are not reached.
    Ref<Image> done = picture({"RRRRRR", "RRRRRR", "......"});
    FyxGraphics::fillColor(done.get(), Vec2(2, 0), kPaint, kWall, 0);
    EXPECT_EQ(joined(draw(*done)), joined({"RRRRRR", "RRRRRR", "......"}));
    // A painted run in the start row is crossed, so the fill goes on past it along the row.
    Ref<Image> crossed = picture({"#######", "..RR...", "#######"});
    FyxGraphics::fillColor(crossed.get(), Vec2(0, 1), kPaint, kWall, 0);
    EXPECT_EQ(joined(draw(*crossed)), joined({"#######", "RRRRRRR", "#######"}));
}

TEST(FyxGraphicsFillTest, FillLineAndSearchNewSeedSteps) {
    // fillLine: leftwards from x − 1, rightwards from x, both up to the image's edge.
    struct LineCase {
        int x;
        bool leftwards;
        int filled;
        const char* after;
    };
    const LineCase lines[] = {{0, false, 3, "RRR#.."}, {5, true, 1, "...#R."}, {4, false, 2, "...#RR"},
                              {0, true, 0, "...#.."}, {3, false, 0, "...#.."}, {6, false, 0, "...#.."}};
    for (const LineCase& c : lines) {
        SCOPED_TRACE(c.after);
        Ref<Image> image = picture({"...#.."});
        EXPECT_EQ(FyxGraphics::fillLine(image.get(), c.x, 0, kPaint, {kWall}, 0, c.leftwards), c.filled);
        EXPECT_EQ(draw(*image)[0], c.after);
    }
    // searchNewSeed: the pixel after each run that ends inside the span, the last pixel of a run
    // that reaches its end; painted pixels are not fillable; rows outside give nothing.
    struct SeedCase {
        const char* row;
        int xLeft, xRight;
        std::vector<int> seeds;
    };
    const SeedCase seeds[] = {{"..##...", 0, 6, {2, 6}}, {"..##...", 0, 4, {2, 4}}, {"##RR##.", 0, 5, {}},
                              {".R.#", 0, 3, {1, 3}},   {"....", -5, 99, {3}}};
    for (const SeedCase& c : seeds) {
        SCOPED_TRACE(c.row);
        Ref<Image> image = picture({c.row, c.row});
        std::vector<FyxGraphics::Seed> stack;
        FyxGraphics::searchNewSeed(image.get(), stack, c.xLeft, c.xRight, 1, kPaint, {kWall}, 0);
        std::vector<int> xs;
        for (const auto& s : stack) {
            EXPECT_EQ(s.y, 1);
            xs.push_back(s.x);
        }
        EXPECT_EQ(xs, c.seeds);
        stack.clear();
        FyxGraphics::searchNewSeed(image.get(), stack, 0, 3, 2, kPaint, {kWall}, 0);
        FyxGraphics::searchNewSeed(image.get(), stack, 0, 3, -1, kPaint, {kWall}, 0);
        EXPECT_TRUE(stack.empty()) << "rows outside the image";
    }
}

// --- Alpha ---------------------------------------------------------------------------------------

TEST(FyxGraphicsAlphaTest, BlendAndUnblendTruncateAndStayInRange) {
    struct Case {
        Color4B in;
        bool unblend;
        Color4B out;
    };
    const Case cases[] = {
        {{200, 100, 50, 128}, false, {100, 50, 25, 128}},
        {{100, 50, 25, 128}, true, {199, 99, 49, 128}},
        {{255, 255, 255, 255}, false, {255, 255, 255, 255}},
        {{255, 255, 255, 255}, true, {255, 255, 255, 255}},
        {{255, 128, 1, 0}, false, {0, 0, 0, 0}},
        {{0, 0, 0, 0}, true, {0, 0, 0, 0}},         // transparent: nothing to divide by
        {{10, 20, 30, 0}, true, {0, 0, 0, 0}},      // colour under alpha 0 is not kept
        {{200, 50, 10, 100}, true, {255, 127, 25, 100}},  // a channel above alpha saturates
        {{3, 2, 1, 3}, true, {255, 170, 85, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.in.r) + "," + std::to_string(c.in.a) + (c.unblend ? " unblend" : " blend"));
        Ref<Image> image = makeImage(2, 1, [&](int, int) { return c.in; }, c.unblend);
        c.unblend ? FyxGraphics::unblendAlpha(image.get()) : FyxGraphics::blendAlpha(image.get());
        EXPECT_TRUE(sameColor(image->getPixel(0, 0), c.out));
        EXPECT_TRUE(sameColor(image->getPixel(1, 0), c.out)) << "every pixel";
    }
}

// --- Read-back -----------------------------------------------------------------------------------

TEST_F(FyxShaderTest, FyxGraphicsUnblendsARenderTextureReadBack) {
    // A half-transparent picture (premultiplied, as decoded pictures are) drawn into a
    // transparent render texture is read back premultiplied; unblendAlpha gives the straight
    // colour again, and transparent pixels stay 0.
    const Color4B straight{200, 100, 50, 128}, premultiplied{100, 50, 25, 128};
    Ref<Image> source = makeImage(4, 4, [&](int x, int) { return x < 2 ? premultiplied : Color4B{0, 0, 0, 0}; });
    engine::Sprite* s = engine::Sprite::createWithTexture(textureOf(source.get()));
    s->setAnchorPoint(Vec2(0, 0));
    engine::RenderTexture* rt = engine::RenderTexture::create(4, 4);
    ASSERT_TRUE(rt);
    rt->beginWithClear(0, 0, 0, 0);
    s->visit(renderer(), engine::AffineTransform());
    rt->end();
    Ref<Image> back(rt->newImage());
    ASSERT_TRUE(back);
    Color4B got;
    ASSERT_TRUE(FyxGraphics::getPointColor(back.get(), 0, 0, got));
    EXPECT_TRUE(near(got, premultiplied)) << "premultiplied as read back";
    FyxGraphics::unblendAlpha(back.get());
    EXPECT_TRUE(near(back->getPixel(0, 0), straight, 2));
    EXPECT_EQ(back->getPixel(3, 3), (Color4B{0, 0, 0, 0}));
}

}  // namespace
}  // namespace fyxshadertest

// A visit to the park through the built brimble binary, as a saved player makes it, at 4:3 and
// 16:9: the title's play button, the park zooming out, the daily bonus of the first visit paying
// its 200 coins and closing, the gold chest that the first park visit of a run always shows
// paying 500 coins once however often it is tapped, and the map following a drag, stopping at its
// edge and springing back inside it, and zooming in under a pinch about the fingers. The map's
// moves are read from the screenshots: the picture after a move is the picture before it,
// shifted or scaled by what the move should have done.
//
// Set BRIMBLE_E2E_SHOTS to a folder to keep the screenshots there (named by window size).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "E2eRun.h"
#include "engine/base/Clock.h"
#include "engine/math/Vec2.h"

using e2e::GameRun;

namespace {

// --- The screen and the map ------------------------------------------------------------------

/// A window and what the no-border policy makes of it: pixels per design point, the visible
/// origin in design points and the height scale factor (TO_SCALE_HEIGHT).
struct Screen {
    const char* name;  // also the --window argument
    int w, h;          // pixels

    float k() const { return std::max(w / 1024.f, h / 768.f); }
    float ox() const { return (1024.f - w / k()) / 2.f; }
    float oy() const { return (768.f - h / k()) / 2.f; }
    float s() const { return (h / k()) / 768.f; }
    /// A design point (y up) as a pixel of the screenshot (rows from the top).
    float px(float x) const { return (x - ox()) * k(); }
    float py(float y) const { return h - (y - oy()) * k(); }
};

/// What the test needs of the shipped map file: its size and the chest places.
struct MapFile {
    float width = 0, height = 0;
    std::vector<engine::Vec2> chests;
};

MapFile readMap() {
    MapFile map;
    const std::string text = enginetest::ScratchFolder::read(std::string(BRIMBLE_ASSETS_DIR) + "/game/json/map.json");
    yol::JsonPtr json(yol::Json_create(text.c_str()));
    const yol::Json* root = json ? yol::Json_getItem(json.get(), "widgetTree") : nullptr;
    if (!root) return map;
    const yol::Json* options = yol::Json_getItem(root, "options");
    map.width = yol::Json_getFloat(options, "width", 0);
    map.height = yol::Json_getFloat(options, "height", 0);
    const yol::Json* children = yol::Json_getItem(root, "children");
    for (const yol::Json* c = children ? children->child : nullptr; c; c = c->next) {
        const yol::Json* o = yol::Json_getItem(c, "options");
        const std::string name = yol::Json_getString(o, "name", "");
        const float x = yol::Json_getFloat(o, "x", 0), y = yol::Json_getFloat(o, "y", 0);
        if (name.rfind("chest", 0) == 0) map.chests.emplace_back(x, y);
    }
    return map;
}

/// The map's view: its bottom-left corner (design points) and its zoom.
struct View {
    engine::Vec2 corner;
    float zoom;
    engine::Vec2 onScreen(engine::Vec2 p) const { return corner + p * zoom; }
    engine::Vec2 onMap(engine::Vec2 q) const { return (q - corner) * (1.f / zoom); }
};

constexpr float kMinZoom = 0.37f, kMaxZoom = 1.3f;
/// The map's hidden border, and where the visible screen is clear of the top bar and the counters
/// (their height, times the height scale).
constexpr float kBorder = 40.f, kTopBar = 190.f;

/// Script lines.
std::string at(engine::Vec2 p) { return std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.y)); }
std::string tap(engine::Vec2 p) { return "tap " + at(p) + "\nwait 0.1\n"; }
std::string drag(engine::Vec2 a, engine::Vec2 b, double seconds) {
    return "drag " + at(a) + " " + at(b) + " " + std::to_string(seconds) + "\n";
}

// --- Reading the screenshots -------------------------------------------------------------------

bool isBlack(engine::Color4B c) { return c.r < 16 && c.g < 16 && c.b < 16; }

/// Every edge of the picture is drawn on: the map covers the screen.
void expectCovered(const engine::Image& image, const std::string& what) {
    const int w = image.getWidth(), h = image.getHeight();
    for (int i = 0; i < 16; ++i) {
        const int x = (w - 1) * i / 15, y = (h - 1) * i / 15;
        EXPECT_FALSE(isBlack(image.getPixel(x, 0)) || isBlack(image.getPixel(x, h - 1)) ||
                     isBlack(image.getPixel(0, y)) || isBlack(image.getPixel(w - 1, y)))
            << what << ": the map leaves the screen bare near " << x << ", " << y;
    }
}

/// A box of pixels (rows from the top).
struct Box {
    int x0, y0, x1, y1;
};

/// Mean absolute channel difference between b's pixels in box and a's pixels at where(x, y),
/// sampled every `step` pixels. Samples that fall outside a are left out; 255 when most do.
template <typename Where>
double difference(const engine::Image& a, const engine::Image& b, Box box, int step, Where where) {
    double sum = 0;
    long n = 0, outside = 0;
    for (int y = box.y0; y < box.y1; y += step)
        for (int x = box.x0; x < box.x1; x += step) {
            const engine::Vec2 q = where(float(x), float(y));
            const int qx = int(std::lround(q.x)), qy = int(std::lround(q.y));
            if (qx < 0 || qy < 0 || qx >= a.getWidth() || qy >= a.getHeight()) {
                ++outside;
                continue;
            }
            const engine::Color4B p = b.getPixel(x, y), r = a.getPixel(qx, qy);
            sum += std::abs(p.r - r.r) + std::abs(p.g - r.g) + std::abs(p.b - r.b);
            n += 3;
        }
    return n / 3 > outside ? sum / double(n) : 255.0;
}

/// How far the content moved from a to b (pixels, rows from the top), searched within ±range of
/// the guess on each axis, how well the moved a matches b, and how well the unmoved a does.
struct Shift {
    int dx = 0, dy = 0;
    double score = 255.0, unmoved = 255.0;
};
Shift findShift(const engine::Image& a, const engine::Image& b, Box box, engine::Vec2 guess, int range) {
    auto score = [&](int dx, int dy) {
        return difference(a, b, box, 3, [=](float x, float y) { return engine::Vec2(x - dx, y - dy); });
    };
    Shift best;
    const int gx = int(std::lround(guess.x)), gy = int(std::lround(guess.y));
    for (int dy = gy - range; dy <= gy + range; ++dy)
        for (int dx = gx - range; dx <= gx + range; ++dx)
            if (double d = score(dx, dy); d < best.score) best = {dx, dy, d, 255.0};
    best.unmoved = score(0, 0);
    return best;
}

/// The zoom from a to b about the pixel c (b shows a scaled by the factor about c), searched from
/// 1 to 5, and how well the scaled a matches b.
struct Zoom {
    double factor = 1.0, score = 255.0, unzoomed = 255.0;
};
Zoom findZoom(const engine::Image& a, const engine::Image& b, engine::Vec2 c, Box box) {
    auto score = [&](double f) {
        return difference(a, b, box, 4, [=](float x, float y) {
            return engine::Vec2(c.x + float((x - c.x) / f), c.y + float((y - c.y) / f));
        });
    };
    Zoom best;
    for (double f = 1.0; f <= 5.0; f += 0.02)
        if (double d = score(f); d < best.score) best.factor = f, best.score = d;
    best.unzoomed = score(1.0);
    return best;
}

// --- The visit ---------------------------------------------------------------------------------

/// A saved player, as the name entry leaves it.
void saveName(GameRun& run) {
    GameRun::Settings s(run.dataDir + "/settings.db");
    s.store.setBool("firstPlayGame", false);
    s.store.setString("userName", "Alpha");
    s.store.setString("userId", "20260615100000AbcdefGhijkLmnop");
    s.store.setBool("isFirstPlay", false);
}

class ParkVisit : public ::testing::TestWithParam<Screen> {
protected:
    /// Where a screenshot goes: the run's folder, or the one BRIMBLE_E2E_SHOTS names.
    std::string shot(const std::string& name) const {
        const char* keep = std::getenv("BRIMBLE_E2E_SHOTS");
        if (!keep || !*keep) return run.dir / (name + ".png");
        std::filesystem::create_directories(keep);
        return std::string(keep) + "/park-" + GetParam().name + "-" + name + ".png";
    }
    engine::Ref<engine::Image> picture(const std::string& name) const {
        engine::Ref<engine::Image> image = GameRun::picture(shot(name));
        EXPECT_TRUE(image) << name;
        if (image) expectCovered(*image, name);
        return image;
    }

    GameRun run;
};

TEST_P(ParkVisit, BonusChestDragAndPinch) {
    const Screen screen = GetParam();
    const MapFile map = readMap();
    ASSERT_EQ(map.chests.size(), 8u);
    const float s = screen.s(), ox = screen.ox(), oy = screen.oy(), k = screen.k();
    const float top = 768.f - oy;              // the visible top edge
    const float barBottom = top - kTopBar * s;  // the screen is clear of the top bar below this
    // From the title the park opens at its bottom-left corner, beyond the screen's by the hidden
    // border, and zooms out to its smallest.
    const View park{{ox - kBorder * s, oy - kBorder * s}, kMinZoom};
    const float topmost = top - map.height * kMinZoom;  // the corner's y with the map's top edge on the screen's

    std::string script = "wait 4\ntapkey playButton\n"
                         "wait 3.5\nscreenshot \"" + shot("bonus") + "\"\n"  // the bonus dialog is up
                         "wait 1\ntapkey close\nwait 1\n"
                         "screenshot \"" + shot("park") + "\"\n";

    // The chest: every place is tapped, twice, where it shows clear of the top bar; the places
    // under the bar are tapped after a drag that brings them down (and back up).
    auto clear = [&](engine::Vec2 q) { return q.x > ox + 30 && q.x < 1024 - ox - 30 && q.y > oy + 30 && q.y < barBottom; };
    std::vector<engine::Vec2> here, later;
    for (engine::Vec2 p : map.chests) (clear(park.onScreen(p)) ? here : later).push_back(p);
    float down = 0;
    for (engine::Vec2 p : later) down = std::max(down, park.onScreen(p).y - barBottom + 40.f);
    const View lowered{park.corner - engine::Vec2(0, down), kMinZoom};
    ASSERT_GE(lowered.corner.y, topmost) << "that drag would reach the map's edge";
    // The finger goes down on the map where no chest place is (a chest would take the touch).
    engine::Vec2 from(512.f, barBottom - 20.f);
    for (; from.y - down > oy + 30; from.y -= 10.f) {
        bool free = true;
        for (engine::Vec2 c : map.chests) free = free && park.onMap(from).distance(c) > 150.f;
        if (free) break;
    }
    for (int round = 0; round < 2; ++round) {
        for (engine::Vec2 p : here) script += tap(park.onScreen(p));
        if (!later.empty()) {
            script += drag(from, from - engine::Vec2(0, down), 0.3) + "wait 0.2\n";
            for (engine::Vec2 p : later) script += tap(lowered.onScreen(p));
            script += drag(from - engine::Vec2(0, down), from, 0.3) + "wait 0.2\n";
        }
        script += "wait 0.8\n";  // the coins are paid 0.45 s after the tap
    }
    script += "screenshot \"" + shot("before") + "\"\n";

    // A drag inside the limits, 150 points down: the map follows the finger.
    const float pull = 150.f;
    const engine::Vec2 middle(512.f, 384.f);
    script += drag(middle, middle - engine::Vec2(0, pull), 0.5) + "wait 0.5\nscreenshot \"" + shot("dragged") + "\"\n";
    // A drag far to the right and down: the map stops with its top-left corner on the screen's,
    // and once let go springs back by its hidden border.
    script += drag(engine::Vec2(250.f, barBottom - 20.f), engine::Vec2(650.f, oy + 20.f), 0.5) +
              "screenshot \"" + shot("edge") + "\"\nwait 0.6\nscreenshot \"" + shot("sprung") + "\"\n";
    // A pinch spreading the fingers far apart about the middle: zoomed in to the largest zoom.
    script += "pinch 512 384 200 900 0.6\nwait 0.5\nscreenshot \"" + shot("zoomed") + "\"\nquit\n";

    saveName(run);
    ASSERT_EQ(run.brimble(script, {"--window", screen.name}), 0) << run.log();
    EXPECT_TRUE(run.logged("Welcome::onGotoNextScene: showing scene 12")) << run.log();

    // The day's bonus (day 1 of a streak, 200 coins) and one chest (500 coins) were paid, once.
    auto settings = run.settings();
    EXPECT_EQ(settings->store.getInt("gold", -1), 200 + 500);
    EXPECT_EQ(settings->store.getInt("days", -1), 1);
    EXPECT_EQ(settings->store.getString("lastDay", ""), engine::ManualClock().formatLocal("%Y%m%d"));

    engine::Ref<engine::Image> bonus = picture("bonus"), entered = picture("park"), before = picture("before");
    engine::Ref<engine::Image> dragged = picture("dragged"), edge = picture("edge"), sprung = picture("sprung");
    engine::Ref<engine::Image> zoomed = picture("zoomed");
    ASSERT_TRUE(bonus && entered && before && dragged && edge && sprung && zoomed);
    ASSERT_EQ(before->getWidth(), screen.w);
    ASSERT_EQ(before->getHeight(), screen.h);

    // The moves, read below the top bar (pixels, rows from the top: down the screen is +y).
    const Box band{int(0.1f * screen.w), int((768.f - oy - barBottom) * k) + 20, int(0.9f * screen.w), screen.h - 30};
    const Shift still = findShift(*entered, *before, band, {0, 0}, 4);
    EXPECT_EQ(still.dx, 0);
    EXPECT_EQ(still.dy, 0);
    EXPECT_LT(still.score, 10.0) << "the chest taps left the map where it was";

    const Shift followed = findShift(*before, *dragged, band, {0, pull * k}, 12);
    EXPECT_EQ(followed.dx, 0);
    EXPECT_NEAR(followed.dy, pull * k, 1.f) << "the map follows the finger";
    EXPECT_LT(followed.score, followed.unmoved / 3);

    // To the edge: right by the hidden border, down until the map's top edge is the screen's.
    const engine::Vec2 toEdge(kBorder * s * k, (park.corner.y - pull - topmost) * k);
    const Shift atEdge = findShift(*dragged, *edge, band, toEdge, 12);
    EXPECT_NEAR(atEdge.dx, toEdge.x, 2.f);
    EXPECT_NEAR(atEdge.dy, toEdge.y, 2.f);
    EXPECT_LT(atEdge.score, atEdge.unmoved / 3);
    // Then back inside by the border on both axes.
    const Shift back = findShift(*edge, *sprung, band, {-kBorder * s * k, -kBorder * s * k}, 12);
    EXPECT_NEAR(back.dx, -kBorder * s * k, 2.f) << "springs back inside the left edge";
    EXPECT_NEAR(back.dy, -kBorder * s * k, 2.f) << "springs back inside the top edge";
    EXPECT_LT(back.score, back.unmoved / 3);

    // The pinch zoomed from the smallest to the largest zoom about the middle of the screen.
    const engine::Vec2 c(screen.px(middle.x), screen.py(middle.y));
    const Box around{int(c.x - 300), int(c.y - 140), int(c.x + 300), int(c.y + 140)};
    const Zoom zoom = findZoom(*sprung, *zoomed, c, around);
    EXPECT_NEAR(zoom.factor, kMaxZoom / kMinZoom, 0.1) << "score " << zoom.score;
    EXPECT_LT(zoom.score, zoom.unzoomed / 2) << "the zoomed picture is the first one scaled";
}

INSTANTIATE_TEST_SUITE_P(E2e, ParkVisit,
                         ::testing::Values(Screen{"1024x768", 1024, 768}, Screen{"1280x720", 1280, 720}),
                         [](const ::testing::TestParamInfo<Screen>& p) {
                             return p.param.w * 3 == p.param.h * 4 ? std::string("FourByThree")
                                                                   : std::string("SixteenByNine");
                         });

}  // namespace

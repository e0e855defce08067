// The title scene as the player sees it: the headless screenshot, and a real window under Xvfb
// at 4:3 and 16:9 filled without stretching.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "E2eRun.h"

using e2e::GameRun;

namespace {

bool isBlack(engine::Color4B c) { return c.r < 16 && c.g < 16 && c.b < 16; }

/// Mean absolute channel difference of two pictures of the same size (255 when they differ).
double difference(const engine::Image& a, const engine::Image& b) {
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return 255.0;
    double sum = 0;
    long n = 0;
    for (int y = 0; y < a.getHeight(); y += 4)
        for (int x = 0; x < a.getWidth(); x += 4) {
            const engine::Color4B p = a.getPixel(x, y), q = b.getPixel(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            n += 3;
        }
    return sum / static_cast<double>(n);
}

/// Every edge of the picture is drawn on (the no-border policy leaves no bars).
void expectFilled(const engine::Image& image) {
    const int w = image.getWidth(), h = image.getHeight();
    for (int i = 0; i < 8; ++i) {
        const int x = (w - 1) * i / 7, y = (h - 1) * i / 7;
        EXPECT_FALSE(isBlack(image.getPixel(x, 1))) << "top at " << x;
        EXPECT_FALSE(isBlack(image.getPixel(x, h - 2))) << "bottom at " << x;
        EXPECT_FALSE(isBlack(image.getPixel(1, y))) << "left at " << y;
        EXPECT_FALSE(isBlack(image.getPixel(w - 2, y))) << "right at " << y;
    }
}

}  // namespace

TEST(TitleScreen, SixSecondsInTheTitleFillsTheScreen) {
    GameRun run;
    const std::string shot = run.dir / "title.png";
    ASSERT_EQ(run.brimble("", {"--seconds", "6", "--screenshot", shot}), 0) << run.log();
    engine::Ref<engine::Image> image = GameRun::picture(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 1024);
    EXPECT_EQ(image->getHeight(), 768);
    expectFilled(*image);
    // The play button has come in at the centre and the host's more-games button was asked for.
    EXPECT_FALSE(isBlack(image->getPixel(512, 380)));
    EXPECT_EQ(run.requests(19).size(), 1u);
}

struct WindowCase {
    const char* size;
    int w, h;
};

class TitleWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(TitleWindow, AWindowShowsWhatTheHeadlessScreenShows) {
    if (!e2e::onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
    const WindowCase c = GetParam();
    GameRun window, headless;
    const std::string a = window.dir / "window.png", b = headless.dir / "headless.png";
    ASSERT_EQ(window.brimble("", {"--window", c.size, "--seconds", "5", "--screenshot", a}, true), 0) << window.log();
    ASSERT_EQ(headless.brimble("", {"--window", c.size, "--seconds", "5", "--screenshot", b}), 0) << headless.log();
    engine::Ref<engine::Image> shot = GameRun::picture(a), reference = GameRun::picture(b);
    ASSERT_TRUE(shot);
    ASSERT_TRUE(reference);
    EXPECT_EQ(shot->getWidth(), c.w);
    EXPECT_EQ(shot->getHeight(), c.h);
    expectFilled(*shot);
    EXPECT_LT(difference(*shot, *reference), 2.0) << "the window draws the same canvas, cropped the same way";
}

INSTANTIATE_TEST_SUITE_P(E2e, TitleWindow,
                         ::testing::Values(WindowCase{"1024x768", 1024, 768}, WindowCase{"1280x720", 1280, 720}));

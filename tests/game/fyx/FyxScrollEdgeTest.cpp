// Scroll layers with no item or a single one: touches, throws and pages never reach a missing
// item, and the content always comes back to its beginning.

#include "FyxScrollFixture.h"

namespace fyxscrolltest {
namespace {

// One case of the table: how many items, how long each is, and whether the layer pages. With 0
// items makeItems never reads length, so the 100 there has no effect.
struct EdgeCase {
    int items;
    float length;
    bool paging;
};

class FyxScrollEdgeTest : public FyxScrollTest,
                          public ::testing::WithParamInterface<std::tuple<bool, EdgeCase>> {};

// No case has content longer than the 400-point window, so there is no range to scroll: the
// beginning is also the end, and both directions must settle at 0.
TEST_P(FyxScrollEdgeTest, DragsAndFlicksReturnToTheBeginning) {
    const bool horizontal = std::get<0>(GetParam());
    const EdgeCase& c = std::get<1>(GetParam());
    FyxScrollLayer* layer = addLayer(horizontal, makeItems(c.items, c.length), c.paging);
    EXPECT_EQ(layer->getPageCount(), 1);
    EXPECT_EQ(layer->getCurrentPage(), 0);
    for (float forward : {150.f, -150.f}) {
        // Without paging, 50 ms throws the content a further 150 × (200 div 50) = 600 points; the
        // 600 ms drag below gives 200 div 600 = 0, so only the way back is left to check.
        swipe(horizontal, 200.f, forward, 0.05);  // flicks both ways
        stage.advance(0.6);
        EXPECT_NEAR(travelled(layer), 0.f, 0.01f) << forward;
        swipe(horizontal, 200.f, forward, 0.6);  // slow drags
        stage.advance(0.6);
        EXPECT_NEAR(travelled(layer), 0.f, 0.01f) << forward;
    }
    layer->showNextPage();
    layer->showPrevPage();
    layer->showLast(true, false);
    stage.advance(0.4);
    EXPECT_EQ(layer->getCurrentPage(), 0);
    EXPECT_NEAR(travelled(layer), 0.f, 0.01f);
    EXPECT_TRUE(rec->pages.empty()) << "there is only one page to be on";
    // With no item there is no first index to give, hence -1.
    EXPECT_EQ(layer->getCurrentPageFirstItem(), c.items > 0 ? 0 : -1);
}

// The 10-point item leaves most of the window empty and the 400-point one fills it exactly.
INSTANTIATE_TEST_SUITE_P(FyxScrollTable, FyxScrollEdgeTest,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(EdgeCase{0, 100.f, true}, EdgeCase{0, 100.f, false},
                                                              EdgeCase{1, 10.f, true}, EdgeCase{1, 10.f, false},
                                                              EdgeCase{1, 400.f, true}, EdgeCase{1, 400.f, false})),
                         axisAndIndexName<EdgeCase>);

TEST_F(FyxScrollTest, ASingleItemIsTappable) {
    FyxScrollLayer* layer = addLayer(true, makeItems(1), true);
    stage.tap(windowPoint(true, 50.f));
    ASSERT_EQ(rec->clicked.size(), 1u);
    EXPECT_EQ(rec->clicked[0], layer->getItem(0)->getContentNode());
}

}  // namespace
}  // namespace fyxscrolltest

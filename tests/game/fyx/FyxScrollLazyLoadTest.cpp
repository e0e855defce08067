// Lazy loading of scroll items: only the current page and its neighbours are loaded and shown,
// pictures load as their pages come near, and a picture that arrives after its item was
// unloaded never comes back.

#include "FyxScrollFixture.h"

namespace fyxscrolltest {
namespace {

class FyxScrollLazyLoadTest : public FyxScrollTest {
protected:
    /// 20 lazily loaded items: 5 pages of 4.
    FyxScrollLayer* addLazyRow(bool paging = true) { return addLayer(true, makeItems(20, kItem, false), paging, true); }

    FyxSprite* sprite(FyxScrollLayer* layer, int i) {
        return static_cast<FyxSprite*>(layer->getItem(i)->getContentNode());
    }

    /// Lets every background picture arrive.
    void settleLoads() {
        for (int i = 0; i < 6; ++i) {
            engine::TextureCache::shared()->waitForDecodes();
            stage.frame();
        }
    }

    /// Items first .. last are loaded, shown and show their own picture; all others are
    /// unloaded, hidden and show the placeholder.
    void expectLoaded(FyxScrollLayer* layer, int first, int last) {
        for (int i = 0; i < layer->getItemCount(); ++i) {
            FyxSprite* s = sprite(layer, i);
            const bool in = i >= first && i <= last;
            EXPECT_EQ(s->isSpriteLoaded(), in) << "item " << i;
            EXPECT_EQ(s->isVisible(), in) << "item " << i;
            EXPECT_EQ(s->getFileName(), in ? itemFile(i) : std::string(FyxSprite::kPlaceholderFile)) << "item " << i;
        }
    }
};

TEST_F(FyxScrollLazyLoadTest, EnteringLoadsTheFirstPageAndItsNeighbour) {
    FyxScrollLayer* layer = addLazyRow();
    EXPECT_TRUE(layer->isFirstPageLoaded());
    settleLoads();
    expectLoaded(layer, 0, 7);
}

TEST_F(FyxScrollLazyLoadTest, ItemsLoadAndUnloadAsPagesScrollInAndOut) {
    FyxScrollLayer* layer = addLazyRow();
    settleLoads();
    swipe(true, 300.f, 150.f, 0.2);  // to page 1
    settleLoads();
    expectLoaded(layer, 0, 11);
    layer->showPage(3, true, true);
    settleLoads();
    expectLoaded(layer, 8, 19);
    swipe(true, 100.f, -150.f, 0.2);  // back to page 2
    settleLoads();
    expectLoaded(layer, 4, 15);
}

TEST_F(FyxScrollLazyLoadTest, WithoutPagingTheRestingPlaceDecides) {
    FyxScrollLayer* layer = addLazyRow(false);
    settleLoads();
    // A flick: 300 points and twice that again, to 900 (page 2).
    swipe(true, 300.f, 300.f, 0.1);
    stage.advance(0.5);
    settleLoads();
    EXPECT_NEAR(travelled(layer), 900.f, 0.5f);
    EXPECT_EQ(layer->getCurrentPage(), 2);
    expectLoaded(layer, 4, 15);
}

TEST_F(FyxScrollLazyLoadTest, APictureArrivingAfterItsItemWasUnloadedIsDropped) {
    FyxScrollLayer* layer = addLazyRow();
    // Entering asked for items 0 .. 7 in the background; before any arrives, the layer jumps.
    ASSERT_TRUE(sprite(layer, 0)->isTextureAsyncPending());
    layer->showPage(4, true, false);
    EXPECT_FALSE(sprite(layer, 0)->isTextureAsyncPending());
    settleLoads();
    expectLoaded(layer, 12, 19);
    EXPECT_EQ(engine::TextureCache::shared()->pendingAsyncCount(), 0u);
}

TEST_F(FyxScrollLazyLoadTest, ShowPageAndHideOtherShowsOnlyThatPage) {
    FyxScrollLayer* layer = addLazyRow();
    layer->showPageAndHideOther(2);
    stage.advance(0.35);
    settleLoads();
    for (int i = 0; i < layer->getItemCount(); ++i)
        EXPECT_EQ(sprite(layer, i)->isVisible(), i >= 8 && i <= 11) << "item " << i;
}

TEST_F(FyxScrollLazyLoadTest, WithoutLazyLoadEveryItemStaysShown) {
    FyxScrollLayer* layer = addLayer(true, makeItems(20), true, false);
    layer->showPage(4, false, false);
    for (int i = 0; i < layer->getItemCount(); ++i) {
        EXPECT_TRUE(sprite(layer, i)->isVisible()) << i;
        EXPECT_TRUE(sprite(layer, i)->isSpriteLoaded()) << i;
    }
}

}  // namespace
}  // namespace fyxscrolltest

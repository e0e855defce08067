// YolToolbar and YolPopupMenu: presses routed to the owner, the back and menu keys, the music
// switch with its saved mute, and the popup rows unfolding and folding over time.

#include "YolWidgetFixture.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "yol/toolbar/YolPopupMenu.h"

using engine::Vec2;

namespace yolwidgettest {
namespace {

// Drives the two widgets on a simulated stage and checks what reaches their owner. A test creates
// a toolbar or popup with the fixture's recorder as its handler, adds it to the running scene,
// feeds it taps, keys or direct calls, and then reads the recorded nodes, the saved mutes, the
// host requests or the item positions. The clock is advanced by hand, so the key guard and the
// animations can be checked at chosen moments. The order of building matters: what a widget shows
// on entering the scene depends on the items it already has.
class YolToolbarTest : public YolWidgetTest {
protected:
    YolToolbar* makeToolbar() {
        YolToolbar* t = YolToolbar::create(rec.get(), &Recorder::onNode);
        scene->addChild(t, 1000);
        return t;
    }
};

// Menu items and separate sprites end in the same handler, so the recorder holds 7 and 8 in tap
// order whichever kind was hit.
TEST_F(YolToolbarTest, MenuAndItemsShareTheToolbarsSpaceAndPressesReachTheOwner) {
    YolToolbar* t = makeToolbar();
    ASSERT_NE(t->getMenu(), nullptr);
    EXPECT_EQ(t->getChildByTag(YolToolbar::kMenuTag), t->getMenu());
    EXPECT_EQ(t->getMenu()->getZOrder(), 1);
    EXPECT_EQ(t->getMenu()->getPosition(), Vec2(0, 0));

    engine::MenuItemSprite* item = t->addMenuItem("button/home.png", "", 200, 300, 7, 0.5f);
    FyxSprite* sprite = t->addSpriteMenuItem(writePng("item.png", 80, 80), 600, 300, 8, 1.f, "", "", 0, -128);
    EXPECT_EQ(t->getItemByTag(7), item);
    EXPECT_EQ(t->getItemByTag(8), sprite);
    EXPECT_EQ(t->getItemByTag(9), nullptr);
    EXPECT_FLOAT_EQ(item->getScale(), 0.5f);
    EXPECT_TRUE(sprite->isSwallowsTouches());
    EXPECT_EQ(sprite->getTouchPriority(), -128);
    stage.frame();

    stage.tap(Vec2(200, 300));
    stage.tap(Vec2(600, 300));
    stage.tap(Vec2(400, 300));  // between the items: nothing
    EXPECT_EQ(rec->tags(), (std::vector<int>{7, 8}));
}

TEST_F(YolToolbarTest, BackKeyPressesItem3103WhileTheToolbarIsInTheScene) {
    YolToolbar* t = makeToolbar();
    // With no item to press, the key is simply dropped: the owner hears nothing.
    stage.back();  // no item 3103 yet
    EXPECT_EQ(rec->count(), 0);

    FyxSprite* back = t->addSpriteMenuItem("base/none.png", 0, 0, YolToolbar::kBackButtonTag, 1.f, "", "", 0, -128);
    // The key goes by the tag and not by what is on screen, so a hidden item is still pressed.
    back->setVisible(false);
    stage.back();
    ASSERT_EQ(rec->count(), 1);
    EXPECT_EQ(rec->nodes[0].get(), back);

    // Leaving the scene ends the key handling, so the count stays at 1. The toolbar pointer is not
    // used from here on, because the scene may have held the last reference.
    t->removeFromParent();
    stage.back();
    EXPECT_EQ(rec->count(), 1);
}

TEST_F(YolToolbarTest, BackKeyAlsoFindsAMenuItem) {
    YolToolbar* t = makeToolbar();
    // The lookup also reaches items inside the menu node, and the owner gets the item itself
    // rather than the menu around it.
    engine::MenuItemSprite* back = t->addMenuItem("base/none.png", "", 0, 0, YolToolbar::kBackButtonTag, 1.f);
    stage.back();
    ASSERT_EQ(rec->count(), 1);
    EXPECT_EQ(rec->nodes[0].get(), back);
}

// Host request 16 goes out for the first press and then only when more than 999 ms passed
// since the last one that went out.
TEST_F(YolToolbarTest, MenuKeyAsksTheHostAtMostOncePerSecond) {
    makeToolbar();
    // A time near zero must not be taken for a recent press, so this one goes out, with an empty
    // text.
    stage.menu();  // at the very start of the clock
    ASSERT_EQ(host.texts(16), (std::vector<std::string>{""}));
    // 999 ms is not more than 999, so the next press is dropped. One millisecond later 1000 ms
    // have passed and a press goes out, which also shows that a dropped press does not restart the
    // wait.
    stage.clock().advance(0.999);
    stage.menu();
    EXPECT_EQ(host.requests(16).size(), 1u);
    stage.clock().advance(0.001);
    stage.menu();
    EXPECT_EQ(host.requests(16).size(), 2u);
    // Counted from the second request, sent at 1000 ms, only 500 ms have passed here.
    stage.clock().advance(0.5);
    stage.menu();
    EXPECT_EQ(host.requests(16).size(), 2u);
}

// The guard is class-wide: a second toolbar does not double the request.
TEST_F(YolToolbarTest, TwoToolbarsShareTheMenuKeyGuard) {
    makeToolbar();
    makeToolbar();
    // One key press with both toolbars in the scene: whichever sends first sets the shared time,
    // and the other then finds no time passed. SetUp clears that time, since it would otherwise
    // carry over from test to test.
    stage.menu();
    EXPECT_EQ(host.requests(16).size(), 1u);
}

TEST_F(YolToolbarTest, MusicSwitchTogglesTheSavedMutesAndItsPicture) {
    YolToolbar* t = makeToolbar();
    FyxSprite* music = t->addSpriteMenuItem("button/music_def_on.png", 900, 60, YolToolbar::kMusicButtonTag, 1.f,
                                            "", "", 0, -128);
    // The toolbar entered the scene before this item existed, so the picture has to be brought in
    // line by hand.
    t->musicButtonStatus();
    ASSERT_FALSE(FyxUtils::getIsBGMusicMute());
    EXPECT_EQ(music->getSpriteFileName(), "button/music_def_on.png");
    stage.frame();

    // One tap mutes music and effects together, swaps the picture and still passes the press on to
    // the owner.
    stage.tap(Vec2(900, 60));
    EXPECT_TRUE(FyxUtils::getIsBGMusicMute());
    EXPECT_TRUE(FyxUtils::getIsEffectMute());
    EXPECT_EQ(music->getSpriteFileName(), "button/music_def_off.png");
    EXPECT_EQ(rec->tags(), (std::vector<int>{YolToolbar::kMusicButtonTag}));

    stage.tap(Vec2(900, 60));
    EXPECT_FALSE(FyxUtils::getIsBGMusicMute());
    EXPECT_FALSE(FyxUtils::getIsEffectMute());
    EXPECT_EQ(music->getSpriteFileName(), "button/music_def_on.png");
    EXPECT_EQ(rec->count(), 2);
}

// Entering the scene shows the saved state, with the custom pictures when set; a menu item
// switch gets a new normal image.
TEST_F(YolToolbarTest, MenuItemMusicSwitchShowsTheSavedStateWithCustomPictures) {
    // Only the music mute is set. The tap below must leave both switches off, so the effects take
    // the music's new state instead of being flipped on their own.
    FyxUtils::setIsBGMusicMute(true);
    // makeToolbar is not used because it adds the toolbar to the scene at once. Here the item and
    // its pictures must be in place first, for entering the scene to show the saved state.
    YolToolbar* t = YolToolbar::create(rec.get(), &Recorder::onNode);
    engine::MenuItemSprite* music =
        t->addMenuItem("button/uiButton015.png", "", 900, 60, YolToolbar::kMusicButtonTag, 1.f);
    t->setMusicButtonFile("button/uiButton015.png", "button/uiButton016.png");
    scene->addChild(t);
    // Asks the item for its normal image on every call, since a toggle replaces that node and a
    // kept pointer would go stale.
    auto normalFile = [&] { return static_cast<engine::Sprite*>(music->getNormalImage())->getFileName(); };
    EXPECT_EQ(normalFile(), "button/uiButton016.png");
    stage.frame();

    stage.tap(Vec2(900, 60));
    EXPECT_FALSE(FyxUtils::getIsBGMusicMute());
    EXPECT_FALSE(FyxUtils::getIsEffectMute());
    EXPECT_EQ(normalFile(), "button/uiButton015.png");
    EXPECT_EQ(rec->tags(), (std::vector<int>{YolToolbar::kMusicButtonTag}));
}

// --- Popup menu ------------------------------------------------------------------------------------

class YolToolbarPopupTest : public YolWidgetTest {
protected:
    /// A popup whose main item (74 × 74, with an "_opened" picture) stands at main, three
    /// horizontal items (tags 1-3) and two vertical ones (tags 4-5), 40 × 40 each.
    YolPopupMenu* makePopup(Vec2 main) {
        YolPopupMenu* p = YolPopupMenu::create(rec.get(), &Recorder::onNode);
        // The popup swaps to this picture by name when it opens, so it has to exist beside
        // pop/main.png.
        writePng("pop/main_opened.png", 74, 74);
        mainItem = p->addSpriteMenuItem(writePng("pop/main.png", 74, 74), main.x, main.y,
                                        YolPopupMenu::kDefaultMainItemTag, 1.f, "", "", 10, -128);
        const std::string file = writePng("pop/item.png", 40, 40);
        for (int tag = 1; tag <= 5; ++tag) p->addSpriteMenuItem(file, 0, 0, tag, 1.f, "", "", 0, -128);
        // The rows refer to their items by tag and stack them at the main item, so the main item
        // and the row items are added first.
        p->setHorizontalItemTags(std::vector<int>{1, 2, 3});
        p->setVerticalItemTags(std::vector<int>{4, 5});
        scene->addChild(p, 1000);
        stage.frame();
        return p;
    }
    Vec2 at(YolPopupMenu* p, int tag) { return p->getItemByTag(tag)->getPosition(); }

    // Belongs to the popup made last; each makePopup call sets it anew.
    FyxSprite* mainItem = nullptr;
};

TEST_F(YolToolbarPopupTest, SettingTheRowsStacksTheirItemsHiddenUnderTheMainItem) {
    YolPopupMenu* p = makePopup(Vec2(900, 60));
    EXPECT_FALSE(p->isOpened());
    EXPECT_EQ(p->getHorizontalItemCount(), 3);
    EXPECT_EQ(p->getVerticalItemCount(), 2);
    for (int tag = 1; tag <= 5; ++tag) {
        EXPECT_FALSE(p->getItemByTag(tag)->isVisible()) << tag;
        EXPECT_EQ(at(p, tag), Vec2(900, 60)) << tag;
    }
    // Index i of a row at the main item's z-order minus 1 minus i.
    EXPECT_EQ(p->getItemByTag(1)->getZOrder(), 9);
    EXPECT_EQ(p->getItemByTag(3)->getZOrder(), 7);
    EXPECT_EQ(p->getItemByTag(5)->getZOrder(), 8);
}

// Space 10 and a 74-point main item: steps of 84 points, away from the nearer edges, reached
// in 0.2 s through a back-out ease (1.0877 of the way at half time).
TEST_F(YolToolbarPopupTest, PressingTheMainItemUnfoldsTheRowsAwayFromTheNearerEdges) {
    struct Case {
        Vec2 main;
        float dx, dy;
    };
    // At (900, 60) the right edge and y = 0 are nearer, so the rows run to smaller x and larger y.
    // At (100, 700) both signs turn round.
    for (const Case& c : {Case{{900, 60}, -84, 84}, Case{{100, 700}, 84, -84}}) {
        SCOPED_TRACE(testing::Message() << "main at " << c.main.x << "," << c.main.y);
        YolPopupMenu* p = makePopup(c.main);
        stage.tap(c.main);
        EXPECT_TRUE(p->isOpened());
        EXPECT_EQ(mainItem->getSpriteFileName(), "pop/main_opened.png");
        ASSERT_EQ(rec->count(), 1);
        EXPECT_EQ(rec->nodes.back().get(), mainItem);

        // Half time, past the goal because of the ease: in the first case item 1 is near 900 -
        // 91.4 = 808.6 and will settle at 816, while item 5 is near y 242.7 and will settle at
        // 228.
        stage.advance(0.1);
        EXPECT_NEAR(at(p, 1).x, c.main.x + c.dx * 1.0877f, 0.5);
        EXPECT_NEAR(at(p, 5).y, c.main.y + 2 * c.dy * 1.0877f, 0.5);
        stage.advance(0.1);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_TRUE(p->getItemByTag(k)->isVisible());
            EXPECT_NEAR(at(p, k).x, c.main.x + k * c.dx, 0.01) << k;
            EXPECT_NEAR(at(p, k).y, c.main.y, 0.01) << k;
        }
        for (int k = 1; k <= 2; ++k) {
            EXPECT_NEAR(at(p, 3 + k).x, c.main.x, 0.01) << k;
            EXPECT_NEAR(at(p, 3 + k).y, c.main.y + k * c.dy, 0.01) << k;
        }

        stage.tap(c.main);  // folds
        EXPECT_FALSE(p->isOpened());
        EXPECT_EQ(mainItem->getSpriteFileName(), "pop/main.png");
        // Items stay visible while they travel back and are hidden only once the fold has ended.
        stage.advance(0.1);
        EXPECT_TRUE(p->getItemByTag(2)->isVisible());
        EXPECT_NE(at(p, 2), c.main);
        stage.advance(0.1);
        for (int k = 1; k <= 5; ++k) {
            EXPECT_FALSE(p->getItemByTag(k)->isVisible()) << k;
            EXPECT_NEAR(at(p, k).x, c.main.x, 0.01) << k;
            EXPECT_NEAR(at(p, k).y, c.main.y, 0.01) << k;
        }
        EXPECT_EQ(rec->count(), 2);
        // The second case builds its own popup and expects a count of 1 again, so the old popup
        // and its records have to go.
        p->removeFromParent();
        rec->nodes.clear();
    }
}

TEST_F(YolToolbarPopupTest, OpenAndCloseNotifyTheOwnerWithTheMainItemOnlyWhenTheyAct) {
    YolPopupMenu* p = makePopup(Vec2(900, 60));
    p->closeMenu(true, false);  // closed already
    EXPECT_EQ(rec->count(), 0);
    // The first argument decides whether the owner is told, and the call needs no tap to do so.
    p->openMenu(true);
    EXPECT_TRUE(p->isOpened());
    p->openMenu(true);  // open already
    EXPECT_EQ(rec->tags(), (std::vector<int>{YolPopupMenu::kDefaultMainItemTag}));
    p->closeMenu(true, false);
    EXPECT_FALSE(p->isOpened());
    EXPECT_EQ(rec->count(), 2);
    p->openMenu(false);
    // The unfolding has just begun, since no time passed after openMenu. Folding at once has to
    // stop it as well, or the running action would pull the stacked items out again.
    p->closeMenu(false, true);  // at once: stacked, no animation left
    EXPECT_EQ(rec->count(), 2);
    EXPECT_FALSE(p->getItemByTag(1)->isVisible());
    EXPECT_EQ(at(p, 1), Vec2(900, 60));
    EXPECT_EQ(p->getItemByTag(1)->getNumberOfRunningActions(), 0u);
}

TEST_F(YolToolbarPopupTest, AnUnfoldedItemsPressReachesTheOwner) {
    YolPopupMenu* p = makePopup(Vec2(900, 60));
    p->openMenu(false);
    // Longer than the 0.2 s unfolding, so item 2 rests at 900 - 2 * 84 = 732 when it is tapped.
    stage.advance(0.3);
    stage.tap(Vec2(900 - 2 * 84, 60));
    EXPECT_EQ(rec->tags(), (std::vector<int>{2}));
    EXPECT_TRUE(p->isOpened());
}

TEST_F(YolToolbarPopupTest, RemovingAnItemOfAnOpenMenuFoldsFirstAndRemovesItLater) {
    YolPopupMenu* p = makePopup(Vec2(900, 60));
    p->openMenu(false);
    stage.advance(0.3);
    // Kept to show that the same node is still there during the delay; after the removal it is not
    // used.
    engine::Node* item = p->getItemByTag(2);
    p->removeItem(2);
    EXPECT_FALSE(p->isOpened());
    EXPECT_EQ(rec->tags(), (std::vector<int>{YolPopupMenu::kDefaultMainItemTag}));
    // The row forgets the tag at once, although the node stays until the delay is over.
    EXPECT_EQ(p->getHorizontalItemTags(), (std::vector<int>{1, 3}));
    // The item is still there at 0.45 s and gone at 0.55 s, well after the 0.2 s fold.
    stage.advance(0.45);
    EXPECT_EQ(p->getItemByTag(2), item);
    stage.advance(0.1);
    EXPECT_EQ(p->getItemByTag(2), nullptr);

    // Closed: at once, and the rows close up.
    p->removeItem(4);
    EXPECT_EQ(p->getItemByTag(4), nullptr);
    EXPECT_EQ(p->getVerticalItemTags(), (std::vector<int>{5}));
    p->openMenu(false);
    stage.advance(0.3);
    // Item 3 has moved up to second place, so it rests at 732, and item 5 is now first in its row,
    // at y = 144.
    EXPECT_NEAR(at(p, 3).x, 900 - 2 * 84, 0.01);
    EXPECT_NEAR(at(p, 5).y, 60 + 84, 0.01);
}

}  // namespace
}  // namespace yolwidgettest

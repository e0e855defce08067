// The dress-up room's locks: the unlock table, star and coin frames on items and pets, buying
// with enough and too few coins, the collect dialog, and the "new" marks shown once.

#include <string>
#include <vector>

#include "RoomFixture.h"
#include "app/Curtain.h"
#include "dressup/UnlockTable.h"
#include "engine/labels/LabelTTF.h"
#include "state/Gold.h"

namespace dressuptest {
namespace {

/// The label text of the lock frame (tag) on node, "" when there is none.
std::string frameLabel(engine::Node* node, int frameTag, int labelTag) {
    // A missing node, a missing frame and a child that is not a label all end in "", so callers
    // can compare the result without checking for null first.
    engine::Node* frame = node ? node->getChildByTag(frameTag) : nullptr;
    auto* label = frame ? dynamic_cast<engine::LabelTTF*>(frame->getChildByTag(labelTag)) : nullptr;
    return label ? label->getString() : "";
}
// A star frame's label is the number of stars needed, a coin frame's the price, so one comparison
// checks both that the frame is there and what it says.
std::string starFrame(engine::Node* node) { return frameLabel(node, Player::kTagStarFrame, Player::kTagStarLabel); }
std::string coinFrame(engine::Node* node) { return frameLabel(node, Player::kTagCoinFrame, Player::kTagCoinLabel); }
bool marked(engine::Node* node) { return node && node->getChildByTag(Player::kTagNewMark); }

TEST(UnlockTable, RowsOfPetsAndItems) {
    struct Case {
        int n, stars, price;
    };
    for (const Case& c :
         std::vector<Case>{{1, 0, 0}, {2, 5, 100}, {3, 10, 200}, {4, 15, 200}, {5, 20, 500}, {6, 24, 800}}) {
        EXPECT_EQ(UnlockTable::petRow(c.n).stars, c.stars) << c.n;
        EXPECT_EQ(UnlockTable::petRow(c.n).price, c.price) << c.n;
    }
    // Where a band has two entries, they are its first and last number, such as 5 and 7 for 4
    // stars and 150 coins, so a band that is off by one shows up on either side.
    for (const Case& c : std::vector<Case>{{1, 0, 0},
                                           {4, 0, 0},
                                           {5, 4, 150},
                                           {7, 4, 150},
                                           {8, 8, 250},
                                           {13, 12, 450},
                                           {14, 16, 650},
                                           {19, 19, 1000},
                                           {20, 22, 1150},
                                           {22, 22, 1150},
                                           {23, 24, 1500},
                                           {26, 24, 1500}}) {
        EXPECT_EQ(UnlockTable::itemRow(c.n).stars, c.stars) << c.n;
        EXPECT_EQ(UnlockTable::itemRow(c.n).price, c.price) << c.n;
    }
    // 24 stars is the highest threshold in the table. Numbers just outside it, 27 for items and 0
    // for pets, must ask for more than that, or they would unlock for a player who has all the
    // stars the table needs.
    EXPECT_GT(UnlockTable::itemRow(27).stars, 24) << "a number outside the table never unlocks";
    EXPECT_GT(UnlockTable::petRow(0).stars, 24);
}

TEST_F(RoomTest, StarsDecideBetweenTheStarFrameAndTheCoinFrame) {
    // One star below the threshold of items 5 to 7, then exactly on it. The room is entered afresh
    // each round, with the frames expected to follow the new total.
    for (int total : {3, 4}) {
        SCOPED_TRACE(total);
        stars(total);
        ASSERT_TRUE(enterRoom());
        openTab(Player::kCategoryHats);
        for (int n = 1; n <= 4; ++n) {
            EXPECT_FALSE(Player::checkStarLock(room->getListItem(n))) << n;
            EXPECT_FALSE(Player::checkCoinLock(room->getListItem(n))) << n;
        }
        for (int n = 5; n <= 7; ++n) {
            FyxSprite* item = room->getListItem(n);
            // An item shows one frame or the other, never both: with 3 stars the labels are "4"
            // and "", with 4 stars "" and "150". Enough stars do not unlock the item yet, they
            // make it buyable.
            EXPECT_EQ(starFrame(item), total < 4 ? "4" : "") << n;
            EXPECT_EQ(coinFrame(item), total < 4 ? "" : "150") << n;
        }
        // Needs 8 stars, so it keeps the star frame in both rounds.
        EXPECT_EQ(starFrame(room->getListItem(8)), "8");
        // Frames stand at the item's horizontal centre, on its bottom.
        engine::Node* frame = room->getListItem(8)->getChildByTag(Player::kTagStarFrame);
        EXPECT_FLOAT_EQ(frame->getPositionX(), room->getListItem(8)->getContentSize().width / 2.f);
        EXPECT_FLOAT_EQ(frame->getPositionY(), 0.f);
    }
    // Pets: pet 1 is free, pet 2 needs 5 stars and then 100 coins; frames stand 10 points up.
    stars(5);
    ASSERT_TRUE(enterRoom());
    EXPECT_FALSE(Player::checkStarLock(room->getPetIcon(1)));
    EXPECT_FALSE(Player::checkCoinLock(room->getPetIcon(1)));
    EXPECT_EQ(coinFrame(room->getPetIcon(2)), "100");
    EXPECT_EQ(starFrame(room->getPetIcon(3)), "10");
    EXPECT_FLOAT_EQ(room->getPetIcon(3)->getChildByTag(Player::kTagStarFrame)->getPositionY(), 10.f);
}

TEST_F(RoomTest, BuyingWithExactlyThePriceUnlocksAndLeavesNoCoins) {
    // 4 stars make item 6 buyable, and the coins equal its price, so this checks that a balance
    // equal to the price is enough.
    stars(4);
    gm()->saveGold(150);
    ASSERT_TRUE(enterRoom());
    openTab(Player::kCategoryClothes);
    // Kept from before the purchase, so the lock check further down looks at the same node and
    // shows that the coin frame leaves it without the list being rebuilt.
    FyxSprite* item = room->getListItem(6);
    tapItem(6);
    ASSERT_TRUE(room->isBuyOpen());
    EXPECT_EQ(room->getBuyLayer()->getSubLabelByKey("price")->getString(), "150");
    // Index 6 is the body slot, which item 6 fills with 006_01.png once it is bought and tapped
    // again. Until then the tap opens the dialog and leaves the slot alone.
    EXPECT_EQ(room->getModel()->getClothesSlotPath(6), Model::getSlotBlankImage("clothes_shangyi_body"))
        << "not worn before it is bought";
    tapDialogKey(room->getBuyLayer(), "Button_yes_0");
    EXPECT_FALSE(room->isBuyOpen());
    EXPECT_EQ(Gold::getTotalGold(), 0);
    // False means bought; the lock flag starts as true for an item that costs coins.
    EXPECT_FALSE(gm()->getClothLock(6));
    EXPECT_FALSE(Player::checkCoinLock(item));
    // One event goes to the host per purchase: the kind of purchase, a comma and the item with its
    // number.
    EXPECT_EQ(host.texts(43), (std::vector<std::string>{"buyClothes,Clothes_6"}));
    EXPECT_EQ(played("sfx_general_12"), 1);

    // Bought: a tap wears it at once.
    tapItem(6);
    EXPECT_EQ(room->getModel()->getClothesSlotPath(6), "game/choosePage/clothes/shangyi/body/006_01.png");
}

TEST_F(RoomTest, BuyingAPetRecordsItsOwnFlagAndEvent) {
    stars(5);
    // 500 coins less pet 2's price of 100 leave the 400 checked below.
    gm()->saveGold(500);
    ASSERT_TRUE(enterRoom());
    openTab(Player::kCategoryPets);
    stage.tap(centre(room->getPetIcon(2)));
    ASSERT_TRUE(room->isBuyOpen());
    EXPECT_EQ(gm()->getSelectPetId(), 1) << "not chosen before it is bought";
    tapDialogKey(room->getBuyLayer(), "Button_yes_0");
    EXPECT_EQ(Gold::getTotalGold(), 400);
    // Pets keep their locks apart from hats and clothes, and the event has its own name as well.
    EXPECT_FALSE(gm()->getPlayerLock(2));
    EXPECT_EQ(host.texts(43), (std::vector<std::string>{"buyPet,Pet_2"}));
}

TEST_F(RoomTest, TooFewCoinsOpenThePopupAndChangeNothing) {
    stars(4);
    // One coin short of the 150 that item 5 costs.
    gm()->saveGold(149);
    ASSERT_TRUE(enterRoom());
    openTab(Player::kCategoryHats);
    tapItem(5);
    tapDialogKey(room->getBuyLayer(), "Button_yes_0");
    ASSERT_TRUE(room->getGoldNotEnoughDialog());
    EXPECT_TRUE(room->getGoldNotEnoughDialog()->isShowing());
    EXPECT_EQ(Gold::getTotalGold(), 149);
    // Still locked, still framed, no coins taken and no event sent: a purchase that fails must
    // leave none of its steps half done.
    EXPECT_TRUE(gm()->getHatLock(5));
    EXPECT_TRUE(Player::checkCoinLock(room->getListItem(5)));
    EXPECT_TRUE(host.texts(43).empty());

    // "no" closes it; the room stays.
    FyxLayerJson* popup = dynamic_cast<FyxLayerJson*>(room->getGoldNotEnoughDialog()->getContent()->nodeInstance());
    tapDialogKey(popup, "no");
    // Closing takes time, so the popup is checked as closing first, and the room a second later,
    // when a change of scene would have begun.
    EXPECT_TRUE(room->getGoldNotEnoughDialog()->isClosing());
    stage.advance(1);
    EXPECT_TRUE(roomIsRunning());
    EXPECT_FALSE(room->getCurtain()->isLeaving());
}

TEST_F(RoomTest, TheCollectDialogNamesTheStarsAndItsYesGoesToEarnThem) {
    named();
    ASSERT_TRUE(enterRoom());
    openTab(Player::kCategoryHats);
    tapItem(5);  // 4 stars
    ASSERT_TRUE(room->isCollectOpen());
    EXPECT_EQ(room->getCollectLayer()->getSubLabelByKey("txt2")->getString(), "Collect 4 stars to unlock!");
    // Item 9 needs 8 stars, so the text would change to 8 if the tap got through to the list
    // behind the open dialog.
    tapItem(9);
    EXPECT_EQ(room->getCollectLayer()->getSubLabelByKey("txt2")->getString(), "Collect 4 stars to unlock!")
        << "one dialog at a time";

    tapDialogKey(room->getCollectLayer(), "Button_no");
    EXPECT_FALSE(room->isCollectOpen());
    EXPECT_FALSE(room->getCurtain()->isLeaving());
    stage.advance(0.7);  // the dialog has gone

    // The same tap that was ignored before now opens the dialog with item 9's own number, so the
    // text is set anew at each opening.
    tapItem(9);
    ASSERT_TRUE(room->isCollectOpen());
    EXPECT_EQ(room->getCollectLayer()->getSubLabelByKey("txt2")->getString(), "Collect 8 stars to unlock!");
    tapDialogKey(room->getCollectLayer(), "Button_yes");
    EXPECT_TRUE(room->getCurtain()->isLeaving()) << "off to the park under the curtain";
    // The park is built while the curtain runs, so the count is read after 1.5 s and not right
    // after the tap.
    stage.advance(1.5);
    EXPECT_EQ(builds[SCENE_ID_GROUND], 1);
}

TEST_F(RoomTest, NewMarksShowWhatStarsJustUnlockedUntilTheListIsSeen) {
    // Marks go to what lies above the stars at the game's start and within the current total. From
    // 3 to 5 that covers the 4-star items and pet 2 with its 5 stars, but neither the free pet 1
    // nor pet 3, which needs 10.
    gm()->setStarsAtGameStart(3);
    stars(5);
    ASSERT_TRUE(enterRoom());
    // The tab marks are named by category number less 100, padded to three digits: mark001 is the
    // pets, mark002 the hats, mark003 the clothes and mark004 the accessories.
    for (int category = Player::kCategoryPets; category <= Player::kCategoryParts; ++category)
        EXPECT_TRUE(
            room->getSceneLayer()->getSubNodeByKey(FyxUtils::stringAddInt("mark", category - 100, 3))->isVisible())
            << category;
    EXPECT_TRUE(marked(room->getPetIcon(2)));
    EXPECT_FALSE(marked(room->getPetIcon(1)));
    EXPECT_FALSE(marked(room->getPetIcon(3)));

    openTab(Player::kCategoryHats);
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(marked(room->getListItem(n)), n >= 5 && n <= 7) << n;
    // The mark carries the star threshold that earned it. That number, with the category, is the
    // key under which it is recorded as seen.
    EXPECT_EQ(Common::getUserDataAsInt(room->getListItem(5)->getChildByTag(Player::kTagNewMark)), 4);

    // Leaving the list records its marks (one threshold, all three items) and hides the tab mark.
    openTab(Player::kCategoryClothes);
    EXPECT_TRUE(gm()->getMarkShowed(4, Player::kCategoryHats));
    EXPECT_FALSE(room->getSceneLayer()->getSubNodeByKey("mark002")->isVisible());
    // Recording happens on leaving a list, so opening the clothes records the hats and not yet the
    // clothes.
    EXPECT_FALSE(gm()->getMarkShowed(4, Player::kCategoryClothes)) << "the list shown is not recorded yet";
    // Going back to the hats leaves the clothes in turn, which is why mark003 is gone on the next
    // visit.
    openTab(Player::kCategoryHats);
    EXPECT_FALSE(marked(room->getListItem(5)));

    // The pets' marks are recorded when their tab is left, and the icon loses its mark at once.
    openTab(Player::kCategoryPets);
    openTab(Player::kCategoryParts);
    EXPECT_TRUE(gm()->getMarkShowed(5, Player::kCategoryPets));
    EXPECT_FALSE(marked(room->getPetIcon(2)));
    EXPECT_FALSE(room->getSceneLayer()->getSubNodeByKey("mark001")->isVisible());

    // Next visit: the accessories' list was shown but never left, so only its marks come back.
    ASSERT_TRUE(enterRoom());
    EXPECT_FALSE(room->getSceneLayer()->getSubNodeByKey("mark001")->isVisible());
    EXPECT_FALSE(room->getSceneLayer()->getSubNodeByKey("mark002")->isVisible());
    EXPECT_FALSE(room->getSceneLayer()->getSubNodeByKey("mark003")->isVisible());
    EXPECT_TRUE(room->getSceneLayer()->getSubNodeByKey("mark004")->isVisible());
    EXPECT_FALSE(marked(room->getPetIcon(2)));
}

TEST_F(RoomTest, NoMarksWithoutStarsWonSinceTheLastGame) {
    // The start and the current total are equal, so no threshold lies between them. Pet 2 and the
    // 4-star items are buyable here but not new.
    gm()->setStarsAtGameStart(5);
    stars(5);
    ASSERT_TRUE(enterRoom());
    for (int category = Player::kCategoryPets; category <= Player::kCategoryParts; ++category)
        EXPECT_FALSE(
            room->getSceneLayer()->getSubNodeByKey(FyxUtils::stringAddInt("mark", category - 100, 3))->isVisible());
    openTab(Player::kCategoryHats);
    // 26 is the last item number in the unlock table, so the whole hat list is covered.
    for (int n = 1; n <= 26; ++n) EXPECT_FALSE(marked(room->getListItem(n))) << n;
    EXPECT_FALSE(marked(room->getPetIcon(2)));
}

}  // namespace
}  // namespace dressuptest

// The dress-up room on the suite's fixture scene files: building at both screen shapes, the
// panel and its tabs, choosing a pet, wearing from the three lists, the lists' size and their
// window, the toy shelf, the photo, and the two ways out.

#include <string>
#include <vector>

#include "RoomFixture.h"
#include "app/Curtain.h"
#include "dressup/EnterName.h"
#include "dressup/UserTextField.h"
#include "fyx/scroll/FyxVScrollLayer.h"
#include "state/Gold.h"
#include "yol/snapshot/YolSnapshotLayer.h"

namespace dressuptest {
namespace {

using engine::Vec2;

// Each prefix ends in a slash because the expectations append the rest directly, such as "001.png"
// for a hat or "arml1/002_02.png" for a sleeve.
const std::string kHats = "game/choosePage/clothes/maozi/";
const std::string kClothes = "game/choosePage/clothes/shangyi/";
const std::string kTools = "game/choosePage/clothes/peijian/";

/// The frame picture an item's frame shows.
std::string frameOf(FyxSprite* item) {
    // A null item, or one whose parent is not a FyxSprite, ends as an empty string, so a wrong
    // frame shows up as a failed comparison and not as a crash.
    auto* frame = item ? dynamic_cast<FyxSprite*>(item->getParent()) : nullptr;
    return frame ? frame->getSpriteFileName() : "";
}

class RoomShape : public RoomTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    // The frame size has to go through the constructor, because RoomTest builds its Stage member
    // there; by SetUp() the Stage already exists.
    RoomShape() : RoomTest(GetParam()) {}
};

TEST_P(RoomShape, TheRoomFitsTheVisibleHeightAndItsControlsHangFromTheVisibleCorners) {
    ASSERT_TRUE(enterRoom());
    // SetUp() calls updateScreenScale() after the Stage exists, so this factor belongs to the
    // shape under test: 768 / 768 = 1 and 576 / 768 = 0.75.
    const float s = TO_SCALE_HEIGHT;
    EXPECT_FLOAT_EQ(s, GetParam().height / 768.f);
    EXPECT_FLOAT_EQ(room->getSceneLayer()->getScale(), s) << "scaled by the visible height, not the window's";
    const Vec2 origin = stage.director().getVisibleOrigin();
    const engine::Size win = stage.director().getWinSize();

    // The visible origin is taken off the right and top edges as well as added on the left, which
    // relies on the visible area being centred in the window.
    const engine::Rect next = room->getNextButton()->getBoundingBox();
    EXPECT_NEAR(next.maxX(), win.width - origin.x - 15.f, 0.01f);
    EXPECT_NEAR(next.maxY(), win.height - origin.y - 15.f, 0.01f);
    const engine::Rect camera = room->getCameraButton()->getBoundingBox();
    EXPECT_NEAR(camera.minX(), origin.x + 25.f, 0.01f);
    // Of the button margins checked here, just this one grows with the scale: 95 points at factor
    // 1, 71.25 at 0.75. The 15 and 25 point margins stay fixed on both screens.
    EXPECT_NEAR(camera.maxY(), win.height - origin.y - 95.f * s, 0.01f);

    // The panel waits off screen; its frame keeps 15 points from the visible left edge.
    FyxSprite* panel = room->getPanel();
    EXPECT_FLOAT_EQ(panel->getPositionX(), -win.width);
    openTab(Player::kCategoryHats);
    // openTab() waits out the slide, so the panel must be back at its saved position here;
    // measured earlier it would still be on its way.
    EXPECT_EQ(panel->getPosition(), panel->getSavedPosition());
    engine::Node* frame = room->getSceneLayer()->getSubNodeByKey("frame");
    // The default Vec2 is the frame's own origin. It lies left of the visible edge by 15 points
    // times the layer's scale, so 11.25 points on the 576-high screen.
    EXPECT_NEAR(frame->convertToWorldSpace(Vec2()).x, origin.x - 15.f * s, 0.01f);
    EXPECT_GT(panel->getBoundingBoxInWorld().minX(), origin.x) << "the panel is on screen";
}

INSTANTIATE_TEST_SUITE_P(Screens, RoomShape, ::testing::Values(engine::Size(1024, 768), engine::Size(1024, 576)));

// The loading layer number must be set before the room is built, replacing the 1 from SetUp(); 7
// is then expected as the key "layer007".
TEST_F(RoomTest, TheCurtainCoversTheRoomOnlyWhenComingFromThePark) {
    gm()->setLoadingLayerNo(7);
    ASSERT_TRUE(enterRoom(ROUTE_GROUND_TO_GAME));
    Curtain* curtain = room->getCurtain();
    ASSERT_TRUE(curtain);
    EXPECT_TRUE(curtain->isVisible());
    EXPECT_TRUE(curtain->getSubNodeByKey("layer007")->isVisible());
    stage.advance(0.9);
    EXPECT_FALSE(curtain->isVisible()) << "lifted in 0.8 s";

    // enterRoom() puts a new Player in room, so the curtain is fetched again here; the pointer
    // taken above belongs to the earlier visit.
    ASSERT_TRUE(enterRoom(ROUTE_WELCOME_TO_GROUND));
    EXPECT_FALSE(room->getCurtain()->isVisible());
}

// played() counts over the whole test. The zero after the first visit is what lets the later count
// of 1 be credited to the second visit alone.
TEST_F(RoomTest, MusicAndTheAmbientLoopStartOutsideTheFirstRunOnly) {
    ASSERT_TRUE(enterRoom());
    EXPECT_EQ(played("underwater_background"), 0) << "the first run keeps the title's music";
    named();
    ASSERT_TRUE(enterRoom());
    EXPECT_EQ(played("underwater_background"), 1);
    EXPECT_GE(played("DUB_Jeffie_"), 1) << "the pet says hello";
}

TEST_F(RoomTest, ButtonsWaitWhileThePanelSlidesAndTheShownTabIsNotRebuilt) {
    ASSERT_TRUE(enterRoom());
    // tapKey() is used and not openTab(), whose 0.8 s wait would let the slide finish before the
    // second tab is pressed.
    tapKey("classify002");
    EXPECT_EQ(room->getReady(), 0);
    stage.advance(0.1);
    tapKey("classify003");
    // With the 0.1 s above this makes 0.9 s since the first press, enough for the hats' slide to
    // end and the room to be ready again. Had the clothes tab been accepted, its category would be
    // shown instead.
    stage.advance(0.8);
    EXPECT_EQ(room->getShownCategory(), Player::kCategoryHats) << "a tab pressed while the panel slides is ignored";
    EXPECT_EQ(room->getReady(), 1);
    FyxVScrollLayer* list = room->getItemList();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible());

    // The count is taken just before the press because earlier taps may have played the same
    // sound. One more click shows the press was heard although the list stayed.
    const int clicks = played("button2");
    tapKey("classify002");
    EXPECT_EQ(room->getItemList(), list) << "the list shown is kept";
    EXPECT_EQ(room->getReady(), 1) << "no slide";
    EXPECT_EQ(played("button2"), clicks + 1);

    // The pets' tab shows the icons instead of a list; the close button slides the panel away.
    openTab(Player::kCategoryPets);
    EXPECT_EQ(room->getItemList(), nullptr);
    EXPECT_TRUE(room->getSceneLayer()->getSubNodeByKey("animal")->isVisible());
    EXPECT_TRUE(room->getSceneLayer()->getSubNodeByKey("classify001_bg")->isVisible());
    EXPECT_FALSE(room->getSceneLayer()->getSubNodeByKey("classify002_bg")->isVisible());
    EXPECT_EQ(room->getSceneLayer()->getSubSpriteByKey("classify001_choose")->getSpriteFileName(),
              "fixture/tab_choose.png");
    EXPECT_EQ(room->getSceneLayer()->getSubSpriteByKey("classify002_choose")->getSpriteFileName(), "fixture/tab.png");
    tapKey("frame002_close");
    stage.advance(0.5);
    // Closed, the panel is a full window width to the left, the same place it waits in before its
    // first opening.
    EXPECT_FLOAT_EQ(room->getPanel()->getPositionX(), -1024.f);
    EXPECT_FALSE(room->getSceneLayer()->getSubNodeByKey("classify001_bg")->isVisible());
}

// stars(5) gives 3 to game 1 and 2 to game 2. Pet 2 is unlocked by hand, while five stars leave
// pet 3 locked, so one room shows both outcomes.
TEST_F(RoomTest, ChoosingAPetStoresItAndStandsTheNewPetThere) {
    stars(5);
    gm()->setPlayerLock(2, false);  // bought
    ASSERT_TRUE(enterRoom());
    EXPECT_EQ(room->getModel()->getModelNo(), 1);
    EXPECT_TRUE(room->getSceneLayer()->getSubNodeByKey("animal001_light")->isVisible());
    openTab(Player::kCategoryPets);

    const int voices = played("DUB_Jackie_");
    stage.tap(centre(room->getPetIcon(2)));
    EXPECT_EQ(gm()->getSelectPetId(), 2);
    ASSERT_TRUE(room->getModel());
    // The model is read from the room again after the tap and not kept from before, since choosing
    // a pet may replace the object.
    EXPECT_EQ(room->getModel()->getModelNo(), 2);
    EXPECT_STREQ(room->getModel()->getModelName(), "dog");
    EXPECT_EQ(played("DUB_Jackie_"), voices + 1) << "the dog says hello";
    // All six icons are checked, so a mark or light left on the former pet 1 fails as surely as
    // one missing on pet 2.
    for (int pet = 1; pet <= 6; ++pet) {
        const std::string key = FyxUtils::stringAddInt("animal", pet, 3);
        EXPECT_EQ(room->getSceneLayer()->getSubNodeByKey(key + "_choose")->isVisible(), pet == 2) << pet;
        EXPECT_EQ(room->getSceneLayer()->getSubNodeByKey(key + "_light")->isVisible(), pet == 2) << pet;
    }
    const engine::Node* anchor = room->getSceneLayer()->getSubNodeByKey("chooseAnimal");
    // Positions are relative to a node's parent, so this comparison goes together with the parent
    // check on the next line.
    EXPECT_EQ(room->getModel()->getPosition(), anchor->getPosition());
    EXPECT_EQ(room->getModel()->getParent(), room->getSceneLayer());

    // A pet still short of stars opens the collect dialog and changes nothing.
    stage.tap(centre(room->getPetIcon(3)));
    EXPECT_TRUE(room->isCollectOpen());
    EXPECT_EQ(gm()->getSelectPetId(), 2);
}

TEST_F(RoomTest, EachListWearsAndTakesOffItsKindAndMarksTheWornFrame) {
    ASSERT_TRUE(enterRoom());
    // Wearing and taking off change slots on this one model, so the pointer serves until the room
    // is entered again; after that the test asks the new room for its model.
    Model* pet = room->getModel();

    openTab(Player::kCategoryHats);
    tapItem(1);
    EXPECT_EQ(pet->getHatSlotPath(), kHats + "001.png");
    EXPECT_EQ(frameOf(room->getListItem(1)), Player::kFrameSelected);
    EXPECT_EQ(frameOf(room->getListItem(2)), Player::kFrameNormal);
    tapItem(2);
    EXPECT_EQ(pet->getHatSlotPath(), kHats + "002.png");
    EXPECT_EQ(frameOf(room->getListItem(1)), Player::kFrameNormal) << "one hat at a time";
    tapItem(2);
    // An empty slot is recognised by its blank image and not by an empty path, so taking something
    // off must put that picture back.
    EXPECT_EQ(pet->getHatSlotPath(), Model::getSlotBlankImage(Model::kHatSlotKey));
    EXPECT_EQ(frameOf(room->getListItem(2)), Player::kFrameNormal);

    // Outfit 2: sleeves, body and bottoms; chosen again, all of it comes off.
    openTab(Player::kCategoryClothes);
    tapItem(2);
    // One outfit fills several slots from differently numbered pictures: 002_02 in slot 0, 002_03
    // in slot 3, 002 in slot 6 and 002_04 in slot 8.
    EXPECT_EQ(pet->getClothesSlotPath(0), kClothes + "arml1/002_02.png");
    EXPECT_EQ(pet->getClothesSlotPath(3), kClothes + "armr1/002_03.png");
    EXPECT_EQ(pet->getClothesSlotPath(6), kClothes + "body/002.png");
    EXPECT_EQ(pet->getClothesSlotPath(8), kClothes + "Bottoms/002_04.png");
    EXPECT_EQ(frameOf(room->getListItem(2)), Player::kFrameSelected);
    tapItem(2);
    // Every clothes slot is checked, not just the four read above, so a piece left behind in
    // another slot is caught too.
    for (int i = 0; i < Model::kClothesSlotCount; ++i)
        EXPECT_EQ(pet->getClothesSlotPath(i), Model::getSlotBlankImage(Model::kClothesSlotKeys[i])) << i;
    EXPECT_EQ(frameOf(room->getListItem(2)), Player::kFrameNormal);

    // Accessories stack: 1 on the left hand, 2 on the face.
    openTab(Player::kCategoryParts);
    tapItem(1);
    tapItem(2);
    // The two accessories go to different slots, 2 and 7, so the second leaves the first in place;
    // hats share a single slot and replace each other.
    EXPECT_EQ(pet->getPartsSlotPath(2), kTools + "arml3/001.png");
    EXPECT_EQ(pet->getPartsSlotPath(7), kTools + "face/002.png");
    EXPECT_EQ(frameOf(room->getListItem(1)), Player::kFrameSelected);
    EXPECT_EQ(frameOf(room->getListItem(2)), Player::kFrameSelected);
    EXPECT_EQ(frameOf(room->getListItem(3)), Player::kFrameNormal);

    // Another visit shows what is worn.
    ASSERT_TRUE(enterRoom());
    openTab(Player::kCategoryParts);
    EXPECT_EQ(frameOf(room->getListItem(2)), Player::kFrameSelected);
    EXPECT_EQ(room->getModel()->getPartsSlotPath(7), kTools + "face/002.png");
}

TEST_F(RoomTest, AListHoldsTwentySixItemsOrAsManyAsTheTemplateHasFrames) {
    ASSERT_TRUE(enterRoom());
    openTab(Player::kCategoryClothes);
    // This is an assertion that stops the test, as the loop below relies on all 26 items being
    // there.
    ASSERT_EQ(room->getFrames().size(), 26u) << "the fixture's template has 28 frames";
    for (int n = 1; n <= 26; ++n) {
        FyxSprite* item = room->getListItem(n);
        ASSERT_TRUE(item) << n;
        EXPECT_EQ(item->getSpriteFileName(),
                  "game/choosePage/classify003/icon/" + FyxUtils::stringAddInt("", n, 3) + ".png");
        EXPECT_EQ(room->getSceneLayer()->getSubNodeByKey(FyxUtils::stringAddInt("listItem", n, 3)), item);
    }
    // The count is taken on the frames' common parent: of the template's 28 frames, 2 must be gone
    // and not merely left without an item.
    EXPECT_EQ(room->getFrames()[0]->getParent()->getChildrenCount(), 26u) << "frames past the 26th are dropped";

    // A template short of frames gives fewer items rather than reading past its children.
    engine::Node* items = room->getSceneLayer()->getSubNodeByKey("items");
    while (items->getChildrenCount() > 20) items->getChildren().back()->removeFromParent();
    // Switching tabs builds a new list from the template, which now has 20 frames; the clothes
    // list built earlier had 26.
    openTab(Player::kCategoryHats);
    EXPECT_EQ(room->getFrames().size(), 20u);
    EXPECT_EQ(room->getListItem(21), nullptr);
    EXPECT_EQ(room->getSceneLayer()->getSubNodeByKey("listItem001"), room->getListItem(1));
    // The clothes list had registered "listItem021". The key must disappear with that list, or a
    // lookup would lead to an item that no longer belongs to the one shown.
    EXPECT_EQ(room->getSceneLayer()->getSubNodeIndexByKey("listItem021"), -1);
}

TEST_F(RoomTest, AnItemOutsideTheListsWindowNeitherOpensNorWears) {
    ASSERT_TRUE(enterRoom());
    openTab(Player::kCategoryHats);
    const engine::Rect view = room->getListViewRect();
    FyxSprite* locked = room->getListItem(10);  // needs 8 stars; the fourth row, under the window
    const Vec2 below = centre(locked);
    // The view rectangle is in the panel's coordinates, so the world point is converted first.
    // This and the next check prove the tap lands on screen but below the window, so a miss has
    // the right cause.
    ASSERT_LT(room->getPanel()->convertToNodeSpace(below).y, view.minY());
    ASSERT_GT(below.y, 0.f) << "on screen, under the clip";
    stage.advance(0.2);
    stage.tap(below);
    EXPECT_FALSE(room->isCollectOpen()) << "hidden under the clip: no dialog";

    // Scrolled into the window, the same item opens the collect dialog.
    stage.drag(Vec2(below.x, 250), Vec2(below.x, 450), 0.5);
    stage.advance(0.5);
    // The drag moved the item, so its centre is computed afresh; the old point would now hit
    // something else. The 200-point drag exceeds the 140 points between rows, which brings the
    // fourth row in.
    ASSERT_TRUE(view.containsPoint(room->getPanel()->convertToNodeSpace(centre(locked))));
    stage.advance(0.2);
    stage.tap(centre(locked));
    EXPECT_TRUE(room->isCollectOpen());
}

// Toys 3 and 5 are both stored as won, but only 3 is also named as new, so its cover stays until
// the light-up while that of 5 is gone at once.
TEST_F(RoomTest, AToyWonJustBeforeLightsUpOnce) {
    store().setBool("toyId3", true);
    store().setBool("toyId5", true);
    gm()->setNewPetId(3);
    ASSERT_TRUE(enterRoom());
    engine::Node* cover3 = room->getSceneLayer()->getSubNodeByKey("toy003_cover");
    EXPECT_TRUE(cover3->isVisible()) << "until it lights up";
    EXPECT_FALSE(room->getSceneLayer()->getSubNodeByKey("toy005_cover")->isVisible()) << "won before";
    EXPECT_TRUE(room->getSceneLayer()->getSubNodeByKey("toy001_cover")->isVisible()) << "not won";
    // Building the room clears the new toy's number. That is why the second visit treats toy 3
    // like any other won toy and sends no second message.
    EXPECT_EQ(gm()->getNewPetId(), 0);
    EXPECT_EQ(host.texts(43), (std::vector<std::string>{"toy,toy_toyId3"}));
    stage.advance(1.7);
    EXPECT_FALSE(cover3->isVisible());

    ASSERT_TRUE(enterRoom());
    EXPECT_FALSE(room->getSceneLayer()->getSubNodeByKey("toy003_cover")->isVisible()) << "uncovered at once";
    EXPECT_EQ(host.texts(43).size(), 1u);
}

TEST_F(RoomTest, ThePhotoHidesTheControlsAndTheCloseButtonBringsThemBack) {
    if (!stage.enableRendering()) GTEST_SKIP() << "no GL";
    named();
    ASSERT_TRUE(enterRoom());
    // A list is opened first so that the missing list after the camera tap proves the photo closes
    // the panel.
    openTab(Player::kCategoryHats);
    stage.tap(centre(room->getCameraButton()));
    YolSnapshotLayer* photo = room->getSnapshot();
    EXPECT_TRUE(photo->isVisible());
    EXPECT_FALSE(room->getNextButton()->isVisible());
    EXPECT_FALSE(room->getGoldView()->isVisible());
    EXPECT_FALSE(room->getStarView()->isVisible());
    EXPECT_FALSE(room->getSceneLayer()->getSubNodeByKey("frame")->isVisible());
    EXPECT_EQ(room->getItemList(), nullptr) << "the panel closes";
    EXPECT_EQ(played("camera"), 1);
    EXPECT_EQ(host.texts(43), (std::vector<std::string>{"useCamera,dress"}));
    EXPECT_EQ(host.texts(13).size(), 1u) << "ads hidden for the photo";

    stage.advance(0.7);  // past the flash
    stage.tap(centre(photo->getCloseButton()));
    // The photo layer is hidden on closing and not destroyed, which is what allows the pointer
    // taken before to be read here.
    EXPECT_FALSE(photo->isVisible());
    EXPECT_TRUE(room->getNextButton()->isVisible());
    EXPECT_TRUE(room->getCameraButton()->isVisible());
    EXPECT_TRUE(room->getSceneLayer()->getSubNodeByKey("frame")->isVisible());
    EXPECT_EQ(host.texts(31).size(), 1u) << "a full-screen ad after the photo";
}

TEST_F(RoomTest, AfterTheFirstRunNextLeavesUnderTheCurtainWithThePet) {
    named();
    gm()->setSelectPetId(1);
    ASSERT_TRUE(enterRoom());
    stage.tap(centre(room->getNextButton()));
    // The message goes out on the tap itself, before the curtain has closed: the id set by
    // named(), a comma, then the chosen pet's number 1.
    EXPECT_EQ(host.texts(1028), (std::vector<std::string>{"20260101120000AbcdeFghijKlmno,1"}));
    EXPECT_TRUE(room->getCurtain()->isLeaving());
    stage.advance(0.85);
    EXPECT_EQ(gm()->getSceneRoute(), ROUTE_PLAYER_TO_GROUND);
    stage.advance(0.5);
    EXPECT_EQ(builds[SCENE_ID_GROUND], 1) << "through the loading scene to the park";
    // The count is read again after the scene change, so a second report sent during the way out
    // would be caught.
    EXPECT_EQ(host.texts(1028).size(), 1u);
    EXPECT_TRUE(host.texts(1024).empty());
}

TEST_F(RoomTest, TheBackKeyLeavesLikeNextButNeverFromUnderADialog) {
    named();
    ASSERT_TRUE(enterRoom());
    openTab(Player::kCategoryHats);
    // No stars are set, so item 9 is locked. It sits in the third row of three, the last one
    // tapItem() can reach without scrolling.
    tapItem(9);
    ASSERT_TRUE(room->isCollectOpen());
    stage.back();
    EXPECT_FALSE(room->getCurtain()->isLeaving()) << "the dialog is answered first";
    tapDialogKey(room->getCollectLayer(), "Button_no");
    stage.advance(0.7);
    stage.back();
    EXPECT_TRUE(room->getCurtain()->isLeaving());
    // The message total covers both back presses, so 1 also proves that the press under the dialog
    // reported nothing.
    EXPECT_EQ(host.texts(1028).size(), 1u);
}

// named() is not called, so the fresh settings store leaves the player nameless and on the first
// run.
TEST_F(RoomTest, OnTheFirstRunNextAsksForTheNameAndOkOpensThePark) {
    ASSERT_TRUE(enterRoom());
    stage.tap(centre(room->getNextButton()));
    YolModalDialog* dialog = room->getNameDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isShowing());
    EXPECT_FALSE(room->getCurtain()->isLeaving());
    EXPECT_TRUE(host.texts(1028).empty());
    stage.advance(3.5);
    stage.tap(centre(room->getNextButton()));
    // The same pointer after a second tap on Next means the open dialog was kept and no other was
    // stacked on it.
    EXPECT_EQ(room->getNameDialog(), dialog) << "one name dialog";

    auto* entry = dynamic_cast<EnterName*>(dialog->getContent()->nodeInstance());
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->getTextField()->isAttachedWithIME()) << "the keyboard opens at once";
    stage.type("Rex");
    stage.advance(0.5);
    stage.tap(centre(entry->getOkButton()));
    EXPECT_EQ(gm()->getUserName(), "Rex");
    // Here the route is set as soon as OK is tapped, while leaving through the curtain is checked
    // only after 0.85 s.
    EXPECT_EQ(gm()->getSceneRoute(), ROUTE_PLAYER_TO_GROUND);
    stage.advance(0.7);
    EXPECT_EQ(builds[SCENE_ID_GROUND], 1) << "straight to the park with a fade";
    // The fixture holds the room's scene by a weak reference, so this question can be asked even
    // after the scene has been destroyed.
    EXPECT_FALSE(roomIsRunning());
    EXPECT_EQ(host.texts(1024).size(), 1u);
}

}  // namespace
}  // namespace dressuptest

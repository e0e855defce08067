#pragma once
/// @file Player.h
/// The dress-up room: the player picks one of six pets and dresses it from three lists (hats,
/// clothes, accessories) on a panel that slides in from the left, sees the toys won at the claw
/// machine light up on a shelf, takes a photo of the pet, and leaves for the park.
///
///     GameManager::sharedGameManager()->registerSceneBuilder(GAME_TYPE_PLAYER, [] { return Player::scene(); });
///
/// Layout. The room is "game/json/choosePage.json", centred and scaled by the height scale factor
/// (TO_SCALE_HEIGHT, so a 16:9 screen shows the whole room, cropped by nothing). The panel
/// ("frame002") waits off screen until a tab is pressed; the tabs "classify001".."classify004"
/// show the pets (101), hats (102), clothes (103) and accessories (104). The next button (top
/// right) leaves, the camera button (top left, under the counters) takes a photo; the coin counter
/// hangs from the visible top-left corner with the star counter beside it.
///
/// Lists. A tab of 102..104 builds its list from the template "items": the template's frames are
/// cloned and item n (1..26) is the icon "game/choosePage/classify00c/icon/<nnn>.png" with tag n,
/// in frame n. A template with fewer than 26 frames gives as many items as it has frames (logged);
/// extra frames are dropped. The list scrolls vertically through the window of "items" (touch
/// priority -50; items -55, so a tap wears and a drag scrolls). A tap on an item wears it through
/// the Model; only a tap inside the list's window counts, so nothing scrolled out of sight under
/// the clip can be worn or opened. Each item's frame shows "frame002_01_choose.png" while what it
/// names is worn. The items are registered in the room's scene layer as "listItem001".. while
/// their list is shown, so they are found by key like every other node of the room.
///
/// Locks (PlayerLocks.cpp): a pet or item below its star requirement carries a star frame and
/// opens the collect dialog; once the stars are there, a coin frame until it is bought (buy
/// dialog; the not-enough-coins popup when the coins are short). A "new" mark shows on what the
/// stars just earned have unlocked and on the tab of its category, until the list is seen.
///
/// Leaving. On the first run (no name, no identity yet) the next button opens the name entry
/// (EnterName); after OK the park opens with a 0.5 s fade. Otherwise the room leaves under the
/// curtain (route 4) through the loading scene, telling the host the chosen pet (request 1028).
///
/// Touch priorities: curtain first, dialogs' buttons -1000 and below, panel close -1000, tabs
/// -200, snapshot and toolbar -128, scene layer -60, items -55, list -50, pets -30.
///
/// The back key closes the photo when it is shown and otherwise does what the next button does
/// (nothing while a dialog is open).
///
/// Ownership: scene() answers an autoreleased scene holding one Player. Every node is owned by
/// the tree; the pointers below are non-owning look-ups; dialogs that remove themselves are held
/// weakly. Game thread only.

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/base/WeakRef.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "fyx/nodes/FyxLayer.h"

namespace engine {
class Node;
class Scene;
class Touch;
}  // namespace engine

class Curtain;
class FyxLayerJson;
class FyxSkeletonAnimation;
class FyxSprite;
class FyxVScrollLayer;
class Gold;
class Model;
class YolModalDialog;
class YolSnapshotLayer;
class YolToolbar;
struct FyxTouchEvent;

class Player : public FyxLayer {
public:
    // --- Files ----------------------------------------------------------------------------------
    static constexpr const char* kSceneFile = "game/json/choosePage.json";
    static constexpr const char* kStarFile = "game/json/star.json";
    static constexpr const char* kCoinFile = "game/json/coin2.json";
    static constexpr const char* kCollectFile = "game/json/collect.json";
    static constexpr const char* kBuyFile = "game/json/buy.json";
    static constexpr const char* kGoldNotEnoughFile = "game/json/popupcoins.json";
    /// Frame pictures of a list item: worn and not.
    static constexpr const char* kFrameSelected = "game/choosePage/frame002_01_choose.png";
    static constexpr const char* kFrameNormal = "game/choosePage/frame002_01.png";

    // --- Categories and tags -----------------------------------------------------------------------
    static constexpr int kCategoryPets = 101;
    static constexpr int kCategoryHats = 102;
    static constexpr int kCategoryClothes = 103;
    static constexpr int kCategoryParts = 104;
    static constexpr int kTagClose = 105;
    static constexpr int kTagNext = 106;
    static constexpr int kTagCamera = 107;
    static constexpr int kTagGold = 200;
    /// Snapshot buttons and the toolbar's back-key item.
    static constexpr int kTagPhotoClose = 3104;
    static constexpr int kTagPhotoFacebook = 104;
    static constexpr int kTagPhotoEmail = 102;
    static constexpr int kTagPhotoAlbum = 110;
    static constexpr int kTagBackKey = 3103;
    /// Lock decorations (children of a pet icon or list item, found by tag).
    static constexpr int kTagCoinFrame = 151;
    static constexpr int kTagStarFrame = 152;
    static constexpr int kTagCoinLabel = 153;
    static constexpr int kTagStarLabel = 154;
    static constexpr int kTagNewMark = 156;

    // --- Counts ---------------------------------------------------------------------------------------
    static constexpr int kPets = 6;
    static constexpr int kListItems = 26;
    static constexpr int kToys = 12;

    // --- Layout ---------------------------------------------------------------------------------------
    static constexpr int kModelZOrder = 110;
    static constexpr int kButtonZOrder = 10;
    static constexpr int kGoldZOrder = 100;
    static constexpr int kStarZOrder = 1000;
    static constexpr int kLockDialogZOrder = 5000;
    static constexpr int kGoldNotEnoughZOrder = 10000;
    static constexpr int kNameDialogZOrder = 1000;
    static constexpr int kSnapshotZOrder = 50000;
    static constexpr int kCurtainZOrder = 40000;
    /// Seconds of a panel slide, and of the curtain on the way in and out.
    static constexpr float kPanelSlide = 0.35f;
    static constexpr float kCurtainSeconds = 0.8f;

    /// The item picture folder of a category: 103 and 104 their own, the hats' for any other.
    static std::string getScrollFilePath(int category);
    /// The tab key of a category 101..104 ("classify001"..), "" for others.
    static std::string tabKeyOf(int category);

    // --- Making -------------------------------------------------------------------------------------

    /// A new scene holding one room (autoreleased); null when the room cannot be built.
    static engine::Scene* scene();
    /// An autoreleased room; null when "game/json/choosePage.json" cannot be built.
    static Player* create();
    Player();
    ~Player() override;
    /// Builds the room (see the file comment). False when the scene file does not build.
    bool init() override;

    // --- Building steps -------------------------------------------------------------------------------
    void initSceneJson();
    void initFrame();
    void initModel();
    void initPlayer();
    void lightOnToys();
    void initGoldView();
    void initCurtain();
    void initSkeleton();
    /// Highlights the tab node (any other node: no tab), hiding the other tabs' highlights.
    void enableClickEffect(engine::Node* node);

    // --- Entering and leaving -------------------------------------------------------------------------

    /// Drops unused textures, the pet says hello; outside the first run the music and the
    /// ambient loop start; then the curtain lifts (onGameToPlayer).
    void onEnterTransitionDidFinish() override;
    /// Stops every effect (the room's ambient loop must not follow the player out).
    void onExit() override;
    /// The curtain and its picture fade out over 0.8 s.
    void onGameToPlayer();
    /// The next button's way out: the name entry on the first run, the curtain otherwise.
    void onGotoNext();
    /// The way out under the curtain has begun: the host learns the chosen pet (the curtain itself
    /// stores route 4 and brings the loading scene 0.8 s later).
    void gotoNextScene();
    /// Host request 1028: "<user id>,<pet id>".
    void updateSelectPetId();
    /// The name entry's OK: the dialog closes and the park opens with a 0.5 s fade (route 4).
    void onClickEnterNameOk(engine::Node* node, engine::Touch* touch);
    /// True while no name and no identity have been saved and "firstPlayGame" is set.
    static bool isFirstRun();

    // --- Panel -----------------------------------------------------------------------------------------

    /// Tabs, close, next and camera (by tag); ignored while the panel slides.
    void onButtonClick(engine::Node* node, engine::Touch* touch);
    void onShowPlayer(engine::Node* tab);
    void onShowOther(engine::Node* tab);
    /// Slides the panel in (or out and in again); buttons wait until it rests.
    void onShowMainFrame();
    void onShowMainFrameEnd();
    /// Removes the list and slides the panel out.
    void onCloseFrame();

    // --- Lists ----------------------------------------------------------------------------------------

    /// Builds the list of the tab's category (see the file comment).
    void createScrollLayer(engine::Node* tab);
    /// Records the "new" marks of the list shown, removes it, and makes the clicked tag the
    /// category shown.
    void removeScrollLayer();
    /// Wires a list item: click-able at -55, tag, saved position and z-order, no press effect.
    void addEventOnScrollItem(FyxSprite* item, int tag);
    void onItemTouchAble(engine::Node* node, engine::Touch* touch);
    void onItemTouchEnded(engine::Node* node, FyxTouchEvent* event);
    void onItemClick(engine::Node* node, engine::Touch* touch);
    /// Wears the item (by the category shown) and redraws every frame's selection.
    void loadSeletedItems(engine::Node* item);
    void loadSelectedHat(engine::Node* item, int tag);
    void loadSelectedClothes(engine::Node* item, int tag);
    void loadSelectedParts(engine::Node* item, int tag);

    // --- Pets -------------------------------------------------------------------------------------------

    void onPlayerTouchAble(engine::Node* node, engine::Touch* touch);
    void onPlayerTouchEnded(engine::Node* node, FyxTouchEvent* event);

    // --- Toys and decorations -----------------------------------------------------------------------------

    void onPlayFlytoToyParticle(engine::Node* cover);
    void onPlayLightOnParticle(engine::Node* cover);
    void playBubbleAni();
    void playBubbleSound();
    void onBubbleCompleted(FyxSkeletonAnimation* node, int track);

    // --- Photo ----------------------------------------------------------------------------------------

    /// The camera button: hides the room's controls, captures the room, closes the panel.
    void takePhoto();
    void screenShot();
    /// Snapshot buttons (by tag) and the back key's toolbar item.
    void onPhotoButtonClick(engine::Node* node);

    // --- Locks, marks and buying (PlayerLocks.cpp) --------------------------------------------------------

    /// Decorates list item index + 1 (index 0..25) of category 102..104.
    void getItemLock(engine::Node* item, int index, int category);
    /// Decorates pet icon index + 1 (index 0..5).
    void getPlayerLock(engine::Node* icon, int index);
    /// Shows the tab mark of category when something of it was just unlocked by stars.
    void loadClassifyMark(int category);
    static bool checkStarLock(engine::Node* node);
    static bool checkCoinLock(engine::Node* node);
    /// The collect dialog (too few stars) for a star-locked node.
    void showCollect(engine::Node* node);
    void onClickCollect(engine::Node* node, engine::Touch* touch);
    /// The buy dialog for a coin-locked node.
    void showBuy(engine::Node* node);
    void onClickBuy(engine::Node* node, engine::Touch* touch);
    /// The not-enough-coins popup.
    void initPopGoldNotEnought();
    void onClickGoldNotEnoughButton(engine::Node* node, engine::Touch* touch);
    /// The coin-lock flag of item n in category 101..104 (true: locked).
    static bool isCoinLocked(int category, int n);
    /// The unlock row of n in a category (pets for 101, items otherwise).
    static int starsNeeded(int category, int n);
    static int priceOf(int category, int n);

    // --- Look-ups (tests) ---------------------------------------------------------------------------

    FyxLayerJson* getSceneLayer() const { return sceneLayer_; }
    Model* getModel() const { return model_; }
    FyxSprite* getPanel() const { return panel_; }
    FyxVScrollLayer* getItemList() const { return itemList_; }
    /// The frames of the list shown (the item of frame k is its child with tag k + 1).
    const std::vector<FyxSprite*>& getFrames() const { return frames_; }
    /// The list item of tag n (1..26) while a list is shown, else null.
    FyxSprite* getListItem(int n) const;
    /// The pet icon of pet 1..6.
    FyxSprite* getPetIcon(int pet) const;
    FyxSprite* getNextButton() const { return nextButton_; }
    FyxSprite* getCameraButton() const { return cameraButton_; }
    Gold* getGoldView() const { return gold_; }
    FyxLayerJson* getStarView() const { return starView_; }
    Curtain* getCurtain() const { return curtain_; }
    YolSnapshotLayer* getSnapshot() const { return snapshot_; }
    YolToolbar* getToolbar() const { return toolbar_; }
    FyxSkeletonAnimation* getBubble() const { return bubble_; }
    FyxSkeletonAnimation* getFish() const { return fish_; }
    YolModalDialog* getCollectDialog() const { return collectDialog_.get(); }
    YolModalDialog* getBuyDialog() const { return buyDialog_.get(); }
    YolModalDialog* getGoldNotEnoughDialog() const { return goldNotEnoughDialog_.get(); }
    YolModalDialog* getNameDialog() const { return nameDialog_.get(); }
    FyxLayerJson* getCollectLayer() const { return collectLayer_.get(); }
    FyxLayerJson* getBuyLayer() const { return buyLayer_.get(); }
    bool isCollectOpen() const { return collectOpen_; }
    bool isBuyOpen() const { return buyOpen_; }
    int getClickedTag() const { return clickedTag_; }
    int getShownCategory() const { return shownCategory_; }
    /// 1 while the panel rests and takes button clicks, 0 while it slides.
    int getReady() const { return ready_; }
    /// The list's window in the panel's space (where a touch must land to wear an item).
    engine::Rect getListViewRect() const { return listView_; }

private:
    /// A point in the scene layer's space of node's position.
    engine::Vec2 inSceneLayer(engine::Node* node) const;
    /// Builds a pet model at "chooseAnimal" in the scene layer.
    void addModel();
    /// Frame of a list item: its parent, as a framework sprite.
    static FyxSprite* frameOf(engine::Node* item);
    void setFrameImage(engine::Node* item, bool selected);
    /// Every list item with its tag (1..) in frame order.
    std::vector<FyxSprite*> listItems() const;
    /// The room's own controls hidden for the photo and shown again.
    void setControlsVisible(bool visible);
    /// The curtain's way out (route 4).
    void leaveUnderCurtain();
    /// A dialog around the layer of file, laid out centred and scaled, added at z; null (logged)
    /// when the file does not build.
    YolModalDialog* openDialog(const std::string& file, FyxLayerJson** layer, int z);
    /// True while a dialog of the room or the photo is open.
    bool isDialogOpen() const;
    /// A star or coin frame with its label on node (y: 0 on list items, 10 on pet icons).
    static void addLockFrame(engine::Node* node, bool stars, int value, float y);
    static void addNewMark(engine::Node* node, int stars);
    /// The integer in the label of frame (tag) on node (label tag), 0 when none.
    static int lockValue(engine::Node* node, int frameTag, int labelTag);
    /// Records the "new" marks on the pet icons or on the list of the category shown.
    void recordMarks();
    void setTabMarkVisible(int category, bool visible);
    /// "txt2"'s format with its one integer conversion filled with n.
    static std::string formatWithInt(const std::string& format, int n);

    FyxLayerJson* sceneLayer_ = nullptr;
    FyxSkeletonAnimation* bubble_ = nullptr;
    FyxSkeletonAnimation* fish_ = nullptr;
    Model* model_ = nullptr;
    int clickedTag_ = -1;
    int shownCategory_ = -1;
    FyxSprite* panel_ = nullptr;
    Curtain* curtain_ = nullptr;
    FyxVScrollLayer* itemList_ = nullptr;
    std::vector<FyxSprite*> frames_;
    engine::Rect listView_;
    engine::Node* itemsTemplate_ = nullptr;
    FyxSprite* petAnchor_ = nullptr;
    engine::Node* petIcons_ = nullptr;
    engine::SoundId voiceId_ = 0;
    bool petChosen_ = false;
    engine::WeakRef<YolModalDialog> collectDialog_;
    engine::WeakRef<FyxLayerJson> collectLayer_;
    bool collectOpen_ = false;
    engine::WeakRef<YolModalDialog> buyDialog_;
    engine::WeakRef<FyxLayerJson> buyLayer_;
    /// The pet icon or list item the buy dialog is about.
    engine::WeakRef<engine::Node> buyNode_;
    bool buyOpen_ = false;
    YolToolbar* toolbar_ = nullptr;
    YolSnapshotLayer* snapshot_ = nullptr;
    int ready_ = 1;
    engine::WeakRef<YolModalDialog> nameDialog_;
    engine::WeakRef<YolModalDialog> goldNotEnoughDialog_;
    FyxLayerJson* starView_ = nullptr;
    Gold* gold_ = nullptr;
    FyxSprite* nextButton_ = nullptr;
    FyxSprite* cameraButton_ = nullptr;
    bool leaving_ = false;
};

#pragma once
/// @file Ground.h
/// The park: the hub every attraction, the dress-up room and the badges are reached from and
/// return to. A map larger than the screen ("game/json/map.json", a FyxLayerJsonEx) that the
/// player drags and pinches, with eleven facilities drawn by skeletons: ten open the attractions,
/// one the dress-up room, and the gate goes back to the title. Stars won in each attraction light
/// above its facility. A top bar ("game/json/mapui.json") holds the pet's live portrait and name
/// (the dress-up room), the badges cup and the more-games button; the coin and star counters sit
/// in the top right corner. The park also shows the gold chest, the walking visitors, the daily
/// bonus (DailyBonus) and the banner ad's grey backing.
///
///     GameManager::sharedGameManager()->showSceneById(SCENE_ID_GROUND, 0.5f);   // from the title
///
/// Layers by z-order: map 0, top bar 200 (the daily-bonus dialog too), star counter 1000, cloth
/// award dialog 5000, banner backing 10000, coin counter 30000, curtain 40000. Touch priorities:
/// map -10, facilities and gate -20, top bar -50, chests -100, back-key toolbar -128, award
/// buttons -5000.
///
/// Navigation. Facilities, the portrait and the cup leave under the curtain (route 1) through the
/// loading scene, the gate and the back key fade to the title. The park starts one change of
/// scene at most: from the first accepted request (a facility click, 0.45 s before its curtain)
/// every other request is ignored (a second tap, the portrait, the back key under the curtain). A
/// destination that has no scene builder in this build is logged ("not built") and the park
/// stays as it is, usable: no curtain is run for it. When the park is left under the curtain it
/// remembers the map's position and zoom (GameManager's groundMapPosition / groundMapScale); the
/// title and the dress-up room always bring the player back zoomed in at the bottom-left corner,
/// zooming out.
///
/// Map rules: a drag never pulls the map's edge inside the visible rectangle (it stops exactly at
/// the limit), and a map let go exactly at a limit springs 40 × the height scale points back in
/// 0.3 s, keeping a hidden border; zoom stays within 0.37 .. 1.3 and a pinch that would uncover
/// the screen is refused.
///
/// Coins. The chest pays 500 coins and the daily bonus its day's reward; both are credited to the
/// store in full when granted (the coin counter only animates the label). A chest opened just
/// before the park is left is still paid.
///
/// Ownership: scene() answers an autoreleased scene holding one Ground. The park keeps
/// non-owning pointers to the nodes of its tree; the skeleton that draws a facility, the gate or
/// a chest is held in that sprite's user object. Game thread only.

#include <array>
#include <string>
#include <vector>

#include "engine/base/WeakRef.h"
#include "engine/math/Vec2.h"
#include "fyx/nodes/FyxLayer.h"

namespace engine {
class LayerColor;
class Node;
class ParticleSystem;
class RenderTexture;
class Scene;
class Touch;
}  // namespace engine

class Curtain;
class FyxLayerEx;
class FyxLayerJson;
class FyxLayerJsonEx;
class FyxSprite;
class Gold;
class Model;
class YolModalDialog;
class YolToolbar;
struct FyxTouchEvent;

class Ground : public FyxLayer {
public:
    // --- Files -----------------------------------------------------------------------------------
    static constexpr const char* kMapFile = "game/json/map.json";
    static constexpr const char* kTopBarFile = "game/json/mapui.json";
    static constexpr const char* kStarFile = "game/json/star.json";
    static constexpr const char* kCoinFile = "game/json/coin.json";
    static constexpr const char* kClothAwardFile = "game/json/award006.json";

    // --- Layout ----------------------------------------------------------------------------------
    static constexpr int kTopBarZOrder = 200;
    static constexpr int kDailyBonusZOrder = 200;
    static constexpr int kStarZOrder = 1000;
    static constexpr int kClothAwardZOrder = 5000;
    static constexpr int kBannerBackingZOrder = 10000;
    static constexpr int kFireworksZOrder = 500;

    // --- Map ---------------------------------------------------------------------------------------
    static constexpr float kMinMapScale = 0.37f;
    static constexpr float kMaxMapScale = 1.3f;
    /// The hidden border of the map (times the height scale), and the spring-back time.
    static constexpr float kMapBorder = 40.f;
    static constexpr float kSpringBackSeconds = 0.3f;

    // --- Facilities --------------------------------------------------------------------------------
    static constexpr int kFacilities = 11;
    /// The facility that opens the dress-up room, and the gate's skeleton scale.
    static constexpr int kDressUpFacility = 11;
    static constexpr float kGateScale = 1.5f;

    // --- Chest, visitors -------------------------------------------------------------------------------
    static constexpr int kChestPlaces = 8;
    static constexpr int kChestCoins = 500;
    /// The user tags of a chest place holding a chest, and of an empty one.
    static constexpr float kChestTagFull = 100.f;
    static constexpr float kChestTagEmpty = 101.f;
    static constexpr float kNextChestSeconds = 10.f;
    static constexpr int kVisitorKinds = 6;
    static constexpr int kVisitors = 3;
    static constexpr float kWalkSeconds = 5.f;

    /// The scene of facility 1..11 (GAME_TYPE), or -1.
    static int sceneIdOfFacility(int facility);
    /// The game whose stars facility 1..11 shows, or 0 for the claw machine, the lucky wheel and
    /// the dress-up room.
    static int starGameOfFacility(int facility);
    /// The skeleton (under "game/skeleton/map/") of facility 1..11, or "".
    static const char* skeletonOfFacility(int facility);
    /// Visitor kind 0..5 ("cat", "dog", "rabbit", "monkey", "raccoon", "tortoise") and its skins.
    static const char* visitorKind(int index);
    static int visitorSkins(int index);

    // --- Making --------------------------------------------------------------------------------------

    /// A new scene holding the park (autoreleased); null when the park cannot be built.
    static engine::Scene* scene();
    /// An autoreleased park layer; null (logged) when its map cannot be built.
    static Ground* create();
    Ground();
    ~Ground() override;
    /// Builds the park (see the file comment). False when the map cannot be built.
    bool init() override;

    // --- Parts ---------------------------------------------------------------------------------------

    /// The coin counter (null when "game/json/coin.json" could not be built).
    Gold* getGoldView() const { return gold_; }
    /// The map, the top bar, the star counter and the curtain (null when their file is missing).
    FyxLayerJsonEx* getMap() const { return map_; }
    FyxLayerJson* getTopBar() const { return topBar_; }
    FyxLayerJson* getStarView() const { return starView_; }
    Curtain* getCurtain() const { return curtain_; }
    /// The walking visitors, in order, and the kind index of each.
    const std::vector<FyxLayerEx*>& getWalkers() const { return walkers_; }
    const std::vector<int>& getWalkerKinds() const { return walkerKinds_; }
    /// The cloth award dialog while it is open (null otherwise).
    YolModalDialog* getClothAwardDialog() const { return clothAward_; }
    /// The pet of the portrait, and the render texture showing it (null without GL).
    Model* getPortraitModel() const { return model_; }
    engine::RenderTexture* getPortrait() const { return portrait_; }
    /// The banner's backing (null until the first resetShowAds).
    engine::LayerColor* getBannerBacking() const { return backing_; }
    /// True once the park has accepted a change of scene.
    bool isLeaving() const { return leaving_; }

    // --- Map -----------------------------------------------------------------------------------------

    /// Whether the map, at its current scale and anchor but at position, covers the visible
    /// rectangle.
    bool checkSceneAllIn(engine::Vec2 position) const;
    /// The map's touch-able handler (nothing to do).
    void onLayerTouchAble(engine::Node* node, engine::Touch* touch);
    /// Keeps a dragged map inside its limits and moves it itself; answers false so that the
    /// framework does not apply its own proposal.
    bool onLayerWillMoveTo(engine::Node* node, FyxTouchEvent* event);
    /// A map let go exactly at a limit springs back (see the file comment).
    void onLayerTouchEnded(engine::Node* node, FyxTouchEvent* event);

    // --- Clicks --------------------------------------------------------------------------------------

    /// A facility (its user tag is its number): throttled to one per second, fireworks, a
    /// bounce, then, when its scene is built, the curtain 0.45 s later.
    void onClickFacilities(engine::Node* node, engine::Touch* touch);
    /// The portrait: to the dress-up room under the curtain.
    void onClickSelectPlayer(engine::Node* node, engine::Touch* touch);
    /// The cup: to the badges under the curtain (one per 2 s).
    void onClickCup(engine::Node* node, engine::Touch* touch);
    /// More games (one per 1.5 s).
    void onClickTarvoGame(engine::Node* node, engine::Touch* touch);
    /// The gate: to the title.
    void onClickGroundDoor(engine::Node* node, engine::Touch* touch);
    /// The cloth award's "ok" (to the dress-up room) and "close".
    void onClickLockClothOk(engine::Node* node, engine::Touch* touch);
    void onClickLockClothClose(engine::Node* node, engine::Touch* touch);
    /// The toolbar: item 3103 is the back key (to the title).
    void onButtonClick(engine::Node* item);

    // --- Curtain -------------------------------------------------------------------------------------

    /// Leaves under the curtain (route 1): fade in 0.8 s after 0.03 s, the loading scene 0.9 s
    /// later.
    void creatTransitionsSprite(float dt);
    /// After the curtain has lifted on the way back from an attraction: the cup wiggles and the
    /// cloth award opens when stars were won; a full-screen ad after two finished games or five
    /// abandoned starts.
    void onHideCurtainAfter(float dt);

    // --- Gold chest ----------------------------------------------------------------------------------

    /// Sets up the eight chest places and, after five finished games, puts a chest out.
    void initGoldChest();
    /// A tap on a chest place: only a place holding a chest opens, once.
    void onClickGoldChest(engine::Node* node, engine::Touch* touch);
    /// 0.45 s after the tap: the 500 coins fly to the counter; a new chest 10 s later.
    void onPlayGoldChestClickEnded(engine::Node* place);
    /// Puts a chest on a random place.
    void onCreatGoldChest(float dt);
    /// Puts a chest on place: the box skeleton in the place's stead, the place touch-able.
    void creatGoldBoxSkeletonIntoScene(FyxSprite* place);
    /// The chest places (map sprites "chest001" .. "chest008" that exist).
    const std::vector<FyxSprite*>& getChestPlaces() const { return chestPlaces_; }

    // --- Visitors ------------------------------------------------------------------------------------

    /// A visitor kind not yet in used (drawn at random), marked used.
    int randomNpcNum(std::array<bool, kVisitorKinds>& used);
    /// Three visitors of three kinds at their start points; the third walks mirrored. Also
    /// replaces the map sprite "red" by its four-frame animation.
    void initWalkMan();
    /// Each visitor walks to its end point and back, forever; the map's own animations start.
    void playNpcAni();
    void onNpcMoveMiddle(engine::Node* visitor);
    void onNpcMoveEnded(engine::Node* visitor);

    // --- Daily bonus, banner -------------------------------------------------------------------------

    /// Enables the map and opens the daily bonus when one is due (once per visit).
    void checkDailyBonus();
    /// Requests the banner and, the first time, makes its grey backing.
    void resetShowAds();
    /// Shows the backing exactly while the host says the banner is visible.
    void checkAdsIsLoading(float dt);

    // --- Node ----------------------------------------------------------------------------------------

    /// Music, the zoom-out or the remembered zoom, the daily bonus, the curtain lifting, the
    /// visitors and the banner.
    void onEnterTransitionDidFinish() override;
    /// Stops the portrait and the effects, hides the banner, remembers the map's view when leaving
    /// under the curtain and pays a chest still being opened.
    void onExit() override;

private:
    void buildMap();
    void buildCounters();
    void buildTopBar();
    void wireFacilities();
    void lightStars();
    void buildSkeletons();
    void buildPortrait();
    void buildToolbar();
    void drawPortrait(float dt);
    void openClothAward();
    void onClothAwardRemoved(engine::Node* dialog);
    /// Claims the park's one change of scene; false when one is under way already.
    bool beginLeaving();
    /// Under the curtain to scene id (10 the dress-up room, 11 the badges); false when not built.
    bool leaveUnderCurtain(int id, const char* who, bool delayed);
    /// Fades to the title; false (and the park stays usable) when it cannot be built.
    bool goToTitle(const char* who);
    /// The bounding box of a map node, in target's own space (for touch rectangles).
    static engine::Rect boxInNodeSpace(engine::Node* box, engine::Node* target);
    /// A node's position in another node's space.
    static engine::Vec2 positionIn(engine::Node* node, engine::Node* space);

    FyxLayerJsonEx* map_ = nullptr;    // children of this layer (tree-owned)
    FyxLayerJson* topBar_ = nullptr;
    FyxLayerJson* starView_ = nullptr;
    Gold* gold_ = nullptr;
    Curtain* curtain_ = nullptr;
    YolToolbar* toolbar_ = nullptr;
    engine::LayerColor* backing_ = nullptr;
    YolModalDialog* clothAward_ = nullptr;  // cleared when the dialog removes itself
    Model* model_ = nullptr;
    FyxSprite* cover_ = nullptr;
    engine::RenderTexture* portrait_ = nullptr;
    engine::WeakRef<engine::ParticleSystem> fireworks_;
    std::vector<FyxSprite*> chestPlaces_;
    FyxSprite* openingChest_ = nullptr;  // a tapped chest whose coins are not paid yet
    std::vector<FyxLayerEx*> walkers_;
    std::vector<int> walkerKinds_;
    bool leaving_ = false;
    bool dailyBonusChecked_ = false;
};

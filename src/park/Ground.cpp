/*
 * Builds and runs the park: a map to drag and zoom whose buildings lead to other scenes, with
 * counters, a top bar, walking visitors and a gold chest. init assembles it from scene files, the
 * map first, because later steps look up their nodes in it. onEnterTransitionDidFinish then starts
 * the movement, depending on the route by which the player arrived. Departures to other scenes go
 * through leaveUnderCurtain, the one to the title through goToTitle; both hold leaving_ so that
 * two cannot overlap. onExit stores the map's place and scale after a departure under the curtain
 * and pays a chest still being opened.
 */
#include "park/Ground.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/BuildSettings.h"
#include "app/Common.h"
#include "app/Curtain.h"
#include "app/Navigation.h"
#include "app/ScreenScale.h"
#include "dressup/Model.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/nodes/FyxSpriteAni.h"
#include "fyx/scenefile/FyxLayerJson.h"
#include "fyx/skeleton/FyxSkeletonAnimation.h"
#include "fyx/touch/FyxTouchEvent.h"
#include "fyx/utils/FyxUtils.h"
#include "park/DailyBonus.h"
#include "park/FyxLayerEx.h"
#include "park/FyxLayerJsonEx.h"
#include "state/GameManager.h"
#include "state/Gold.h"
#include "yol/dialog/YolModalDialog.h"
#include "yol/toolbar/YolToolbar.h"

// The map skeletons (the two whose names hold a space, "Shoot architecture" and "Bumper boat",
// cannot be written in these lists and are not checked here):
// asset-range: game/skeleton/map/%s.json hitocpopus,frogpool,coralhouse,Dollgraspbudlding,Shark,turntable,pipe,pool,yimaojian,door
// asset-range: game/skeleton/map/%s.atlas hitocpopus,frogpool,coralhouse,Dollgraspbudlding,Shark,turntable,pipe,pool,yimaojian,door
// asset-range: game/skeleton/waterbox/%s.json water1,water2,box
// asset-range: game/skeleton/waterbox/%s.atlas water1,water2,box
// asset-range: game/skeleton/mapnpc/%s%d.json cat,dog,rabbit,monkey,raccoon,tortoise 1..2
// asset-range: game/skeleton/mapnpc/%s%d.atlas cat,dog,rabbit,monkey,raccoon,tortoise 1..2
// asset-range: game/map/red/%03d.png 1..4

namespace {

constexpr const char* kTag = "FyxUtils";

struct Facility {
    int sceneId;          // GAME_TYPE
    int starGame;         // 0: no stars
    const char* skeleton;  // under "game/skeleton/map/"
};

// Facilities 1..11 (the number in their key): what each opens and whose stars it shows.
constexpr std::array<Facility, Ground::kFacilities> kFacilityTable{{
    {GAME_TYPE_P007, 7, "hitocpopus"},
    {GAME_TYPE_P006, 6, "frogpool"},
    {GAME_TYPE_P003, 3, "Shoot architecture"},
    {GAME_TYPE_P001, 1, "coralhouse"},
    {GAME_TYPE_P009, 0, "Dollgraspbudlding"},
    {GAME_TYPE_P004, 4, "Shark"},
    {GAME_TYPE_P008, 8, "Bumper boat"},
    {GAME_TYPE_P010, 0, "turntable"},
    {GAME_TYPE_P002, 2, "pipe"},
    {GAME_TYPE_P005, 5, "pool"},
    {GAME_TYPE_PLAYER, 0, "yimaojian"},
}};

// The name completes the path under kVisitorFolder; skins is handed to FyxLayerEx::create along
// with that path.
struct VisitorKind {
    const char* name;
    int skins;
};
constexpr std::array<VisitorKind, Ground::kVisitorKinds> kVisitorTable{{
    {"cat", 2}, {"dog", 1}, {"rabbit", 3}, {"monkey", 2}, {"raccoon", 1}, {"tortoise", 2}}};

constexpr const char* kMapSkeletonFolder = "game/skeleton/map/";
constexpr const char* kWaterFolder = "game/skeleton/waterbox/";
constexpr const char* kChestSkeleton = "game/skeleton/waterbox/box";
constexpr const char* kVisitorFolder = "game/skeleton/mapnpc/";
constexpr const char* kFireworks = "particles/fireworks.plist";
constexpr const char* kNoPicture = "base/none.png";

/// Stars needed for the clothing awards, in order: award i is clothing item 3 × i + 2.
constexpr std::array<int, 8> kAwardThresholds{0, 4, 8, 12, 16, 19, 22, 24};

/// Seconds: the facility click's delay before the curtain, and the curtain's timings.
constexpr float kFacilityCurtainDelay = 0.45f;
constexpr float kCurtainFadeIn = 0.8f;
constexpr float kCurtainDelay = 0.03f;
constexpr float kCurtainAfter = 0.9f;
// Also the delay before onHideCurtainAfter, so that the award check starts once the curtain has
// had its time to lift.
constexpr float kCurtainLift = 1.f;
constexpr float kZoomOutSeconds = 1.f;
// Added to the zoom-out, this makes 1.2 seconds before checkDailyBonus gives the map back to the
// finger.
constexpr float kZoomOutPause = 0.2f;
// Shorter than the 0.65 seconds the opened box waits before fading, so the coins start while the
// box is still in view.
constexpr float kChestPayDelay = 0.45f;
constexpr float kPortraitInterval = 0.1f;
constexpr float kBannerCheckInterval = 0.1f;

/// The portrait: the pet drawn at this offset from the texture's centre, at this scale.
constexpr float kPetScale = 0.3f;
// For a cover of 100 × 100 the centre is (50, 50), so the pet stands at (60, 30) in the texture.
const engine::Vec2 kPetOffset(10.f, -20.f);

// The message goes through "%s" and is never used as the format itself, so a percent sign in a
// file name does no harm. The first argument is a free label: several build steps pass
// "Ground::init" although they are methods of their own.
void warn(const char* function, const std::string& message) {
    engine::log(engine::LogLevel::Warning, kTag, "%s: %s", function, message.c_str());
}

/// A map scene-file key: prefix + n in three digits.
std::string key3(const char* prefix, int n) { return FyxUtils::stringAddInt(prefix, n, 3); }

// Takes the path without its extension: "game/skeleton/map/pipe" loads pipe.json together with
// pipe.atlas.
FyxSkeletonAnimation* makeSkeleton(const std::string& file) {
    return FyxSkeletonAnimation::createWithFile(file + ".json", file + ".atlas");
}

// Each step lasts 0.1 seconds and sets an absolute scale, not a factor on the last one. A list
// should therefore end with the scale at which the node is to rest; both lists used here end with
// 1.
engine::Sequence* scaleSteps(std::initializer_list<float> scales) {
    std::vector<engine::FiniteTimeAction*> steps;
    for (float s : scales) steps.push_back(engine::ScaleTo::create(0.1f, s));
    return engine::Sequence::create(steps);
}

}  // namespace

// --- Tables ------------------------------------------------------------------------------------------

int Ground::sceneIdOfFacility(int facility) {
    // Facilities count from 1 and the table from 0: facility 1 reads row 0, facility 11 reads row
    // 10, while 0 and 12 give -1.
    return facility >= 1 && facility <= kFacilities ? kFacilityTable[size_t(facility - 1)].sceneId : -1;
}

int Ground::starGameOfFacility(int facility) {
    // The fallback 0 is also the table's mark for "no stars", so lightStars passes over an unknown
    // number in the same way.
    return facility >= 1 && facility <= kFacilities ? kFacilityTable[size_t(facility - 1)].starGame : 0;
}

const char* Ground::skeletonOfFacility(int facility) {
    // An empty string and not a null pointer, because buildSkeletons makes a std::string from the
    // result.
    return facility >= 1 && facility <= kFacilities ? kFacilityTable[size_t(facility - 1)].skeleton : "";
}

const char* Ground::visitorKind(int index) {
    // Unlike facilities, visitor kinds count from 0: they come straight from randomNpcNum.
    return index >= 0 && index < kVisitorKinds ? kVisitorTable[size_t(index)].name : "";
}

int Ground::visitorSkins(int index) {
    return index >= 0 && index < kVisitorKinds ? kVisitorTable[size_t(index)].skins : 1;
}

// --- Making ------------------------------------------------------------------------------------------

engine::Scene* Ground::scene() {
    Ground* park = Ground::create();
    // A park that cannot be built gives no scene at all, so the caller has to be ready for null.
    if (!park) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(park);
    return scene;
}

Ground* Ground::create() {
    auto* park = new Ground();
    if (!park->init()) {
        // The object is not in the autorelease pool yet, so it has to be deleted by hand here.
        delete park;
        return nullptr;
    }
    park->autorelease();
    return park;
}

Ground::Ground() = default;
Ground::~Ground() = default;

// Only a failing base layer or a missing map makes this fail; a missing counter, top bar or
// curtain is logged and the park opens without it. buildPortrait relies on buildTopBar having run,
// and the steps from wireFacilities on, except the portrait, the advertisements and the toolbar,
// use map_ without testing it.
bool Ground::init() {
    if (!FyxLayer::init()) return false;
    // Has to come before initGoldChest and initWalkMan, which draw random numbers for the chest's
    // place and the visitors.
    FyxUtils::randomize();
    buildMap();
    if (!map_) return false;
    buildCounters();
    buildTopBar();
    wireFacilities();
    lightStars();
    buildSkeletons();
    buildPortrait();
    initGoldChest();
    resetShowAds();
    initWalkMan();
    buildToolbar();
    return true;
}

// On failure map_ stays null, which is what init tests right after this call.
void Ground::buildMap() {
    GameManager* gm = GameManager::sharedGameManager();
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();

    map_ = FyxLayerJsonEx::create(kMapFile);
    if (!map_) {
        warn("Ground::init", std::string("cannot build ") + kMapFile);
        return;
    }
    map_->noClickMoveEffect();
    // Touch priorities are spread over several methods and rank against each other: the map has
    // -10, the buildings and the gate -20, the top bar's buttons -50 and the award dialog's
    // buttons -5000. Keep that order when changing one of them.
    map_->setNewTouchPriority(-10);
    map_->setSwallowsTouches(false);
    map_->setMoveAble(true);
    map_->setRelativeMove(true);
    map_->setScaleAble(true);
    map_->setMinScale(kMinMapScale);
    map_->setMaxScale(kMaxMapScale);
    // With the anchor at (0, 0) the map's position is its bottom-left corner. The limits in
    // onLayerWillMoveTo and onLayerTouchEnded are computed for that corner and would be wrong for
    // any other anchor.
    map_->ignoreAnchorPointForPosition(false);
    map_->setAnchorPoint(engine::Vec2());
    // The whole map takes the finger, not only where its pictures are.
    const engine::Size mapSize = map_->getContentSize();
    map_->setCustomizeTouchRect(engine::Rect(0.f, 0.f, mapSize.width, mapSize.height), true);
    map_->setOnTouchAble(this, &Ground::onLayerTouchAble);
    map_->setOnWillMoveTo(this, &Ground::onLayerWillMoveTo);
    map_->setOnTouchEnded(this, &Ground::onLayerTouchEnded);

    // The bottom-left corner, 40 points (scaled) beyond the screen's: the map's hidden border.
    const float border = kMapBorder * TO_SCALE_HEIGHT;
    const engine::Vec2 home(origin.x - border, origin.y - border);
    // onEnterTransitionDidFinish tests the same two routes to start the zoom-out from the scale
    // set here. If only one of the places changed, the map would stay at full zoom or zoom out
    // from the wrong scale.
    const int route = gm->getSceneRoute();
    if (route == ROUTE_WELCOME_TO_GROUND || route == ROUTE_PLAYER_TO_GROUND) {
        // From the title or the dress-up room: zoomed in at the corner, zooming out on entering.
        map_->setScale(kMaxMapScale);
        map_->setPosition(home);
    } else {
        map_->setScale(gm->getGroundMapScale());
        // A stored position of exactly (0, 0) counts as "nothing stored" and gives the home corner
        // instead.
        const engine::Vec2 remembered = gm->getGroundMapPosition();
        map_->setPosition(remembered == engine::Vec2() ? home : remembered);
    }
    addChild(map_, 0);

    // The three routes that cover the park here are the same three that onEnterTransitionDidFinish
    // uncovers. A route added to this list alone would leave the park behind the curtain.
    curtain_ = Curtain::create();
    if (curtain_) {
        addChild(curtain_, Curtain::kZOrder);
        if (route == ROUTE_GAME_TO_GROUND || route == ROUTE_PLAYER_TO_GROUND || route == ROUTE_BADGES_TO_GROUND)
            curtain_->cover();
    } else {
        warn("Ground::init", "no loading curtain");
    }
}

void Ground::buildCounters() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    // The hidden strip is taken to be equally wide on both sides: in a window 1000 wide with
    // origin.x 50, the visible right edge lies at 950.
    const engine::Vec2 origin = director->getVisibleOrigin();
    // The visible top-right corner: both counters hang from it.
    const engine::Vec2 corner(win.width - origin.x, win.height - origin.y);

    gold_ = Gold::creatWithFile(kCoinFile);
    if (gold_) {
        addChild(gold_, Gold::kZOrder);
        gold_->setGoldLayerPosition(corner, engine::Vec2(1.f, 1.f));
    } else {
        warn("Ground::init", std::string("no coin counter: ") + kCoinFile);
    }

    // scene-file: game/json/star.json
    starView_ = FyxLayerJson::create(kStarFile);
    if (!starView_) {
        warn("Ground::init", std::string("no star counter: ") + kStarFile);
        return;
    }
    starView_->ignoreAnchorPointForPosition(false);
    starView_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    starView_->setScale(TO_SCALE_HEIGHT);
    starView_->setPosition(engine::Vec2(win.width / 2.f, win.height / 2.f));
    addChild(starView_, kStarZOrder);
    // The corner is a screen position, so it is converted to the parent's space. That works only
    // after the view has been scaled, placed and added above, since the conversion uses those
    // transforms. The offset puts the node 15 points right of the corner and 37 below it, measured
    // on the screen and not scaled.
    if (engine::Node* all = starView_->getSubNodeByKey("all")) {
        all->ignoreAnchorPointForPosition(false);
        all->setAnchorPoint(engine::Vec2(1.f, 1.f));
        all->setPosition(all->getParent()->convertToNodeSpace(corner + engine::Vec2(15.f, -37.f)));
    }
    if (engine::LabelTTF* num = starView_->getSubLabelByKey("num"))
        num->setString(std::to_string(GameManager::sharedGameManager()->getTotalStar()));
}

void Ground::buildTopBar() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    const engine::Vec2 origin = director->getVisibleOrigin();

    // scene-file: game/json/mapui.json
    topBar_ = FyxLayerJson::create(kTopBarFile);
    if (!topBar_) {
        warn("Ground::init", std::string("no top bar: ") + kTopBarFile);
        return;
    }
    topBar_->ignoreAnchorPointForPosition(false);
    topBar_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    topBar_->setScale(TO_SCALE_HEIGHT);
    topBar_->setPosition(engine::Vec2(win.width / 2.f, win.height / 2.f));
    addChild(topBar_, kTopBarZOrder);
    // Placed last for the same reason as the star counter: the conversion needs the bar's view to
    // have its final scale and position. The target is 10 points inside the visible top-left
    // corner.
    if (engine::Node* bar = topBar_->getSubNodeByKey("layer")) {
        bar->ignoreAnchorPointForPosition(false);
        bar->setAnchorPoint(engine::Vec2(0.f, 1.f));
        const engine::Vec2 topLeft(origin.x + 10.f, win.height - origin.y - 10.f);
        bar->setPosition(bar->getParent()->convertToNodeSpace(topLeft));
    }
    // The buttons stand in the bar: placed once the bar has its place.
    if (FyxSprite* player = topBar_->getSubSpriteByKey("player")) {
        player->setOnClick(this, &Ground::onClickSelectPlayer);
        player->setNewTouchPriority(-50);
        player->setSwallowsTouches(true);
        player->setInvisibleTouchAble(true);
        const engine::Size size = player->getContentSize();
        player->setCustomizeTouchRect(engine::Rect(0.f, 0.f, size.width * player->getScaleX(), size.height), true);
    }
    if (FyxSprite* cup = topBar_->getSubSpriteByKey("cup")) {
        cup->setOnClick(this, &Ground::onClickCup);
        cup->setNewTouchPriority(-50);
        cup->setSwallowsTouches(true);
        cup->setInvisibleTouchAble(true);
    }
    // The ranking node serves only as a place here: the next button moves onto it and the node
    // itself is hidden at the end. The position is converted because the two may have different
    // parents.
    engine::Node* ranking = topBar_->getSubNodeByKey("ranking");
    if (FyxSprite* more = topBar_->getSubSpriteByKey("tarvogame")) {
        if (ranking) more->setPosition(positionIn(ranking, more->getParent()));
        more->setOnClick(this, &Ground::onClickTarvoGame);
        more->setNewTouchPriority(-50);
        more->setSwallowsTouches(true);
        more->setInvisibleTouchAble(true);
    }
    if (ranking) ranking->setVisible(false);
}

// scene-file: game/json/map.json
// scene-keys: facility%03d 1..11
// scene-keys: facility%03d_star%d 1..4,6,7,9,10 1..3
// scene-keys: chest%03d 1..8
// scene-keys: man%d_start 1..3
// scene-keys: man%d_end 1..3
// scene-keys: water1_1 water1_2 water2_1 water2_2 gate gate_rect red

void Ground::wireFacilities() {
    // Shared by the buildings and the gate. The touch area comes from a separate node of the map,
    // named by rectKey, and not from the sprite's own picture.
    auto wire = [this](FyxSprite* sprite, const std::string& rectKey, void (Ground::*handler)(engine::Node*, engine::Touch*)) {
        sprite->setOnClick(this, handler);
        sprite->setNewTouchPriority(-20);
        // Not swallowed, so that a drag beginning on a building can still move the map under it.
        sprite->setSwallowsTouches(false);
        // The sprite is hidden behind its skeleton but still takes the taps.
        sprite->setInvisibleTouchAble(true);
        // The box is converted to the sprite's own coordinates, in which the touch area is set.
        // Without such a node the sprite keeps the area it has.
        if (engine::Node* box = map_->getSubNodeByKey(rectKey))
            sprite->setCustomizeTouchRect(boxInNodeSpace(box, sprite), true);
    };
    for (int p = 1; p <= kFacilities; ++p) {
        const std::string key = key3("facility", p);
        FyxSprite* facility = map_->getSubSpriteByKey(key);
        if (!facility) {
            warn("Ground::init", "no facility " + key);
            continue;
        }
        // The number travels with the sprite: onClickFacilities reads it back to find the scene in
        // the table.
        facility->setUserTag(float(p));
        wire(facility, key + "_rect", &Ground::onClickFacilities);
    }
    // The gate has no number in the table because it leads to the title, so it gets its own
    // handler.
    if (FyxSprite* gate = map_->getSubSpriteByKey("gate")) wire(gate, "gate_rect", &Ground::onClickGroundDoor);
    else warn("Ground::init", "no gate");
}

void Ground::lightStars() {
    GameManager* gm = GameManager::sharedGameManager();
    for (int p = 1; p <= kFacilities; ++p) {
        // Building and game numbers differ: facility 1 shows the stars of game 7, found under
        // "facility001_star1" to "facility001_star3".
        const int game = starGameOfFacility(p);
        if (game == 0) continue;  // the claw machine, the lucky wheel and the dress-up room keep no stars
        const int stars = gm->getStar(game);
        for (int i = 1; i <= GameManager::kMaxStarsPerGame; ++i) {
            FyxSprite* star = map_->getSubSpriteByKey(key3("facility", p) + "_star" + std::to_string(i));
            // With 2 stars earned, stars 1 and 2 change their picture and star 3 keeps the one
            // from the scene file.
            if (star && stars >= i) star->loadSpriteTextureAddSuffix("_", "L", false);
        }
    }
}

void Ground::buildSkeletons() {
    // Puts a skeleton in the place and depth of its sprite. The sprite stays in the tree, hidden,
    // because it still takes the taps; its user object leads from the tapped sprite back to the
    // skeleton to animate.
    auto standIn = [](FyxSprite* sprite, FyxSkeletonAnimation* skeleton) {
        skeleton->setPosition(sprite->getPosition());
        sprite->getParent()->addChild(skeleton, sprite->getZOrder());
        sprite->setVisible(false);
        sprite->setUserObject(skeleton);
    };
    for (int p = 0; p <= kFacilities; ++p) {
        // 1..11 the facilities, 0 the gate.
        FyxSprite* sprite = map_->getSubSpriteByKey(p == 0 ? std::string("gate") : key3("facility", p));
        if (!sprite || !sprite->getParent()) continue;
        const std::string name = p == 0 ? "door" : skeletonOfFacility(p);
        FyxSkeletonAnimation* skeleton = makeSkeleton(kMapSkeletonFolder + name);
        standIn(sprite, skeleton);
        skeleton->playAnimation("aniIdle", true);
        skeleton->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        if (p == 0) {
            skeleton->setScale(kGateScale);
        } else if (name == "Shark") {
            // This skeleton's idle loop is spelt with a small i, so it is started after the common
            // call above.
            skeleton->playAnimation("aniidle", true);
        } else if (name == "yimaojian") {
            // This one names its loop "animation", and its skeleton has to stand 120 to the left
            // of its sprite and 150 below it.
            skeleton->playAnimation("animation", true);
            skeleton->setPosition(skeleton->getPosition() + engine::Vec2(-120.f, -150.f));
        }
    }
    // Each row holds the sprite's key, the skeleton file and the animation. Two places share each
    // file.
    static const std::array<std::array<const char*, 3>, 4> kWater{{{"water1_1", "water1", "aniWater1"},
                                                                    {"water1_2", "water1", "aniWater1"},
                                                                    {"water2_1", "water2", "aniWater2"},
                                                                    {"water2_2", "water2", "aniWater2"}}};
    for (const auto& [key, file, animation] : kWater) {
        FyxSprite* sprite = map_->getSubSpriteByKey(key);
        if (!sprite || !sprite->getParent()) continue;
        FyxSkeletonAnimation* skeleton = makeSkeleton(std::string(kWaterFolder) + file);
        standIn(sprite, skeleton);
        // Since two places share one skeleton file, size and angle are taken from each sprite; the
        // buildings do not do this.
        skeleton->setScale(sprite->getScaleX(), sprite->getScaleY());
        skeleton->setRotation(sprite->getRotation());
        skeleton->playAnimation(animation, true);
    }
}

// scene-file: game/json/mapui.json
void Ground::buildPortrait() {
    // The portrait is a texture shown where the cover was. The pet and the cover stay hidden in
    // the top bar, and drawPortrait draws them into the texture at intervals, so that the pet can
    // move inside the cover's shape.
    if (!topBar_) return;
    if (engine::LabelTTF* name = topBar_->getSubLabelByKey("name"))
        name->setString(GameManager::sharedGameManager()->getUserName());

    engine::Node* place = topBar_->getSubNodeByKey("player001");
    cover_ = topBar_->getSubSpriteByKey("cover");
    if (place && place->getParent()) {
        model_ = Model::create(-1);
        if (model_) {
            model_->setPosition(place->getPosition());
            model_->setScale(kPetScale);
            model_->setVisible(false);
            place->getParent()->addChild(model_, place->getZOrder());
        }
        // The placeholder has given its position and depth to the pet by now. The local pointer to
        // it must not be used after this line.
        topBar_->removeSubNode("player001", true);
    }
    if (!cover_ || !cover_->getParent()) return;
    // The cover keeps what lies under it only where it is opaque: the portrait takes its shape.
    cover_->setVisible(false);
    // Nothing of the cover's own colour is added; what is already in the texture is multiplied by
    // the cover's alpha. Alpha 1 keeps the pet, alpha 0 erases it and 0.5 leaves half of its
    // colour and alpha.
    cover_->setBlendFunc(engine::BlendFunc{engine::BlendFunc::kZero, engine::BlendFunc::kSrcAlpha});
    const engine::Size size = cover_->getContentSize();
    portrait_ = engine::RenderTexture::create(int(std::lround(size.width)), int(std::lround(size.height)));
    if (!portrait_) {
        warn("Ground::init", "no portrait (no render texture)");
        return;
    }
    portrait_->ignoreAnchorPointForPosition(false);
    portrait_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    if (portrait_->getTexture()) portrait_->getTexture()->setAntiAliasTexParameters();
    // The texture takes over the cover's position and depth here, before the cover is moved to the
    // texture's centre below. In the reverse order the portrait would land in the wrong place.
    portrait_->setPosition(cover_->getPosition());
    cover_->getParent()->addChild(portrait_, cover_->getZOrder());
    // Both are drawn only into the texture, at its centre.
    const engine::Vec2 centre(size.width / 2.f, size.height / 2.f);
    cover_->setPosition(centre);
    if (model_) model_->setPosition(centre + kPetOffset);
    // Runs until onExit unschedules it.
    schedule(engine::Handler<void(float)>(this, &Ground::drawPortrait), kPortraitInterval);
}

void Ground::drawPortrait(float) {
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    if (!portrait_ || !renderer) return;
    // Cleared to full transparency each time; otherwise earlier poses of the pet would remain
    // under the new one.
    portrait_->beginWithClear(0.f, 0.f, 0.f, 0.f);
    // The order matters: the cover only cuts away what has been drawn before it, so the pet has to
    // come first. A missing pet or cover is skipped.
    for (engine::Node* node : {static_cast<engine::Node*>(model_), static_cast<engine::Node*>(cover_)}) {
        if (!node) continue;
        // Both nodes are normally hidden so that the top bar does not draw them a second time.
        // They are shown just for this visit, since a hidden node draws nothing.
        node->setVisible(true);
        // The identity transform leaves out the bar's own position and scale, so the nodes'
        // positions count from the texture's corner.
        node->visit(renderer, engine::AffineTransform::identity());
        node->setVisible(false);
    }
    portrait_->end();
}

void Ground::buildToolbar() {
    toolbar_ = YolToolbar::create(this, &Ground::onButtonClick);
    if (!toolbar_) return;
    // An invisible item for the back key.
    if (engine::MenuItemSprite* back = toolbar_->addMenuItem(kNoPicture, "", 0.f, 0.f, YolToolbar::kBackButtonTag, 1.f))
        back->setVisible(false);
    addChild(toolbar_, 1);
}

// --- Geometry ----------------------------------------------------------------------------------------

engine::Vec2 Ground::positionIn(engine::Node* node, engine::Node* space) {
    // Without a parent or a target space nothing can be converted, so the node's plain position is
    // returned, or (0, 0) for a null node.
    if (!node || !node->getParent() || !space) return node ? node->getPosition() : engine::Vec2();
    if (node->getParent() == space) return node->getPosition();
    // A node's position is given in its parent's coordinates, so it is the parent, not the node,
    // that converts it to the world.
    return space->convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
}

engine::Rect Ground::boxInNodeSpace(engine::Node* box, engine::Node* target) {
    // All four corners are converted one by one, because rotation or a negative scale between the
    // two spaces can tilt or swap them. The result is the smallest upright rectangle around them.
    // For a box from (0, 0) to (10, 20) and a target mirrored in x, the corners run from x = -10
    // to 0, giving origin (-10, 0) and size 10 × 20.
    const engine::Rect r = box->getBoundingBox();
    engine::Node* from = box->getParent();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool first = true;
    for (engine::Vec2 c : {r.origin, r.origin + engine::Vec2(r.size.width, 0.f), r.origin + engine::Vec2(0.f, r.size.height),
                           r.origin + engine::Vec2(r.size.width, r.size.height)}) {
        const engine::Vec2 p = target->convertToNodeSpace(from ? from->convertToWorldSpace(c) : c);
        x0 = first ? p.x : std::min(x0, p.x);
        y0 = first ? p.y : std::min(y0, p.y);
        x1 = first ? p.x : std::max(x1, p.x);
        y1 = first ? p.y : std::max(y1, p.y);
        first = false;
    }
    return engine::Rect(x0, y0, x1 - x0, y1 - y0);
}

// --- Map ---------------------------------------------------------------------------------------------

bool Ground::checkSceneAllIn(engine::Vec2 position) const {
    // Tests a proposed position at the map's current scale without moving the map. Without a map
    // the answer is false.
    return map_ && FyxLayerJsonEx::coversVisibleRect(map_, position, map_->getScale());
}

void Ground::onLayerTouchAble(engine::Node*, engine::Touch*) {}

// Limits a drag so that the map's edges stay outside the visible area. With a window 600 high,
// origin.y 0 and a scaled map 800 high, y may run from -200 to 0: a drag to 30 gives 0 and one to
// -250 gives -200. The method sets the position itself and returns false in each case.
bool Ground::onLayerWillMoveTo(engine::Node*, FyxTouchEvent* event) {
    if (!map_ || !event) return false;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const float w = map_->getContentSize().width * map_->getScale();
    const float h = map_->getContentSize().height * map_->getScale();
    float x = event->x, y = event->y;
    y = std::min(y, origin.y);
    y = std::max(y, win.height - origin.y - h);
    x = std::min(x, origin.x);
    x = std::max(x, win.width - w);
    // If the scaled map is smaller than the screen, no position meets both limits and the later
    // one wins: height 500 in a window of 600 gives y = 100. This test is there to refuse such a
    // position, and the map then stays where it was.
    if (checkSceneAllIn(engine::Vec2(x, y))) map_->setPosition(engine::Vec2(x, y));
    return false;
}

void Ground::onLayerTouchEnded(engine::Node*, FyxTouchEvent*) {
    if (!map_) return;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const float border = kMapBorder * TO_SCALE_HEIGHT;
    // The limits must be worked out by the same expressions as in onLayerWillMoveTo. The tests
    // below compare floats for equality and match only because a stopped drag left exactly these
    // values.
    const float w = map_->getContentSize().width * map_->getScale();
    const float h = map_->getContentSize().height * map_->getScale();
    // With a border of 40, origin.y 0 and a lower limit of -200, a map stopped at y = 0 springs to
    // -40 and one stopped at -200 springs to -160. Positions in between stay as they are.
    engine::Vec2 target = map_->getPosition();
    // Exactly at a limit (where a drag stops): spring back to keep the hidden border.
    if (target.y == origin.y) target.y = origin.y - border;
    else if (target.y == win.height - origin.y - h) target.y += border;
    if (target.x == origin.x) target.x = origin.x - border;
    else if (target.x == win.width - w) target.x += border;
    // Nothing moves if no limit was reached, or if the map is so little larger than the screen
    // that giving back the border would uncover the opposite side.
    if (target == map_->getPosition() || !checkSceneAllIn(target)) return;
    map_->stopAllActions();
    map_->runAction(engine::MoveTo::create(kSpringBackSeconds, target));
}

// --- Navigation --------------------------------------------------------------------------------------

bool Ground::beginLeaving() {
    // A true result claims the departure for the caller, who then has to clear leaving_ again if
    // no scene follows.
    if (leaving_ || Navigation::isChanging()) return false;
    leaving_ = true;
    return true;
}

// This way out does not use the curtain, so onExit does not store the map's place and scale for
// it.
bool Ground::goToTitle(const char* who) {
    if (!beginLeaving()) return false;
    if (Navigation::showSceneById(SCENE_ID_WELCOME, 0.5f, who)) return true;
    // Nothing was built: the park stays, usable.
    leaving_ = false;
    return false;
}

// The order counts: the refusals come first and change nothing, then the departure is claimed, and
// the map is disabled before the curtain is due. True means that the departure was accepted;
// creatTransitionsSprite can still call it off if there is no curtain.
bool Ground::leaveUnderCurtain(int id, const char* who, bool delayed) {
    if (leaving_ || Navigation::isChanging()) return false;
    if (!GameManager::sharedGameManager()->hasSceneBuilder(id)) {
        // Not part of this build: no curtain, the park keeps running.
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s %d", who, "not built", id);
        return false;
    }
    leaving_ = true;
    // The target is handed over here because the curtain is later given only the route, not the
    // id.
    GameManager::sharedGameManager()->gotoNextGameSceneBefore(id);
    map_->setEnabled(false, true);
    // The delay leaves time for the fireworks and the bounce of the tapped building; the top bar's
    // buttons and the award dialog go at once.
    if (delayed) scheduleOnce(engine::Handler<void(float)>(this, &Ground::creatTransitionsSprite), kFacilityCurtainDelay);
    else creatTransitionsSprite(0.f);
    return true;
}

// The unused float belongs to the scheduler; leaveUnderCurtain passes 0 when it calls this
// directly.
void Ground::creatTransitionsSprite(float) {
    if (!curtain_) {
        // Without a curtain the loading scene cannot be reached the usual way: stay usable.
        warn("Ground::creatTransitionsSprite", "no loading curtain; staying in the park");
        // Undoes what leaveUnderCurtain did to the park, so that the map and its buildings answer
        // again.
        leaving_ = false;
        map_->setEnabled(true, true);
        return;
    }
    curtain_->leave(ROUTE_GROUND_TO_GAME, kCurtainFadeIn, kCurtainDelay, kCurtainAfter);
}

void Ground::onClickFacilities(engine::Node* node, engine::Touch*) {
    if (!FyxUtils::canClick(1000)) return;
    // leaveUnderCurtain tests this as well, but only after the sound and the fireworks, which must
    // not start during a departure.
    if (leaving_ || Navigation::isChanging()) return;
    FyxBase* facility = FyxBase::convertToFyxBase(node);
    if (!facility || !node->getParent()) return;
    FyxUtils::playEffect("sfx_general_01");

    // One fireworks at a time, on the map (its particles move with the map).
    if (engine::ParticleSystem* old = fireworks_.get()) old->removeFromParent();
    if (engine::ParticleSystem* fireworks = engine::ParticleSystem::create(kFireworks)) {
        // Half of the height as drawn: 200 at scale 0.5 gives 50. For a sprite anchored at its
        // centre, the fireworks then start at its bottom edge.
        const float half = node->getContentSize().height * node->getScaleY() / 2.f;
        fireworks->setPositionType(engine::ParticleSystem::PositionType::Relative);
        fireworks->setPosition(positionIn(node, map_) - engine::Vec2(0.f, half));
        map_->addChild(fireworks, kFireworksZOrder);
        fireworks_ = fireworks;
    }
    // buildSkeletons stored the skeleton in the hidden sprite. The four steps take 0.4 seconds and
    // so end just before the curtain's delay of 0.45 seconds.
    if (auto* skeleton = dynamic_cast<FyxSkeletonAnimation*>(node->getUserObject()))
        skeleton->runAction(scaleSteps({1.1f, 1.f, 1.05f, 1.f}));

    // The result is not needed: if the scene cannot be opened, the player has seen the fireworks
    // and stays in the park.
    leaveUnderCurtain(sceneIdOfFacility(int(facility->getUserTag())), "onClickFacilities", true);
}

void Ground::onClickSelectPlayer(engine::Node* node, engine::Touch*) {
    if (leaving_ || Navigation::isChanging()) return;
    FyxUtils::playEffect("button");
    // The button is disabled only after the departure was accepted, so a refused one leaves it
    // usable.
    if (!leaveUnderCurtain(GAME_TYPE_PLAYER, "onClickSelectPlayer", false)) return;
    if (FyxBase* player = FyxBase::convertToFyxBase(node)) player->setEnabled(false);
}

void Ground::onClickCup(engine::Node*, engine::Touch*) {
    if (!FyxUtils::canClick(2000)) return;
    if (!leaveUnderCurtain(GAME_TYPE_BADGES, "onClickCup", false)) return;
    // Counted only when the departure was accepted, not on each tap.
    FyxUtils::umengEvent1("accomplishment", "accomplishment");
}

void Ground::onClickTarvoGame(engine::Node*, engine::Touch*) {
    if (!FyxUtils::canClick(1500)) return;
    FyxUtils::showMoreGameDialog(build::kCrossPromotionId, build::kStoreSearchMaker);
}

void Ground::onClickGroundDoor(engine::Node* node, engine::Touch*) {
    FyxBase* gate = FyxBase::convertToFyxBase(node);
    if (gate) gate->setEnabled(false);
    // The gate was disabled before the attempt. It is given back only if no departure is under
    // way; if another button has already claimed one, it stays disabled.
    if (!goToTitle("onClickGroundDoor") && gate && !leaving_) gate->setEnabled(true);
}

void Ground::onButtonClick(engine::Node* item) {
    // The toolbar reports its clicks here, and only the hidden back item made in buildToolbar is
    // acted upon.
    if (!item || item->getTag() != YolToolbar::kBackButtonTag) return;
    if (leaving_ || Navigation::isChanging()) return;
    FyxUtils::playEffect("button");
    goToTitle("onButtonClick");
}

// --- After the curtain -------------------------------------------------------------------------------

// scene-file: game/json/mapui.json

void Ground::onHideCurtainAfter(float) {
    GameManager* gm = GameManager::sharedGameManager();
    // Scheduled for all three curtain routes, but the awards and the advertisement are meant only
    // for a return from a game.
    if (gm->getSceneRoute() != ROUTE_GAME_TO_GROUND) return;
    const int total = gm->getTotalStar();
    // The total is compared with the one at the start of the game, so replaying without a new star
    // shows no award.
    if (total > gm->getStarsAtGameStart()) {
        if (total > 2 && topBar_) {
            if (engine::Node* cup = topBar_->getSubNodeByKey("cup"))
                cup->runAction(
                    engine::RepeatForever::create(scaleSteps({1.05f, 1.f, 0.95f, 1.f, 1.05f, 1.f, 0.95f, 1.f})));
        }
        // Looks for the first award that has been reached and is still locked, and opens one
        // dialog at most. With 9 stars the thresholds 0, 4 and 8 are reached, which stand for
        // items 2, 5 and 8; if only item 8 is still locked, the loop stops at i = 2.
        for (size_t i = 0; i < kAwardThresholds.size(); ++i) {
            if (total >= kAwardThresholds[i] && gm->getClothLock(int(3 * i + 2))) {
                openClothAward();
                break;
            }
        }
    }
    // At least two finished games, or five abandoned starts, since the last one.
    if (gm->checkAdCounters()) Common::showChartBoost(false, false);
}

void Ground::openClothAward() {
    // A non-null pointer means that a dialog is open, so a second one is not laid over it.
    if (clothAward_) return;
    // scene-file: game/json/award006.json
    FyxLayerJson* content = FyxLayerJson::create(kClothAwardFile);
    if (!content) {
        warn("Ground::openClothAward", std::string("cannot build ") + kClothAwardFile);
        return;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    content->ignoreAnchorPointForPosition(false);
    content->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    content->setScale(TO_SCALE_HEIGHT);
    content->setPosition(engine::Vec2(win.width / 2.f, win.height / 2.f));
    content->setSubNodeOnClick("ok", this, &Ground::onClickLockClothOk, 2, -5000, true);
    content->setSubNodeOnClick("close", this, &Ground::onClickLockClothClose, 2, -5000, true);
    if (engine::Node* ok = content->getSubNodeByKey("ok")) ok->setTag(1);
    if (engine::Node* close = content->getSubNodeByKey("close")) close->setTag(2);
    clothAward_ = YolModalDialog::create(content);
    if (!clothAward_) return;
    // Set before the dialog is shown, so that clothAward_ is cleared however the dialog goes away
    // and does not keep pointing at a removed node.
    clothAward_->setOnRemoved(this, &Ground::onClothAwardRemoved);
    addChild(clothAward_, kClothAwardZOrder);
    clothAward_->show(YolModalDialogAnimationTypePop);
    FyxUtils::playEffect("popup_backtomakeup");
}

void Ground::onClothAwardRemoved(engine::Node* dialog) {
    // Compared first, so that only the removal of the current dialog clears the pointer.
    if (dialog == clothAward_) clothAward_ = nullptr;
}

// scene-file: game/json/mapui.json
void Ground::onClickLockClothOk(engine::Node*, engine::Touch*) {
    if (leaving_ || Navigation::isChanging()) return;
    FyxUtils::playEffect("button2");
    // Leads to the dress-up room like the top bar's player button, so that button is disabled too
    // once the departure is accepted.
    if (leaveUnderCurtain(GAME_TYPE_PLAYER, "onClickLockClothOk", false) && topBar_)
        if (FyxBase* player = FyxBase::convertToFyxBase(topBar_->getSubNodeByKey("player"))) player->setEnabled(false);
}

void Ground::onClickLockClothClose(engine::Node*, engine::Touch*) {
    FyxUtils::playEffect("close");
    // The pointer is not cleared here but in onClothAwardRemoved, when the dialog is really gone.
    if (clothAward_) clothAward_->close(true);
}

// --- Gold chest --------------------------------------------------------------------------------------

// scene-file: game/json/map.json

void Ground::initGoldChest() {
    for (int k = 1; k <= kChestPlaces; ++k) {
        FyxSprite* place = map_->getSubSpriteByKey(key3("chest", k));
        if (!place) {
            warn("Ground::initGoldChest", "no chest place " + key3("chest", k));
            continue;
        }
        place->setOnClick(this, &Ground::onClickGoldChest);
        place->setNewTouchPriority(Gold::kTouchPriority);
        place->setSwallowsTouches(true);
        place->noClickMoveEffect();
        place->setVisible(false);
        place->setUserTag(kChestTagEmpty);
        // A hidden place takes taps only while it holds a chest: an empty one must not swallow
        // the drags and clicks of the map under it.
        place->setInvisibleTouchAble(false);
        chestPlaces_.push_back(place);
    }
    // The first chest depends on the counter. Later ones are scheduled only after a chest has been
    // opened, so a visit that starts without one stays without.
    if (GameManager::sharedGameManager()->checkChestCounter()) onCreatGoldChest(0.f);
}

void Ground::onCreatGoldChest(float) {
    // The random number runs from 0 to kChestPlaces - 1 and the keys from 1, so a draw of 0 gives
    // "chest001".
    if (FyxSprite* place = map_->getSubSpriteByKey(key3("chest", FyxUtils::randomInt(kChestPlaces) + 1)))
        creatGoldBoxSkeletonIntoScene(place);
}

// Turns an empty place into a full one. The place itself stays hidden and only takes the tap; the
// box skeleton added beside it is what the player sees.
void Ground::creatGoldBoxSkeletonIntoScene(FyxSprite* place) {
    if (!place || !place->getParent()) return;
    place->setUserTag(kChestTagFull);
    FyxSkeletonAnimation* box = makeSkeleton(kChestSkeleton);
    box->setPosition(place->getPosition());
    place->getParent()->addChild(box, place->getZOrder());
    place->setVisible(false);
    place->setInvisibleTouchAble(true);
    // Needed because onClickGoldChest disabled the place if it held a chest earlier in this visit.
    place->setEnabled(true);
    place->setUserObject(box);
    box->playAnimation("aniBox", true);
}

void Ground::onClickGoldChest(engine::Node* node, engine::Touch*) {
    auto* place = dynamic_cast<FyxSprite*>(node);
    if (!place || place->getUserTag() != kChestTagFull) return;
    // Opened once: no longer a full place, and no longer touch-able.
    place->setEnabled(false);
    place->setUserTag(kChestTagEmpty);
    if (auto* box = dynamic_cast<FyxSkeletonAnimation*>(place->getUserObject())) {
        box->playAnimation("aniBoxjump", false);
        // The box is gone after 0.65 + 0.5 = 1.15 seconds. It removes itself, independently of the
        // payment, which runs on the place.
        box->runAction(engine::Sequence::create({engine::DelayTime::create(0.65f), engine::FadeOut::create(0.5f),
                                                 engine::Hide::create(), engine::RemoveSelf::create()}));
    }
    // Marks a chest that has been opened but not paid. The payment clears it; if the park is left
    // before that, onExit finds it still set and pays.
    openingChest_ = place;
    // Run on the place and not on the box, because the callback receives the node that runs the
    // action and needs the place.
    place->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kChestPayDelay), engine::CallFunc::create(this, &Ground::onPlayGoldChestClickEnded)}));
}

void Ground::onPlayGoldChestClickEnded(engine::Node* node) {
    auto* place = dynamic_cast<FyxSprite*>(node);
    if (!place) return;
    place->setVisible(false);
    place->setUserTag(kChestTagEmpty);
    place->setInvisibleTouchAble(false);
    place->setUserObject(nullptr);  // the box removes itself once faded
    // Guards against paying twice: once onExit has paid, the pointer is null and this block is
    // skipped.
    if (openingChest_ == place) {
        openingChest_ = nullptr;
        // The coins start at the chest, so its position is converted through the world into the
        // counter's coordinates. Without a usable counter the amount is saved directly, with no
        // animation.
        if (gold_ && gold_->getSceneJson() && place->getParent()) {
            const engine::Vec2 world = place->getParent()->convertToWorldSpace(place->getPosition());
            gold_->playAddGoldAni(kChestCoins, gold_->getSceneJson()->convertToNodeSpace(world));
        } else {
            GameManager::sharedGameManager()->saveGold(kChestCoins);
        }
    }
    // The next chest is scheduled only now, so there is one chest on the map at a time.
    scheduleOnce(engine::Handler<void(float)>(this, &Ground::onCreatGoldChest), kNextChestSeconds);
}

// --- Visitors ----------------------------------------------------------------------------------------

int Ground::randomNpcNum(std::array<bool, kVisitorKinds>& used) {
    // With each kind already used, the loop below would never end, so kind 0 is returned and may
    // then repeat.
    if (std::all_of(used.begin(), used.end(), [](bool u) { return u; })) return 0;
    int k = FyxUtils::randomInt(kVisitorKinds);
    while (used[size_t(k)]) k = FyxUtils::randomInt(kVisitorKinds);
    // The caller's array remembers the draws. If kind 0 is marked and 0 is drawn again, the loop
    // draws until it meets an unmarked kind.
    used[size_t(k)] = true;
    return k;
}

void Ground::initWalkMan() {
    std::array<bool, kVisitorKinds> used{};
    for (int n = 1; n <= kVisitors; ++n) {
        const int kind = randomNpcNum(used);
        FyxLayerEx* visitor = FyxLayerEx::create(std::string(kVisitorFolder) + visitorKind(kind), visitorSkins(kind));
        if (!visitor) continue;
        // The pair (false, true) is the look for the walk towards the end point. onNpcMoveMiddle
        // swaps it for the way back and onNpcMoveEnded restores it.
        visitor->setSkeletonVisiible(false, true);
        engine::Node* start = map_->getSubNodeByKey("man" + std::to_string(n) + "_start");
        if (start && start->getParent()) {
            visitor->setPosition(start->getPosition());
            start->getParent()->addChild(visitor, start->getZOrder());
        } else {
            warn("Ground::initWalkMan", "no walk point man" + std::to_string(n) + "_start");
            // A visitor without a start point is still shown, but playNpcAni passes over it, so it
            // does not walk.
            map_->addChild(visitor);
        }
        if (n == kVisitors) visitor->setSkletonRotation(0.f);
        walkers_.push_back(visitor);
        // Runs parallel to walkers_: the same index in both lists means the same visitor.
        walkerKinds_.push_back(kind);
    }

    if (FyxSprite* red = map_->getSubSpriteByKey("red"); red && red->getParent()) {
        // The sprite from the scene file only marks the place and depth of the animation that
        // replaces it.
        red->setVisible(false);
        FyxSpriteAni* ani = FyxSpriteAni::create("game/map/red/001.png");
        ani->initAni("game/map/red/", 4, 0.08f, 1, false, 1, 3);
        ani->setPosition(red->getPosition());
        red->getParent()->addChild(ani, red->getZOrder());
        ani->playAni(true);
    }
}

void Ground::playNpcAni() {
    for (size_t i = 0; i < walkers_.size(); ++i) {
        FyxLayerEx* visitor = walkers_[i];
        const std::string n = std::to_string(i + 1);
        engine::Node* start = map_->getSubNodeByKey("man" + n + "_start");
        engine::Node* end = map_->getSubNodeByKey("man" + n + "_end");
        if (!start || !end || !visitor->getParent()) continue;
        // The points are converted because start and end may hang under other parents than the
        // visitor, while MoveTo works in the visitor's parent.
        const engine::Vec2 from = positionIn(start, visitor->getParent());
        const engine::Vec2 to = positionIn(end, visitor->getParent());
        // Entering the park again would otherwise add a second endless walk to the first.
        visitor->stopAllActions();
        visitor->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::MoveTo::create(kWalkSeconds, to), engine::CallFunc::create(this, &Ground::onNpcMoveMiddle),
             engine::MoveTo::create(kWalkSeconds, from), engine::CallFunc::create(this, &Ground::onNpcMoveEnded)})));
    }
    map_->playAllAnimation(false);
}

void Ground::onNpcMoveMiddle(engine::Node* visitor) {
    if (auto* v = dynamic_cast<FyxLayerEx*>(visitor)) v->setSkeletonVisiible(true, false);
}

void Ground::onNpcMoveEnded(engine::Node* visitor) {
    if (auto* v = dynamic_cast<FyxLayerEx*>(visitor)) v->setSkeletonVisiible(false, true);
}

// --- Daily bonus, banner -----------------------------------------------------------------------------

void Ground::checkDailyBonus() {
    // Leaving already (a button pressed during the zoom-out): the bonus waits for the next visit.
    if (leaving_) return;
    // Comes before the test below, because the map was disabled for the zoom-out and has to be
    // given back each time, even when the bonus has already been checked.
    map_->setEnabled(true, true);
    if (dailyBonusChecked_) return;
    dailyBonusChecked_ = true;
    DailyBonus::showItIfNeed(this, kDailyBonusZOrder);
}

void Ground::resetShowAds() {
    Common::showAds();
    // Called from init and again on entering: the advertisements are requested both times, but the
    // backing and its timer are made once.
    if (backing_) return;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    const engine::Size banner = FyxUtils::getAdsSize('5');
    backing_ = engine::LayerColor::create(engine::Color4B{110, 110, 110, 125}, 1363.f, banner.height);
    if (!backing_) return;
    backing_->ignoreAnchorPointForPosition(false);
    backing_->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    backing_->setVisible(false);
    backing_->setPosition(engine::Vec2(win.width / 2.f, director->getVisibleOrigin().y));
    addChild(backing_, kBannerBackingZOrder);
    schedule(engine::Handler<void(float)>(this, &Ground::checkAdsIsLoading), kBannerCheckInterval);
}

void Ground::checkAdsIsLoading(float) {
    // The backing follows the banner by asking at short intervals, so it appears and vanishes with
    // it and leaves no grey strip alone.
    if (backing_) backing_->setVisible(FyxUtils::isAdsReallyVisible());
}

// --- Node --------------------------------------------------------------------------------------------

void Ground::onEnterTransitionDidFinish() {
    FyxLayer::onEnterTransitionDidFinish();
    GameManager* gm = GameManager::sharedGameManager();
    Common::stopAndPlayBgMusic(2);
    FyxUtils::playEffect("ground_background", true);

    const int route = gm->getSceneRoute();
    if (route == ROUTE_WELCOME_TO_GROUND || route == ROUTE_PLAYER_TO_GROUND) {
        // The map takes no touches during the zoom-out. The end of a drag calls stopAllActions on
        // it, which would drop this sequence and with it checkDailyBonus, the step that enables
        // the map again.
        map_->setEnabled(false, true);
        map_->runAction(engine::Sequence::create({engine::ScaleTo::create(kZoomOutSeconds, kMinMapScale),
                                                  engine::DelayTime::create(kZoomOutPause),
                                                  engine::CallFunc::create(this, &Ground::checkDailyBonus)}));
    } else {
        map_->setScale(gm->getGroundMapScale());
        checkDailyBonus();
    }
    if (curtain_ && (route == ROUTE_GAME_TO_GROUND || route == ROUTE_PLAYER_TO_GROUND || route == ROUTE_BADGES_TO_GROUND)) {
        curtain_->uncover(kCurtainLift);
        scheduleOnce(engine::Handler<void(float)>(this, &Ground::onHideCurtainAfter), kCurtainLift);
    }
    // Done after the transition and not in init, when the scene before this one could still be
    // holding its pictures.
    engine::TextureCache::shared()->removeUnusedTextures();
    playNpcAni();
    resetShowAds();
}

void Ground::onExit() {
    unschedule(engine::Handler<void(float)>(this, &Ground::drawPortrait));
    FyxUtils::stopAllEffect();
    FyxUtils::hideAds();
    GameManager* gm = GameManager::sharedGameManager();
    // Stored only for departures under the curtain. After a visit to the title the map starts from
    // the home corner anyway.
    if (curtain_ && curtain_->isLeaving() && map_) {
        gm->setGroundMapPosition(map_->getPosition());
        gm->setGroundMapScale(map_->getScale());
    }
    // A chest opened just before the park was left still pays.
    if (openingChest_) {
        // Cleared before paying, so that a payment callback still to come does not add the coins a
        // second time.
        openingChest_ = nullptr;
        gm->saveGold(kChestCoins);
    }
    FyxLayer::onExit();
}

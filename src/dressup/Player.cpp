/*
 * Runs the dress-up room: a scene layer with the pet, a sliding panel of tabs, and scrolled lists
 * whose items the pet puts on. init loads the scene file first, because the panel, pet, toys and
 * decorations are placed by its named nodes. A tab rebuilds the list and slides the panel in; an
 * item passes the lock checks, changes the Model and has the frames redrawn from the selections
 * the Model stores. Choosing a pet stores its number, from which a new Model is built. Leaving
 * asks for a name on a first run and otherwise normally uses the curtain.
 */
#include "dressup/Player.h"

#include <algorithm>

#include "app/BuildSettings.h"
#include "app/Common.h"
#include "app/Curtain.h"
#include "app/Navigation.h"
#include "app/ScreenScale.h"
#include "dressup/EnterName.h"
#include "dressup/Model.h"
#include "engine/actions/Actions.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/settings/SettingsStore.h"
#include "engine/textures/TextureCache.h"
#include "engine/touch/Touch.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/scenefile/FyxLayerJson.h"
#include "fyx/scroll/FyxScrollItem.h"
#include "fyx/scroll/FyxVScrollLayer.h"
#include "fyx/skeleton/FyxSkeletonAnimation.h"
#include "fyx/utils/FyxUtils.h"
#include "state/GameManager.h"
#include "state/Gold.h"
#include "yol/dialog/YolModalDialog.h"
#include "yol/snapshot/YolSnapshotLayer.h"
#include "yol/toolbar/YolToolbar.h"

// scene-file: game/json/choosePage.json
// scene-keys: classify%03d 1..4
// scene-keys: classify%03d_choose 1..4
// scene-keys: classify%03d_bg 1..4
// scene-keys: animal%03d 1..6
// scene-keys: animal%03d_choose 1..6
// scene-keys: animal%03d_light 1..6
// scene-keys: toy%03d_cover 1..12
// scene-keys: bubble%d 1..4
// asset-range: game/choosePage/classify%03d/icon/%03d.png 2..4 1..26

using engine::Vec2;

namespace {

constexpr const char* kTag = "FyxUtils";

/// The next and camera buttons.
constexpr const char* kNextPicture = "game/choosePage/next.png";
constexpr const char* kCameraPicture = "button/camera.png";
/// The next button's nudge: every 6 s it bounces three times, smaller each time.
constexpr float kNudgeWait = 6.f;
/// Insets of the buttons from the visible corners (points), the camera's below the counters
/// (points before the height scale).
constexpr float kCornerInset = 15.f;
constexpr float kCameraInsetX = 25.f;
constexpr float kCameraDrop = 95.f;
/// Where the coin and star counters hang from the visible top-left corner.
constexpr float kGoldInset = 10.f;
// Both star offsets are multiplied by the height scale where they are used, while kGoldInset is
// taken as plain screen points.
constexpr float kStarX = 250.f;
constexpr float kStarDrop = 54.f;
/// The least gap between the coin and the star counters (points before the height scale).
constexpr float kCounterGap = 10.f;
/// The panel frame's margin from the visible left edge (points).
constexpr float kFrameMargin = 15.f;

/// The photo: the app icon stamped in its corner, the share buttons' scale, the album folder.
constexpr const char* kAppIcon = "appIcon.png";
/// The stamp's width in points before the height scale: the icon picture is drawn much larger (it
/// is the app's icon), and at its own size it would cover a big corner of the photo.
constexpr float kAppIconSize = 96.f;
// Plain points, not multiplied by the height scale, unlike kAppIconSize.
constexpr float kAppIconInset = 20.f;
constexpr int kAppIconZOrder = 5000;
constexpr float kShareButtonScale = 0.7f;
constexpr const char* kAlbumFolder = "BrimbleGame";
/// The e-mail of a photo: recipient (none), subject and body; the store link and the picture
/// follow.
constexpr const char* kMailText =
    "|Brimble!|Look at the best app for you!\n\nIt's the most fun Kids game.\n\nHere is a link to Brimble in the "
    "App Store: ";

/// Decorations: the background fish and the bubbles.
constexpr const char* kFishJson = "game/skeleton/p003/p003bgfish2.json";
constexpr const char* kFishAtlas = "game/skeleton/p003/p003bgfish2.atlas";
constexpr float kFishOffsetX = 165.f;
constexpr float kFishScale = 0.5f;
constexpr int kFishZOrder = 1;
constexpr const char* kBubbleJson = "game/skeleton/p001/qipao.json";
constexpr const char* kBubbleAtlas = "game/skeleton/p001/qipao.atlas";
constexpr const char* kBubbleAnimation = "aniMation";
constexpr float kBubbleScale = 2.f;
constexpr float kBubblePause = 0.3f;

/// The toy that was just won: when it lights up, and its particles.
constexpr float kToyLightDelay = 1.5f;
constexpr float kToyCoverFade = 0.1f;
constexpr const char* kToyFlyParticles = "particles/P001.plist";
constexpr const char* kToyLightParticles = "particles/002.plist";
constexpr const char* kToyFlyEffectFile = "sound/sfx_game01_5.mp3";
constexpr float kToyFlyTime = 0.3f;
constexpr float kToyFlyStay = 1.f;
constexpr float kToyLightLife = 0.6f;
constexpr int kParticleZOrder = 1000;

/// Click guards (milliseconds): panel buttons, list items.
constexpr int64_t kNextGuard = 3000;
constexpr int64_t kCameraGuard = 1000;
constexpr int64_t kAlbumGuard = 3000;
// Used with the canClick that takes no key, so one guard covers the whole list and not each item.
constexpr int64_t kItemGuard = 100;

/// The key a list item is registered under in the room's scene layer.
std::string listItemKey(int n) { return FyxUtils::stringAddInt("listItem", n, 3); }

void warn(const char* function, const std::string& message) {
    engine::log(engine::LogLevel::Warning, kTag, "%s: %s", function, message.c_str());
}

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }
// The lower left corner of what the screen shows. The cropping is taken as equal on opposite
// sides, which is why the far edges are computed as win.width - origin.x and win.height -
// origin.y.
Vec2 visibleOrigin() { return engine::Director::getInstance()->getVisibleOrigin(); }

// Tolerates null, so a key the scene file lacks can be passed straight from the lookup.
void setVisibleIf(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

// =============================================================================================
// Making
// =============================================================================================

std::string Player::getScrollFilePath(int category) {
    // Hats are the default case, so a category that has no list of its own also gets the hat
    // folder.
    switch (category) {
        case kCategoryClothes:
            return "game/choosePage/classify003/icon/";
        case kCategoryParts:
            return "game/choosePage/classify004/icon/";
        default:
            return "game/choosePage/classify002/icon/";
    }
}

std::string Player::tabKeyOf(int category) {
    // Checking the range first keeps other button tags, such as those of the next or close button,
    // from being turned into a scene key. Inside the range the number is the category less 100,
    // padded to three digits: 102 gives "classify002".
    if (category < kCategoryPets || category > kCategoryParts) return "";
    return FyxUtils::stringAddInt("classify", category - 100, 3);
}

engine::Scene* Player::scene() {
    // Answers null when the room cannot be built, so the caller has to check before showing the
    // scene.
    Player* layer = create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

Player* Player::create() {
    auto* layer = new Player();
    // A layer that failed init has not been autoreleased yet, so it is deleted directly here;
    // after autorelease() that would free it twice.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Player::Player() = default;
Player::~Player() = default;

bool Player::init() {
    if (!FyxLayer::init()) return false;
    // Has to come first: the steps after it look up nodes in sceneLayer_ without checking the
    // pointer, so a room without its scene file stops here and init answers false.
    initSceneJson();
    if (!sceneLayer_) return false;
    initFrame();
    initModel();
    initPlayer();
    lightOnToys();
    initGoldView();
    initCurtain();
    for (int category : {kCategoryHats, kCategoryClothes, kCategoryParts, kCategoryPets}) loadClassifyMark(category);
    initSkeleton();
    return true;
}

bool Player::isFirstRun() {
    GameManager* gm = GameManager::sharedGameManager();
    // All three must hold: the first-game flag is set and both the user name and the unique id are
    // still empty. As soon as one of them is filled in, the room plays its music on entering and
    // leaves without asking for a name.
    return gm->getFirstPlayGame() && gm->getUserName().empty() && gm->getUserUniqueId().empty();
}

Vec2 Player::inSceneLayer(engine::Node* node) const {
    // A node's position is given in its parent's space, so it goes through the parent to world
    // space and from there into sceneLayer_. This lets children of sceneLayer_ be placed over
    // nodes nested deeper in the scene file. A missing or detached node gives (0, 0).
    if (!node || !node->getParent()) return Vec2();
    return sceneLayer_->convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
}

// =============================================================================================
// Building
// =============================================================================================

void Player::initSceneJson() {
    sceneLayer_ = FyxLayerJson::create(kSceneFile);
    if (!sceneLayer_) {
        warn("Player::initSceneJson", std::string("no room: ") + kSceneFile);
        return;
    }
    const engine::Size win = winSize();
    // The visible height decides the scale (a 16:9 screen shows 576 of the 768 design points).
    sceneLayer_->setScale(TO_SCALE_HEIGHT);
    // With the anchor used for the position, the layer is centred on the canvas and the height
    // scale shrinks it around that centre rather than around a corner.
    sceneLayer_->ignoreAnchorPointForPosition(false);
    sceneLayer_->setAnchorPoint(Vec2(0.5f, 0.5f));
    sceneLayer_->setPosition(Vec2(win.width / 2.f, win.height / 2.f));
    sceneLayer_->noClickMoveEffect();
    sceneLayer_->setNewTouchPriority(-60);
    sceneLayer_->setSwallowsTouches(false);
    addChild(sceneLayer_, 0);
    // The background is wider than the canvas: it fills a wide screen to its edges.
    coverVisibleScreen(sceneLayer_->getSubNodeByKey("bg"));
}

void Player::initFrame() {
    const engine::Size win = winSize();
    const Vec2 origin = visibleOrigin();
    const float s = TO_SCALE_HEIGHT;

    // The panel and its tabs keep to the visible left edge, whatever the screen crops.
    if (engine::Node* frame = sceneLayer_->getSubNodeByKey("frame")) {
        if (engine::Node* parent = frame->getParent()) {
            // Both edges are converted into the parent's space, so their difference can be added
            // to the frame's position whatever scale lies between. With a visible left edge at 60
            // and a design edge at 0, the frame moves by 60 - 0 - 15 = 45.
            const float visibleLeft = parent->convertToNodeSpace(origin).x;
            const float designLeft = parent->convertToNodeSpace(sceneLayer_->convertToWorldSpace(Vec2())).x;
            frame->setPositionX(frame->getPositionX() + (visibleLeft - designLeft) - kFrameMargin);
        }
    }
    panel_ = sceneLayer_->getSubSpriteByKey("frame002");
    if (panel_) {
        // The designed place must be saved before the next line moves the panel off screen;
        // onShowMainFrame slides it back to this saved position.
        panel_->saveCurrentPosition();
        // One canvas width to the left is the position onShowMainFrame compares with, so the first
        // opening takes the single slide in.
        panel_->setPositionX(-win.width);
    } else {
        warn("Player::initFrame", "no panel");
    }
    petIcons_ = sceneLayer_->getSubNodeByKey("animal");
    // The pet icons share the panel with the item lists: onShowPlayer shows them and onShowOther
    // hides them.
    setVisibleIf(petIcons_, false);
    itemsTemplate_ = sceneLayer_->getSubNodeByKey("items");
    // The template is cloned into each list; it is never shown itself.
    setVisibleIf(itemsTemplate_, false);

    for (int category = kCategoryPets; category <= kCategoryParts; ++category) {
        FyxSprite* tab = sceneLayer_->getSubSpriteByKey(tabKeyOf(category));
        if (!tab) continue;
        // The tag carries the category: onButtonClick switches on it and createScrollLayer reads
        // it to pick the pictures.
        tab->setTag(category);
        tab->setNewTouchPriority(-200);
        tab->setOnClick(this, &Player::onButtonClick);
    }
    if (FyxSprite* close = sceneLayer_->getSubSpriteByKey("frame002_close")) {
        close->setTag(kTagClose);
        close->setNewTouchPriority(-1000);
        close->setSwallowsTouches(true);
        close->defaultClickMoveEffect();
        close->setOnClick(this, &Player::onButtonClick);
    }

    nextButton_ = FyxSprite::create(kNextPicture);
    nextButton_->setTag(kTagNext);
    nextButton_->setAnchorPoint(Vec2(1.f, 1.f));
    nextButton_->setScale(s);
    // The top right corner of the visible area, inset by 15. On a canvas 768 high of which 576
    // show, origin.y is 96 and the button's top edge lies at 768 - 96 - 15 = 657.
    nextButton_->setPosition(Vec2(win.width - origin.x - kCornerInset, win.height - origin.y - kCornerInset));
    nextButton_->setOnClick(this, &Player::onButtonClick);
    nextButton_->saveCurrentScale();
    addChild(nextButton_, kButtonZOrder);
    // Each step scales to an absolute multiple of s and the last one ends at s itself, so the
    // button does not drift in size over the rounds. One round lasts 6 s of waiting plus 0.46 s of
    // bouncing.
    nextButton_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(kNudgeWait), engine::ScaleTo::create(0.1f, 1.2f * s),
         engine::ScaleTo::create(0.1f, s), engine::ScaleTo::create(0.08f, 1.15f * s), engine::ScaleTo::create(0.08f, s),
         engine::ScaleTo::create(0.05f, 1.1f * s), engine::ScaleTo::create(0.05f, s)})));

    cameraButton_ = FyxSprite::create(kCameraPicture);
    cameraButton_->setTag(kTagCamera);
    cameraButton_->setAnchorPoint(Vec2(0.f, 1.f));
    cameraButton_->setScale(s);
    // The drop is multiplied by the height scale because the counters above shrink with it; the
    // inset from the left edge is in plain points.
    cameraButton_->setPosition(Vec2(origin.x + kCameraInsetX, win.height - origin.y - kCameraDrop * s));
    cameraButton_->setOnClick(this, &Player::onButtonClick);
    addChild(cameraButton_, kButtonZOrder);

    snapshot_ = YolSnapshotLayer::create();
    if (snapshot_) {
        // The photo buttons and the back key share one handler, onPhotoButtonClick, which tells
        // them apart by their tags.
        snapshot_->setOnButtonClick(this, &Player::onPhotoButtonClick);
        snapshot_->addButton("button/snapshot/close.png", kTagPhotoClose, s, 0.f, 0.f, "", "", -128);
        snapshot_->addButton("button/snapshot/facebook.png", kTagPhotoFacebook, kShareButtonScale * s, 0.f, 0.f, "_",
                             "selected", -128);
        snapshot_->addButton("button/snapshot/email.png", kTagPhotoEmail, kShareButtonScale * s, 0.f, 0.f, "_",
                             "selected", -128);
        snapshot_->addButton("button/snapshot/photos.png", kTagPhotoAlbum, kShareButtonScale * s, 0.f, 0.f, "_",
                             "selected", -128);
        addChild(snapshot_, kSnapshotZOrder);
    }

    toolbar_ = YolToolbar::create(this, &Player::onPhotoButtonClick);
    if (toolbar_) {
        // This entry is hidden and serves the back key: its tag kTagBackKey takes
        // onPhotoButtonClick into its first branch.
        FyxSprite* back = toolbar_->addSpriteMenuItem("base/none.png", 0.f, 0.f, kTagBackKey, s, "", "", 0, -128);
        if (back) back->setVisible(false);
        addChild(toolbar_, 1);
    }

    // The panel is not one of the tabs, so passing it clears the highlight of all four.
    // onCloseFrame does the same.
    enableClickEffect(panel_);
}

void Player::addModel() {
    // -1 asks for the pet stored under "petId", so a newly chosen pet must be stored before this
    // runs. The other code checks model_ for null, and the room goes on without a pet when this
    // fails.
    model_ = Model::create(-1);
    if (!model_) {
        warn("Player::initModel", "no pet");
        return;
    }
    engine::Node* anchor = sceneLayer_->getSubNodeByKey("chooseAnimal");
    const engine::Size content = sceneLayer_->getContentSize();
    // The placeholder sits in a parent of its own, so its position is converted first. Without the
    // placeholder the pet stands in the middle of the scene layer.
    model_->setPosition(anchor ? inSceneLayer(anchor) : Vec2(content.width / 2.f, content.height / 2.f));
    sceneLayer_->addChild(model_, kModelZOrder);
}

void Player::initModel() { addModel(); }

FyxSprite* Player::getPetIcon(int pet) const {
    return sceneLayer_ ? sceneLayer_->getSubSpriteByKey(FyxUtils::stringAddInt("animal", pet, 3)) : nullptr;
}

void Player::initPlayer() {
    for (int pet = 1; pet <= kPets; ++pet) {
        FyxSprite* icon = getPetIcon(pet);
        const std::string key = FyxUtils::stringAddInt("animal", pet, 3);
        // Hidden for all pets first, then shown for the selected one after the loop, so that
        // exactly one pet is marked whatever the scene file shows by default.
        setVisibleIf(sceneLayer_->getSubNodeByKey(key + "_choose"), false);
        setVisibleIf(sceneLayer_->getSubNodeByKey(key + "_light"), false);
        if (!icon) continue;
        icon->setClickAble(true);
        icon->setSwallowsTouches(true);
        icon->setNewTouchPriority(-30);
        // The tag is the pet number 1..6, which onPlayerTouchAble reads back as the choice.
        icon->setTag(pet);
        icon->setOnTouchAble(this, &Player::onPlayerTouchAble);
        icon->setOnTouchEnded(this, &Player::onPlayerTouchEnded);
        // The lock is asked for by an index from 0, while the icon keys and tags count from 1.
        getPlayerLock(icon, pet - 1);
    }
    const std::string chosen = FyxUtils::stringAddInt("animal", GameManager::sharedGameManager()->getSelectPetId(), 3);
    setVisibleIf(sceneLayer_->getSubNodeByKey(chosen + "_choose"), true);
    setVisibleIf(sceneLayer_->getSubNodeByKey(chosen + "_light"), true);
    // The placeholder is kept after it is hidden: onPlayerTouchAble writes the chosen pet's number
    // into its tag. Hiding it does not disturb addModel, which needs its position only.
    petAnchor_ = sceneLayer_->getSubSpriteByKey("chooseAnimal");
    setVisibleIf(petAnchor_, false);
}

void Player::lightOnToys() {
    GameManager* gm = GameManager::sharedGameManager();
    const int newToy = gm->getNewPetId();
    for (int toy = 1; toy <= kToys; ++toy) {
        engine::Node* cover = sceneLayer_->getSubNodeByKey(FyxUtils::stringAddInt("toy", toy, 3) + "_cover");
        if (!cover) continue;
        // A toy without an entry in the settings store counts as not won and stays covered.
        const bool won =
            engine::SettingsStore::shared().getBool(GameManager::kKeyToyIdPrefix + std::to_string(toy), false);
        if (!won) {
            cover->setVisible(true);
        } else if (toy == newToy) {
            // Won just now: the cover stays a moment, then the toy lights up for the first time.
            cover->setVisible(true);
            // The cover drives the whole sequence: at 1.5 s the flying particles start, the cover
            // then fades for 0.1 s, and at 1.6 s the light particles appear and the cover is
            // hidden. Each callback receives the cover, from which it works out the toy's place.
            cover->runAction(engine::Sequence::create({engine::DelayTime::create(kToyLightDelay),
                                                       engine::CallFunc::create(this, &Player::onPlayFlytoToyParticle),
                                                       engine::FadeOut::create(kToyCoverFade),
                                                       engine::CallFunc::create(this, &Player::onPlayLightOnParticle),
                                                       engine::Hide::create()}));
            // Cleared as soon as the sequence is started, so the next visit to the room finds the
            // toy simply uncovered and does not celebrate it again.
            gm->setNewPetId(0);
            FyxUtils::umengEvent1("toy", "toy_toyId" + std::to_string(toy));
        } else {
            cover->setVisible(false);
        }
    }
}

void Player::onPlayFlytoToyParticle(engine::Node* cover) {
    FyxUtils::addEffectOnce(kToyFlyEffectFile);
    FyxUtils::playEffect("sfx_game01_5");
    engine::ParticleSystem* fly = engine::ParticleSystem::create(kToyFlyParticles);
    if (!fly || !cover || !cover->getParent()) return;
    const engine::Size win = winSize();
    // The particles start in the middle of the canvas at four fifths of its height.
    fly->setPosition(Vec2(win.width * 0.5f, win.height * 0.8f));
    addChild(fly, kParticleZOrder);
    // The particles are a child of this layer and not of sceneLayer_, so the target is converted
    // into this layer's own space; inSceneLayer would give a point in the scaled layer instead.
    const Vec2 target = convertToNodeSpace(cover->getParent()->convertToWorldSpace(cover->getPosition()));
    fly->runAction(engine::Sequence::create({engine::MoveTo::create(kToyFlyTime, target),
                                             engine::DelayTime::create(kToyFlyStay), engine::RemoveSelf::create()}));
}

void Player::onPlayLightOnParticle(engine::Node* cover) {
    engine::ParticleSystem* light = engine::ParticleSystem::create(kToyLightParticles);
    if (!light || !cover) return;
    light->setPosition(inSceneLayer(cover));
    engine::Node* toy = sceneLayer_->getSubNodeByKey("toy");
    // One step above the toys, so that the light is drawn over them. Without a "toy" node it falls
    // back to the common particle z-order.
    sceneLayer_->addChild(light, toy ? toy->getZOrder() + 1 : kParticleZOrder);
    light->runAction(
        engine::Sequence::create({engine::DelayTime::create(kToyLightLife), engine::RemoveSelf::create()}));
}

void Player::initGoldView() {
    const engine::Size win = winSize();
    const Vec2 origin = visibleOrigin();
    const float s = TO_SCALE_HEIGHT;
    gold_ = Gold::creatWithFile(kCoinFile);
    if (gold_) {
        addChild(gold_, kGoldZOrder, kTagGold);
        // The anchor (0, 1) pins the counter's top left corner, so a wider counter grows to the
        // right, towards the stars.
        gold_->setGoldLayerPosition(Vec2(origin.x + kGoldInset, win.height - origin.y - kGoldInset), Vec2(0.f, 1.f));
    } else {
        warn("Player::initGoldView", std::string("no coin counter: ") + kCoinFile);
    }

    // scene-file: game/json/star.json
    starView_ = FyxLayerJson::create(kStarFile);
    if (!starView_) {
        warn("Player::initGoldView", std::string("no star counter: ") + kStarFile);
        return;
    }
    starView_->ignoreAnchorPointForPosition(false);
    starView_->setAnchorPoint(Vec2(0.5f, 0.5f));
    starView_->setScale(s);
    starView_->setPosition(Vec2(win.width / 2.f, win.height / 2.f));
    addChild(starView_, kStarZOrder);
    // The counter's frame hangs beside the coins: its centre at this point of the screen, or,
    // when the coin counter reaches past it, just right of the coins at their height.
    if (FyxLayer* all = starView_->getSubLayerByKey("all")) {
        // This point is kept in screen coordinates and converted into the parent's space only when
        // it is assigned, so the correction below can be added in screen points as well.
        Vec2 place(origin.x + kStarX * s, win.height - origin.y - kStarDrop * s);
        all->ignoreAnchorPointForPosition(false);
        all->setAnchorPoint(Vec2(0.5f, 0.5f));
        all->setPosition(all->getParent()->convertToNodeSpace(place));
        // Measured only after the counter has been placed, because the overlap test compares real
        // edges on the screen.
        const engine::Rect star = all->getContentRectInWorld();
        if (FyxLayer* coins = gold_ ? gold_->getGoldLayer() : nullptr) {
            const engine::Rect coin = coins->getContentRectInWorld();
            // With s = 1, coins ending at 240 and stars starting at 200, the shift is 240 + 10 -
            // 200 = 50, which puts the left edge of the stars at 250, one gap behind the coins.
            // The second part of the shift lines up the two middles. When there is room, the place
            // stays as it was.
            if (coin.maxX() + kCounterGap * s > star.minX())
                place += Vec2(coin.maxX() + kCounterGap * s - star.minX(), coin.midY() - star.midY());
            all->setPosition(all->getParent()->convertToNodeSpace(place));
        }
    }
    if (engine::LabelTTF* num = starView_->getSubLabelByKey("num"))
        num->setString(std::to_string(GameManager::sharedGameManager()->getTotalStar()));
    // scene-file: game/json/choosePage.json
}

void Player::initCurtain() {
    curtain_ = Curtain::create();
    if (!curtain_) {
        warn("Player::initCurtain", "no curtain");
        // The room works without a curtain: onGameToPlayer then does nothing and leaveUnderCurtain
        // changes the scene directly.
        return;
    }
    addChild(curtain_, kCurtainZOrder);
    // Reached from the park through the loading scene: the same picture covers the room at first.
    if (GameManager::sharedGameManager()->getSceneRoute() == ROUTE_GROUND_TO_GAME) curtain_->cover();
}

void Player::initSkeleton() {
    const engine::Size win = winSize();
    fish_ = FyxSkeletonAnimation::createWithFile(kFishJson, kFishAtlas);
    // The canvas centre is converted into the scene layer first, so the offset of 165 is in the
    // layer's unscaled points and shrinks with the background.
    fish_->setPosition(sceneLayer_->convertToNodeSpace(Vec2(win.width / 2.f, win.height / 2.f)) +
                       Vec2(kFishOffsetX, 0.f));
    fish_->setScale(kFishScale);
    sceneLayer_->addChild(fish_, kFishZOrder);
    // The two animations run on separate tracks, 0 and 1, so both loop at the same time. Each is
    // checked first because the files may lack it.
    if (fish_->getAnimation("anifish1")) fish_->playAnimation("anifish1", true, 0);
    if (fish_->getAnimation("anifish2")) fish_->playAnimation("anifish2", true, 1);

    bubble_ = FyxSkeletonAnimation::createWithFile(kBubbleJson, kBubbleAtlas);
    bubble_->setScale(kBubbleScale);
    if (engine::Node* first = sceneLayer_->getSubNodeByKey("bubble1")) bubble_->setPosition(inSceneLayer(first));
    engine::Node* toy = sceneLayer_->getSubNodeByKey("toy");
    // One step below the toys, so that bubbles rise behind them.
    sceneLayer_->addChild(bubble_, toy ? toy->getZOrder() - 1 : 0);
    bubble_->setOnSkeletonCompleted(this, &Player::onBubbleCompleted);
    if (!bubble_->getAnimation(kBubbleAnimation)) return;  // logged when the files did not load
    // Played once and not looped: the completion callback set above starts the next round at
    // another place. Returning before this line therefore leaves the bubble still for the whole
    // visit.
    bubble_->playAnimation(kBubbleAnimation, false);
    playBubbleSound();
}

// asset-sounds: bubble1 bubble2 bubble3
void Player::playBubbleSound() { FyxUtils::playEffect("bubble" + std::to_string(FyxUtils::randomInt(3) + 1)); }

void Player::onBubbleCompleted(FyxSkeletonAnimation*, int) {
    if (!bubble_) return;
    // Hiding it before the pose is reset keeps the jump back to the first pose out of sight. After
    // a pause of 0.3 s playBubbleAni moves the bubble and shows it again, and its end leads back
    // here.
    bubble_->setVisible(false);
    bubble_->setToSetupPose();
    bubble_->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kBubblePause), engine::CallFunc::create(this, &Player::playBubbleAni)}));
}

void Player::playBubbleAni() {
    engine::Node* points = sceneLayer_->getSubNodeByKey("bubblePointLayer");
    // The number of children of "bubblePointLayer" sets how many "bubble<k>" keys are drawn from:
    // four children give k from 1 to 4, so the keys must be numbered without gaps from 1. With no
    // children the cycle ends and the bubble stays hidden.
    const int count = points ? static_cast<int>(points->getChildrenCount()) : 0;
    if (!bubble_ || count <= 0) return;
    const int k = FyxUtils::randomInt(count) + 1;
    if (engine::Node* place = sceneLayer_->getSubNodeByKey("bubble" + std::to_string(k)))
        bubble_->setPosition(inSceneLayer(place));
    bubble_->setVisible(true);
    bubble_->playAnimation(kBubbleAnimation, false);
    playBubbleSound();
}

void Player::enableClickEffect(engine::Node* node) {
    for (int category = kCategoryPets; category <= kCategoryParts; ++category) {
        const std::string key = tabKeyOf(category);
        engine::Node* tab = sceneLayer_->getSubNodeByKey(key);
        // The null check matters: without it a null node would equal the null of a tab the scene
        // file lacks, and that tab would count as chosen.
        const bool chosen = node && node == tab;
        if (FyxSprite* highlight = sceneLayer_->getSubSpriteByKey(key + "_choose")) {
            // The suffix is taken off every highlight first and put back on the chosen one only,
            // so choosing a tab again does not pile up suffixes.
            highlight->loadSpriteTextureRemoveSuffix("_", false);
            if (chosen) highlight->loadSpriteTextureAddSuffix("_", "choose", false);
        }
        setVisibleIf(sceneLayer_->getSubNodeByKey(key + "_bg"), chosen);
    }
}

// =============================================================================================
// Entering and leaving
// =============================================================================================

void Player::onEnterTransitionDidFinish() {
    FyxLayer::onEnterTransitionDidFinish();
    engine::TextureCache::shared()->removeUnusedTextures();
    if (model_) {
        // The sound id is kept so that onPlayerTouchAble can stop this line when another pet
        // starts to speak.
        voiceId_ = model_->speak();
        // A dt of 0 starts the idle animation without a talk line, which would otherwise run into
        // the voice line just begun.
        model_->play(0.f);
    }
    // On a first run the curtain opens, but neither the music is restarted nor the underwater
    // sound started.
    if (isFirstRun()) {
        onGameToPlayer();
        return;
    }
    Common::stopAndPlayBgMusic(1);
    onGameToPlayer();
    FyxUtils::playEffect("underwater_background", true);
}

void Player::onExit() {
    // The underwater sound was started as a loop and would go on in the next scene if it were not
    // stopped here.
    FyxUtils::stopAllEffect();
    FyxLayer::onExit();
}

void Player::onGameToPlayer() {
    if (curtain_) curtain_->uncover(kCurtainSeconds);
}

void Player::onGotoNext() {
    if (isFirstRun()) {
        if (nameDialog_.get()) return;  // already asking
        // If either the name entry or its dialog cannot be made, control falls through to the
        // warning and the player leaves anyway; only a dialog that is shown returns early.
        if (EnterName* entry = EnterName::create()) {
            entry->setOnClickOk(this, &Player::onClickEnterNameOk);
            if (YolModalDialog* dialog = YolModalDialog::create(entry)) {
                addChild(dialog, kNameDialogZOrder);
                dialog->show(YolModalDialogAnimationTypePop);
                FyxUtils::playEffect("popup_normal");
                nameDialog_ = dialog;
                return;
            }
        }
        // Without the name dialog the player would be kept in the room for good: go on unnamed
        // (the title brings the player back here next time).
        warn("Player::onGotoNext", "no name dialog; leaving without a name");
    }
    leaveUnderCurtain();
}

void Player::leaveUnderCurtain() {
    // Once a change of scene has been accepted, further requests are dropped, so the host is told
    // of the pet once and the curtain is not asked to leave twice.
    if (leaving_) return;
    if (!curtain_) {
        GameManager::sharedGameManager()->setSceneRoute(ROUTE_PLAYER_TO_GROUND);
        // leaving_ is set only when the navigation accepts the change. After a refusal the room
        // stays usable and the next button can be tried again.
        if (Navigation::showSceneById(SCENE_ID_GROUND, 0.5f, "Player::leaveUnderCurtain")) {
            leaving_ = true;
            updateSelectPetId();
        }
        return;
    }
    curtain_->leave(ROUTE_PLAYER_TO_GROUND, kCurtainSeconds, 0.01f, kCurtainSeconds, true);
    // leave answers nothing, so its success is read from the curtain afterwards. Setting leaving_
    // without this check would lock the room after a refused request.
    if (!curtain_->isLeaving()) return;  // another change of scene is under way
    leaving_ = true;
    gotoNextScene();
}

void Player::gotoNextScene() {
    // The curtain stores the route and brings the loading scene when it has closed; the host
    // hears of the pet as it starts, so the request never depends on this scene still running.
    updateSelectPetId();
}

void Player::updateSelectPetId() {
    GameManager* gm = GameManager::sharedGameManager();
    // The unique id and the pet number go as one string with a comma between them, for example
    // "abc,3".
    FyxUtils::callaction_void(1028, gm->getUserUniqueId() + "," + std::to_string(gm->getSelectPetId()));
}

void Player::onClickEnterNameOk(engine::Node*, engine::Touch*) {
    if (YolModalDialog* dialog = nameDialog_.get()) dialog->close(false);
    // The route is stored before the scene is requested, as on the path without a curtain in
    // leaveUnderCurtain. This way out does not use the curtain.
    GameManager::sharedGameManager()->setSceneRoute(ROUTE_PLAYER_TO_GROUND);
    if (Navigation::showSceneById(SCENE_ID_GROUND, 0.5f, "Player::onClickEnterNameOk")) leaving_ = true;
}

// =============================================================================================
// Panel
// =============================================================================================

void Player::onButtonClick(engine::Node* node, engine::Touch*) {
    // ready_ is 0 while the panel slides in. Taps are dropped during that time, so a second tab
    // cannot replace the list halfway through the slide.
    if (!node || ready_ == 0) return;
    const int tag = node->getTag();
    // Must be set before the handlers below run, because removeScrollLayer copies it into
    // shownCategory_.
    clickedTag_ = tag;
    // The close button is left out because it has a sound of its own in the switch below.
    if (tag != kTagClose) FyxUtils::playEffect("button2");
    const bool tab = tag >= kCategoryPets && tag <= kCategoryParts;
    // A tap on the tab already shown does nothing. After the panel is closed shownCategory_ holds
    // the tag of the closing button instead, so the same tab opens again.
    if (tab && tag == shownCategory_) return;
    switch (tag) {
        case kCategoryPets:
            onShowPlayer(node);
            break;
        case kCategoryHats:
        case kCategoryClothes:
        case kCategoryParts:
            onShowOther(node);
            break;
        case kTagClose:
            FyxUtils::playEffect("close");
            onCloseFrame();
            break;
        case kTagNext:
            if (!FyxUtils::canClick("Player::next", kNextGuard)) return;
            onCloseFrame();
            onGotoNext();
            break;
        case kTagCamera:
            if (FyxUtils::canClick("Player::camera", kCameraGuard)) takePhoto();
            break;
        default:
            break;
    }
}

void Player::onShowPlayer(engine::Node* tab) {
    enableClickEffect(tab);
    // This hides the old list at once; the list is then removed below, so the end of the slide
    // finds no list to show and only the pet icons remain.
    onShowMainFrame();
    setVisibleIf(petIcons_, true);
    setVisibleIf(sceneLayer_->getSubNodeByKey("frame002_02"), true);
    removeScrollLayer();
}

void Player::onShowOther(engine::Node* tab) {
    enableClickEffect(tab);
    // The list is built before the slide starts, because onShowMainFrame hides it until the panel
    // has arrived. In the other order the new list would be visible while the panel moves.
    createScrollLayer(tab);
    onShowMainFrame();
    setVisibleIf(petIcons_, false);
    setVisibleIf(sceneLayer_->getSubNodeByKey("frame002_02"), false);
}

void Player::onShowMainFrame() {
    // Blocks the buttons until onShowMainFrameEnd sets it back to 1. Every way out of this method
    // leads there, unless onCloseFrame cuts the slide short and restores it itself.
    ready_ = 0;
    setVisibleIf(itemList_, false);
    if (!panel_) {
        onShowMainFrameEnd();
        return;
    }
    const float offX = -winSize().width;
    const Vec2 saved = panel_->getSavedPosition();
    // A closing slide may still be running; two moves on the same panel would pull it to different
    // places.
    panel_->stopAllActions();
    engine::CallFunc* end = engine::CallFunc::create(this, &Player::onShowMainFrameEnd);
    // A panel this far left slides straight in, in one kPanelSlide. Otherwise it slides out first
    // and then back in, which takes two.
    if (panel_->getPositionX() <= offX) {
        panel_->runAction(engine::Sequence::create({engine::MoveTo::create(kPanelSlide, saved), end}));
    } else {
        panel_->runAction(
            engine::Sequence::create({engine::MoveTo::create(kPanelSlide, Vec2(offX, panel_->getPositionY())),
                                      engine::MoveTo::create(kPanelSlide, saved), end}));
    }
}

void Player::onShowMainFrameEnd() {
    ready_ = 1;
    setVisibleIf(itemList_, true);
}

void Player::onCloseFrame() {
    removeScrollLayer();
    // Passing the panel, which is no tab, leaves no tab highlighted.
    enableClickEffect(panel_);
    if (!panel_) return;
    panel_->stopAllActions();
    ready_ = 1;  // a slide cut short never reaches its end
    panel_->runAction(engine::EaseBackOut::create(engine::MoveTo::create(
        kPanelSlide, Vec2(-engine::Director::getInstance()->getVisibleSize().width, panel_->getPositionY()))));
}

// =============================================================================================
// Lists
// =============================================================================================

FyxSprite* Player::frameOf(engine::Node* item) { return item ? dynamic_cast<FyxSprite*>(item->getParent()) : nullptr; }

std::vector<FyxSprite*> Player::listItems() const {
    std::vector<FyxSprite*> items;
    // Frame k holds its item under the tag k + 1. Frames without such a child are passed over, so
    // the answer can be shorter than frames_ and a place in it need not match an item number.
    for (size_t k = 0; k < frames_.size(); ++k)
        if (auto* item = dynamic_cast<FyxSprite*>(frames_[k]->getChildByTag(static_cast<int>(k) + 1)))
            items.push_back(item);
    return items;
}

FyxSprite* Player::getListItem(int n) const {
    // Items count from 1 and frames_ from 0, so n = 3 is the child with tag 3 in frames_[2]. A
    // number outside the list gives null.
    if (n < 1 || n > static_cast<int>(frames_.size())) return nullptr;
    return dynamic_cast<FyxSprite*>(frames_[static_cast<size_t>(n - 1)]->getChildByTag(n));
}

void Player::createScrollLayer(engine::Node* tab) {
    // Comes before the checks, so the old list goes and shownCategory_ is updated even when no new
    // list can be built.
    removeScrollLayer();
    if (!tab || !panel_ || !itemsTemplate_) return;
    const int category = tab->getTag();
    FyxBase* templateBase = FyxBase::convertToFyxBase(itemsTemplate_);
    FyxBase* cloneBase = templateBase ? templateBase->clone(true, false) : nullptr;
    if (!cloneBase) {
        warn("Player::createScrollLayer", "the item template is not a framework layer");
        return;
    }
    engine::Node* list = cloneBase->nodeInstance();
    list->setVisible(true);
    // The scroll layer clips to the window; a clip of the template's own would travel with the
    // content and hide every row scrolled into the window.
    if (auto* listLayer = dynamic_cast<FyxLayer*>(list)) listLayer->setClipEnabled(false);

    // The frames are gathered into a list of their own first, because the loop below removes
    // surplus frames from the parent and would otherwise change the children it walks over.
    std::vector<FyxSprite*> frames;
    for (engine::Node* child : std::vector<engine::Node*>(list->getChildren()))
        if (auto* frame = dynamic_cast<FyxSprite*>(child)) frames.push_back(frame);
    // Never more items than the template has frames for.
    const size_t count = std::min<size_t>(kListItems, frames.size());
    if (count < static_cast<size_t>(kListItems))
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s %d", "Player::createScrollLayer",
                    "the item template has too few frames; items shown:", static_cast<int>(count));
    const std::string folder = getScrollFilePath(category);
    for (size_t k = 0; k < frames.size(); ++k) {
        FyxSprite* frame = frames[k];
        // Frames beyond the item count are removed from the clone, so no empty frames are left at
        // the end of the list.
        if (k >= count) {
            frame->removeFromParent();
            continue;
        }
        // n is the item's number from 1. It names the picture ("003.png" for the third), becomes
        // the item's tag and is what the Model stores as the selection.
        const int n = static_cast<int>(k) + 1;
        FyxSprite* item = FyxSprite::create(folder + FyxUtils::stringAddInt("", n, 3) + ".png");
        const engine::Size fs = frame->getContentSize();
        item->setPosition(Vec2(fs.width / 2.f, fs.height / 2.f));
        frame->addChild(item, 1);
        // Sets the tag and registers the item before the lock and the highlight are applied;
        // clicks, lookups and the stored selection all go by that tag.
        addEventOnScrollItem(item, n);
        getItemLock(item, static_cast<int>(k), category);
        switch (category) {
            case kCategoryClothes:
                loadSelectedClothes(item, n);
                break;
            case kCategoryParts:
                loadSelectedParts(item, n);
                break;
            default:
                loadSelectedHat(item, n);
                break;
        }
    }
    // Drops the pointers to the frames removed above, so that frames_ holds only frames still in
    // the list.
    frames.resize(count);
    frames_ = frames;

    // The template's size is the list's window; its frames run on below it. The clone hangs
    // from the top-left corner of a holder that reaches down to the lowest frame, the one item
    // of a column scrolled through the window.
    const engine::Size window = list->getContentSize();
    // Starting at 0 keeps the holder at least as high as the window. With a window of 400 and a
    // lowest frame edge at -600, the holder is 1000 high; the clone's top sits at 1000, the window
    // part covers 600 to 1000 and the lowest frame ends at 0.
    float bottom = 0.f;
    for (FyxSprite* frame : frames_) bottom = std::min(bottom, frame->getBoundingBox().minY());
    const engine::Size size(window.width, window.height - bottom);
    list->ignoreAnchorPointForPosition(false);
    list->setAnchorPoint(Vec2(0.f, 1.f));
    list->setPosition(Vec2(0.f, size.height));
    FyxLayer* holder = FyxLayer::create();
    holder->setContentSize(size);
    holder->setAnchorPoint(Vec2(0.f, 0.f));
    holder->addChild(list);
    engine::Array* items = engine::Array::create();
    items->add(FyxScrollItem::create(holder, size.width, size.height));

    engine::Node* templateParent = itemsTemplate_->getParent();
    const engine::Rect box = itemsTemplate_->getBoundingBox();
    // The template's box is taken through world space into the panel, corner by corner. The result
    // clips the list and is also the area in which onItemTouchAble accepts touches, so both have
    // to use the panel's coordinates.
    const Vec2 lo = panel_->convertToNodeSpace(templateParent->convertToWorldSpace(box.origin));
    const Vec2 hi = panel_->convertToNodeSpace(
        templateParent->convertToWorldSpace(box.origin + Vec2(box.size.width, box.size.height)));
    listView_ = engine::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);

    itemList_ = FyxVScrollLayer::create();
    itemList_->setPosition(
        panel_->convertToNodeSpace(templateParent->convertToWorldSpace(itemsTemplate_->getPosition())));
    itemList_->setNewTouchPriority(-50);
    // One tall item: the list scrolls freely (thrown, eased to rest). Pages are made of items,
    // so paging would hold this list on its first page.
    itemList_->setIsPaging(false);
    itemList_->initWithItems(items, listView_, nullptr, false, FyxTouchHandler(), 255, engine::Color3B::white(), false,
                             false, true, 0.f, false);
    // The list takes the z-order of the hidden template and so appears in the layer where the
    // template was designed.
    panel_->addChild(itemList_, itemsTemplate_->getZOrder());
}

void Player::removeScrollLayer() {
    // Runs first, while frames_ and shownCategory_ still describe the list that is about to go.
    recordMarks();
    if (itemList_) {
        // The items were registered in the scene layer by addEventOnScrollItem. Their keys are
        // taken out while frames_ still tells how many there are, and the next list registers the
        // same keys again.
        for (int n = 1; n <= static_cast<int>(frames_.size()); ++n) sceneLayer_->removeSubNode(listItemKey(n), true);
        itemList_->removeFromParent();
        itemList_ = nullptr;
    }
    // These are plain pointers into the list just removed, so keeping them would leave them
    // dangling.
    frames_.clear();
    // From here on the tag of the last button pressed counts as what is shown. Next, camera and
    // close put a tag here that is no category, so loadSeletedItems wears nothing.
    shownCategory_ = clickedTag_;
}

void Player::addEventOnScrollItem(FyxSprite* item, int tag) {
    if (!item) return;
    item->setClickAble(true);
    item->setNewTouchPriority(-55);
    item->setTag(tag);
    item->saveCurrentPosition();
    item->saveCurrentZOrder();
    item->noClickMoveEffect();
    item->setOnTouchAble(this, &Player::onItemTouchAble);
    item->setOnTouchEnded(this, &Player::onItemTouchEnded);
    item->setOnClick(this, &Player::onItemClick);
    // Registers the item in the scene layer under a key such as "listItem003"; removeScrollLayer
    // has to undo this for every item.
    sceneLayer_->addSubNode(listItemKey(tag), item);
}

void Player::onItemTouchAble(engine::Node* node, engine::Touch* touch) {
    FyxBase* item = FyxBase::convertToFyxBase(node);
    if (!item || !touch || !panel_) return;
    // Notes in the item's user tag whether the touch lies inside the list's window, 1 for yes and
    // 0 for no. onItemClick reads it later, since a clipped item can still receive touches outside
    // the window.
    item->setUserTag(listView_.containsPoint(panel_->convertToNodeSpace(touch->getLocation())) ? 1.f : 0.f);
}

void Player::onItemTouchEnded(engine::Node*, FyxTouchEvent*) {
    if (itemList_ && itemList_->isScrollPaused()) itemList_->resumeScroll();
}

void Player::onItemClick(engine::Node* node, engine::Touch*) {
    FyxBase* item = FyxBase::convertToFyxBase(node);
    // What is scrolled out of the window is not there for the player: nothing opens, nothing
    // is worn.
    if (!item || item->getUserTag() != 1.f) return;
    if (!FyxUtils::canClick(kItemGuard)) return;
    // The star lock is asked before the coin lock, so an item with both opens the collecting
    // dialog first. A locked item returns here and is neither worn nor loses its mark for new
    // items.
    if (checkStarLock(node)) {
        showCollect(node);
        return;
    }
    if (checkCoinLock(node)) {
        showBuy(node);
        return;
    }
    if (model_) model_->talk();
    loadSeletedItems(node);
    node->removeChildByTag(kTagNewMark);
}

void Player::loadSeletedItems(engine::Node* item) {
    if (!model_ || !item) return;
    switch (shownCategory_) {
        case kCategoryHats:
            model_->wearHat(item);
            break;
        case kCategoryClothes:
            model_->wearClothes(item);
            break;
        case kCategoryParts:
            model_->wearTool(item);
            break;
        default:
            return;
    }
    // All frames are refreshed and not just the tapped one, because putting one item on can take
    // others off, and tapping a worn item takes that one off. The selections stored by the Model
    // decide which frames are lit.
    for (size_t k = 0; k < frames_.size(); ++k) {
        engine::Node* other = frames_[k]->getChildByTag(static_cast<int>(k) + 1);
        if (!other) continue;
        switch (shownCategory_) {
            case kCategoryHats:
                loadSelectedHat(other, static_cast<int>(k) + 1);
                break;
            case kCategoryClothes:
                loadSelectedClothes(other, static_cast<int>(k) + 1);
                break;
            default:
                loadSelectedParts(other, static_cast<int>(k) + 1);
                break;
        }
    }
}

void Player::setFrameImage(engine::Node* item, bool selected) {
    FyxSprite* frame = frameOf(item);
    if (!frame) return;
    const char* file = selected ? kFrameSelected : kFrameNormal;
    // The texture is loaded only when the picture really changes, as every tap on an item passes
    // through all frames.
    if (frame->getSpriteFileName() != file) frame->loadSpriteTexture(file, false);
}

void Player::loadSelectedHat(engine::Node* item, int tag) {
    if (model_) setFrameImage(item, tag == model_->getHatItemSelect());
}

void Player::loadSelectedClothes(engine::Node* item, int tag) {
    if (!model_) return;
    // One outfit fills several slots, so the item is lit as soon as one of the ten slots carries
    // its tag. With slots 0, 5, -1 and tag 5, the first sets the normal frame, the second lights
    // it, and the return keeps the third from undoing that.
    for (int i = 0; i < Model::kClothesSlotCount; ++i) {
        const int selected = model_->getClothesItemSelect(i);
        if (selected == 0 || selected == -1) {
            setFrameImage(item, false);
        } else if (selected == tag) {
            setFrameImage(item, true);
            return;
        }
    }
}

void Player::loadSelectedParts(engine::Node* item, int tag) {
    if (!model_) return;
    // The same walk over the eight accessory slots. Since accessories stack, different slots can
    // hold different tags and several items can be lit together.
    for (int i = 0; i < Model::kPartsSlotCount; ++i) {
        const int selected = model_->getPartsItemSelect(i);
        if (selected == 0 || selected == -1) {
            setFrameImage(item, false);
        } else if (selected == tag) {
            setFrameImage(item, true);
            return;
        }
    }
}

// =============================================================================================
// Pets
// =============================================================================================

void Player::onPlayerTouchAble(engine::Node* node, engine::Touch*) {
    // Stays false when a lock opens a dialog below, so that lifting the finger does not rebuild
    // the pet.
    petChosen_ = false;
    if (!node) return;
    if (checkStarLock(node)) {
        showCollect(node);
        return;
    }
    if (checkCoinLock(node)) {
        showBuy(node);
        return;
    }
    const int pet = node->getTag();
    for (int i = 1; i <= kPets; ++i) {
        const std::string key = FyxUtils::stringAddInt("animal", i, 3);
        setVisibleIf(sceneLayer_->getSubNodeByKey(key + "_choose"), i == pet);
        setVisibleIf(sceneLayer_->getSubNodeByKey(key + "_light"), i == pet);
    }
    node->removeChildByTag(kTagNewMark);
    // The hidden placeholder keeps the chosen pet's number in its tag.
    if (petAnchor_) petAnchor_->setTag(pet);
    if (model_) {
        // Stores the number at once, so the voice line below is the new pet's, while the old
        // skeleton stays on screen until onPlayerTouchEnded rebuilds it.
        model_->setModelNo(pet);
        FyxUtils::stopEffect(voiceId_);
        voiceId_ = model_->speak();
    } else {
        // Without a model nobody else would store the choice, and the pet built when the finger
        // lifts would be the old one.
        GameManager::sharedGameManager()->setSelectPetId(pet);
    }
    petChosen_ = true;
}

void Player::onPlayerTouchEnded(engine::Node*, FyxTouchEvent*) {
    if (!petChosen_) return;
    petChosen_ = false;
    // The old model is removed and the pointer cleared before addModel, so a failed build leaves
    // null and not a pointer to a pet that is gone. The new one reads the pet number stored in
    // onPlayerTouchAble.
    if (model_) model_->removeFromParent();
    model_ = nullptr;
    addModel();
}

// =============================================================================================
// Photo
// =============================================================================================

void Player::setControlsVisible(bool visible) {
    setVisibleIf(cameraButton_, visible);
    setVisibleIf(nextButton_, visible);
    setVisibleIf(sceneLayer_->getSubNodeByKey("frame"), visible);
    setVisibleIf(gold_, visible);
    setVisibleIf(starView_, visible);
}

void Player::takePhoto() {
    // The buttons, panel and counters are hidden before the picture is taken, so they do not
    // appear in it. The close button of the photo brings them back in onPhotoButtonClick.
    setControlsVisible(false);
    screenShot();
    onCloseFrame();
    FyxUtils::umengEvent1("useCamera", "dress");
}

void Player::screenShot() {
    FyxUtils::hideAds();
    FyxUtils::playEffect("camera");
    // The app's icon marks the photo in its corner, kAppIconSize points wide whatever the
    // picture's own size. Without the picture the photo is taken unmarked.
    engine::Sprite* icon = engine::Sprite::create(kAppIcon);
    if (icon) {
        const float width = icon->getContentSize().width;
        // Dividing by the picture's own width gives a fixed size: at a scale of 0.75 a 512-point
        // icon gets 0.75 * 96 / 512, about 0.14, and is drawn 72 points wide. A width of 0 uses
        // the plain height scale and avoids the division.
        icon->setScale(TO_SCALE_HEIGHT * (width > 0.f ? kAppIconSize / width : 1.f));
        icon->setAnchorPoint(Vec2(0.f, 0.f));
        icon->setPosition(visibleOrigin() + Vec2(kAppIconInset, kAppIconInset));
        addChild(icon, kAppIconZOrder);
    }
    if (snapshot_) snapshot_->snapShow(this, engine::Rect(), true, true);
    // The icon is in the tree only around the snapShow call, so it marks the photo and not the
    // room.
    if (icon) icon->removeFromParent();
}

bool Player::isDialogOpen() const {
    // A dialog that is still closing counts as open, so a back key pressed during its closing
    // animation does not also act as the next button.
    auto showing = [](YolModalDialog* d) { return d && (d->isShowing() || d->isClosing()); };
    return collectOpen_ || buyOpen_ || showing(goldNotEnoughDialog_.get()) || showing(nameDialog_.get());
}

void Player::onPhotoButtonClick(engine::Node* node) {
    if (!node) return;
    const int tag = node->getTag();
    // Handled before the sound below, because the back key is no photo button. When it stands in
    // for the next button it goes through onButtonClick and so meets the same guard and sound as a
    // tap.
    if (tag == kTagBackKey) {
        // The back key closes the photo, and otherwise does what the next button does.
        if (snapshot_ && snapshot_->isVisible())
            snapshot_->hide(true);
        else if (!isDialogOpen() && !leaving_ && nextButton_)
            onButtonClick(nextButton_, nullptr);
        return;
    }
    FyxUtils::playEffect("button");
    switch (tag) {
        case kTagPhotoClose:
            setControlsVisible(true);
            Common::showChartBoost(true, false);
            break;
        case kTagPhotoEmail: {
            const std::string path = FyxUtils::saveLastScreenShot(true, true);
            // The text starts with "|", so the parts between the bars are an empty recipient, the
            // subject, the body ending in the store page, and the path of the picture saved just
            // before.
            FyxUtils::callaction_void(2, std::string(kMailText) + build::kStorePage + "|" + path);
            break;
        }
        case kTagPhotoFacebook: {
            const std::string path = FyxUtils::saveLastScreenShot(true, true);
            FyxUtils::facebookUploadPhoto(path, "", build::kFacebookAppId);
            break;
        }
        case kTagPhotoAlbum:
            // Repeated taps within 3 s save the photo to the album once.
            if (FyxUtils::canClick("Player::album", kAlbumGuard))
                FyxUtils::saveLastScreenShotToSystemAlbum(kAlbumFolder, true, true);
            break;
        default:
            break;
    }
}

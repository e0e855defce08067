/*
 * Carries the player from the scene just left to the one named by the stored route, with the
 * curtain's picture on screen meanwhile. Building the layer only puts the picture up; the move
 * itself waits until the entering transition has finished. Unused textures are dropped first, then
 * the route is read from GameManager and the change is claimed through Navigation before anything
 * is built.
 */
#include "app/Middle.h"

#include "app/Common.h"
#include "app/Curtain.h"
#include "app/Navigation.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/textures/TextureCache.h"
#include "state/GameManager.h"

engine::Scene* Middle::scene() {
    Middle* layer = Middle::create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

Middle* Middle::create() {
    auto* layer = new Middle();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Succeeds even without a curtain, since a false answer would make create() delete the layer and
// leave no scene to move on from. curtain_ then stays null, which setLoadingLayerVisible() checks
// for.
bool Middle::init() {
    curtain_ = Curtain::create();
    if (!curtain_) {
        engine::log(engine::LogLevel::Warning, "FyxUtils", "%s: %s", "Middle::init", "no loading curtain");
        return true;
    }
    addChild(curtain_, Curtain::kZOrder);
    curtain_->cover();
    return true;
}

void Middle::setLoadingLayerVisible(int n) {
    if (curtain_) curtain_->setPictureVisible(n);
}

void Middle::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    engine::TextureCache::shared()->removeUnusedTextures();
    onGotoOtherScene();
}

void Middle::onGotoOtherScene() {
    // gone_ is set only after Navigation::begin() has agreed, so a refused claim does not use up
    // the one departure.
    if (gone_) return;
    GameManager* manager = GameManager::sharedGameManager();
    const int route = manager->getSceneRoute();
    switch (route) {
        case ROUTE_GAME_TO_GROUND:
        case ROUTE_PLAYER_TO_GROUND:
        case ROUTE_BADGES_TO_GROUND:
            if (!Navigation::begin("Middle::onGotoOtherScene")) return;
            gone_ = true;
            Common::playChartBoostOrVedio(true);
            if (!manager->showSceneById(SCENE_ID_GROUND, 0.f)) Navigation::cancel();
            return;
        case ROUTE_GROUND_TO_GAME:
            if (!Navigation::begin("Middle::onGotoOtherScene")) return;
            gone_ = true;
            if (!manager->hasSceneBuilder(manager->getNextGameType())) {
                // Not part of this build: back to the park rather than an endless loading picture.
                engine::log(engine::LogLevel::Info, "FyxUtils", "%s: %s %d", "Middle::onGotoOtherScene",
                            "destination not built, back to the park; id", manager->getNextGameType());
                // Rewritten before the park is built, so that code reading the route finds a
                // return to the park and not a departure into a game.
                manager->setSceneRoute(ROUTE_GAME_TO_GROUND);
                if (!manager->showSceneById(SCENE_ID_GROUND, 0.f)) Navigation::cancel();
                return;
            }
            Common::playChartBoostOrVedio(false);
            // Its outcome is read from the director: a queued change or a running transition means
            // the destination is on its way and the claim must stay.
            manager->gotoNextGameScene();
            // A builder that gave no scene leaves nothing queued: give the claim back.
            if (engine::Director::getInstance()->pendingSceneChanges() == 0 &&
                !engine::Director::getInstance()->isInTransition())
                Navigation::cancel();
            return;
        default:
            return;
    }
}

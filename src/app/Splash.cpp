/*
 * Shows a picture while the title scene is built behind it, then swaps the two. init() notes the
 * time and adds the picture; the end of the entering transition builds the next scene and waits
 * out what is left of the minimum time. The built scene is held in next_ until the director has
 * been given it.
 */
#include "app/Splash.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "fyx/utils/FyxUtils.h"
#include "state/GameManager.h"

engine::Scene* Splash::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (Splash* layer = Splash::create()) scene->addChild(layer);
    return scene;
}

Splash* Splash::create() {
    auto* layer = new Splash();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Splash::init() {
    // Taken before the picture is loaded, so that loading time counts towards the minimum.
    buildTime_ = FyxUtils::millisecond();
    engine::Director* director = engine::Director::getInstance();
    picture_ = engine::Sprite::create(kPicture);
    if (!picture_) {
        engine::log(engine::LogLevel::Warning, "FyxUtils", "%s: %s", "Splash::init", "no splash picture");
        return true;
    }
    // Cover the visible part of the canvas (the picture is cropped, never stretched).
    const engine::Size visible = director->getVisibleSize();
    const engine::Size size = picture_->getContentSize();
    // A zero size would divide by zero. The larger ratio covers both axes: 1024 × 576 visible over
    // a 2048 × 1536 picture gives 0.5 and 0.375, so 0.5 is used.
    if (size.width > 0.f && size.height > 0.f)
        picture_->setScale(std::max(visible.width / size.width, visible.height / size.height));
    const engine::Size win = director->getWinSize();
    picture_->setPosition(engine::Vec2(win.width / 2.f, win.height / 2.f));
    addChild(picture_);
    return true;
}

void Splash::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    if (next_) return;  // entered once already
    // The title scene, through the builder the app registered (Welcome::scene).
    next_ = GameManager::sharedGameManager()->buildScene(SCENE_ID_WELCOME);
    // Measured after the title scene is built, so a slow build shortens the wait: 1200 ms since
    // init() leaves 1800 ms, scheduled as 1.8 s, while 3500 ms leaves -500 and moves on at once.
    const int64_t remaining = kMinimumMs - (FyxUtils::millisecond() - buildTime_);
    if (remaining > 0)
        scheduleOnce(engine::Handler<void(float)>(this, &Splash::onGotoNextSceneTimer),
                     static_cast<float>(remaining) / 1000.f);
    else
        onGotoNextSceneTimer(0.f);
}

void Splash::onGotoNextSceneTimer(float) {
    if (!next_) return;
    FyxUtils::showScene(next_.get(), 0.f);
    FyxUtils::callaction_void(14, "");
    next_ = nullptr;  // the director holds the scene now
}

#include "FakeGame.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/nodes/Scene.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/scenefile/FyxLayerJson.h"

namespace {
engine::WeakRef<FakeGame>& last() {
    static engine::WeakRef<FakeGame> game;
    return game;
}
}  // namespace

FakeGame::Setup& FakeGame::next() {
    static Setup setup;
    return setup;
}

FakeGame* FakeGame::current() { return last().get(); }

FakeGame* FakeGame::create() {
    auto* game = new FakeGame();
    if (!game->init()) {
        delete game;
        return nullptr;
    }
    game->autorelease();
    return game;
}

bool FakeGame::init() {
    // Copied first, because getGameNo() and the lines below read setup_; later changes to next()
    // leave this game alone.
    setup_ = next();
    if (!PBase::init()) return false;
    if (!initSceneWithJson("game/json/fakeGame.json", setup_.hasTimer, setup_.seconds, setup_.fullBarScore))
        return false;
    setStartFaction(setup_.star1, setup_.star2, setup_.star3);
    if (FyxSprite* t = getSceneJson()->getSubSpriteByKey("target")) {
        t->setOnClick(this, &FakeGame::onTargetClick);
        t->setSwallowsTouches(true);
        target = t;
    }
    mover = getSceneJson()->getSubNodeByKey("mover");
    // Reached only on success, so a failed init leaves current() as it was.
    last() = this;
    return true;
}

void FakeGame::onStartPlayGame() {
    events.push_back("start");
    if (mover) mover->runAction(engine::RepeatForever::create(engine::MoveBy::create(1.f, engine::Vec2(60.f, 0.f))));
}

void FakeGame::onPlayGameOver() {
    events.push_back("over");
    onSetGameScoreAndGold(getFractionNum(), coinBaseForScore(getFractionNum()));
}

int FakeGame::count(const std::string& event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}

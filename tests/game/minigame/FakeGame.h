#pragma once
/// @file FakeGame.h
/// A stand-in attraction for the mini-game base's tests: it builds the base on a small scene file
/// of its own, reports points the way a game does (a success adds to the combo and scores through
/// the combo rule, a failure clears the combo), hands its score to the results at the end, and
/// writes down every hook the base calls. Its game number, clock and star scores come from
/// FakeGame::next(), set by a test before the scene is built.

#include <string>
#include <vector>

#include "engine/base/WeakRef.h"
#include "engine/math/Vec2.h"
#include "minigame/PBase.h"

namespace engine {
class Node;
class Scene;
class Touch;
}  // namespace engine

class FakeGame : public PBase {
public:
    /// How the next FakeGame is built.
    struct Setup {
        int gameNo = 1;
        bool hasTimer = true;
        float seconds = 60.f;
        int fullBarScore = 30000;
        int star1 = 10000, star2 = 20000, star3 = 30000;
    };
    static Setup& next();
    /// The FakeGame built last (null once it is gone).
    static FakeGame* current();

    static FakeGame* create();
    static engine::Scene* scene() { return sceneOf<FakeGame>(); }
    bool init() override;

    int getGameNo() override { return setup_.gameNo; }
    void onStartPlayGame() override;
    void onPlayGameOver() override;
    void onPauseSceneInGame() override { events.push_back("pause"); }
    void onResumeSceneInGame() override { events.push_back("resume"); }
    void onClickGameToolButton() override { events.push_back("tool"); }

    /// A success of the game: the combo goes up and the points go through the combo rule.
    void success(int points, engine::Vec2 at = engine::Vec2()) {
        ++comboCount;
        addFractonLableWithBonus(points, at);
    }
    /// A failure: the combo ends.
    void failure() { comboCount = 0; }

    int combo() const { return comboCount; }
    bool isDoubleScore() const { return doubleScore; }
    bool isPaused() const { return paused; }
    bool isGameOver() const { return gameOver; }
    bool isBonusTimeOffered() const { return bonusTimeOffered; }
    int starMark(int i) const { return i == 1 ? starScore1 : i == 2 ? starScore2 : starScore3; }
    /// How often the hook of that name was called.
    int count(const std::string& event) const;

    /// The scene file's "target", wired to count clicks, and "mover", which moves during play.
    engine::Node* target = nullptr;
    engine::Node* mover = nullptr;
    int targetClicks = 0;
    std::vector<std::string> events;

private:
    void onTargetClick(engine::Node*, engine::Touch*) { ++targetClicks; }
    Setup setup_;
};

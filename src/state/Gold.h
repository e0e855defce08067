#pragma once
/// @file Gold.h
/// The coin counter every scene shows (park, mini-games, claw machine, lucky wheel, dress-up
/// room): a framed coin picture with the player's coin total, and the coin reward animation.
///
///     Gold* gold = Gold::creatWithFile("game/json/coin2.json");
///     addChild(gold, 30000);
///     gold->setGoldLayerPosition(topRight, engine::Vec2(1, 1));
///     engine::Vec2 won = gold->getSceneJson()->convertToNodeSpace(coinWorldPosition);
///     gold->playAddGoldAni(50, won);
///
/// The total is the settings key "gold", kept by GameManager. The counter's label follows every
/// "goldChanged" notification while the widget is in the running scene.
///
/// Rewards are credited to the store in full the moment they are granted (playAddGoldAni), so
/// no coin can be lost to an overlapping reward, to leaving the scene or to the app being
/// killed. The animation only moves the label: after the first flying coin lands the label counts
/// up from the old total to the new one in seven steps of 0.1 s (six steps of n / 7, the last the
/// rest). Rewards that overlap each count up their own amount; what the label shows is always
/// the stored total less what is still being counted.
///
/// Z-order 30000 and touch priority -100 are the counter's place among the scenes' layers: its
/// frame "all" swallows the taps on it so that they never reach the map or game behind it.
///
/// Ownership: the factory answers an autoreleased node; the scene that adds it owns it. The
/// widget holds its scene-file layer as a child and non-owning pointers into it. Game thread only.

#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "fyx/nodes/FyxLayer.h"

namespace engine {
class LabelTTF;
class Node;
class Object;
}  // namespace engine

class FyxLayerJson;

class Gold : public FyxLayer {
public:
    /// The z-order scenes give the counter, and the touch priority of its frame.
    static constexpr int kZOrder = 30000;
    static constexpr int kTouchPriority = -100;
    /// The coin picture of the flying coins.
    static constexpr const char* kCoinPicture = "game/common/gold.png";
    /// The font and size of the rising "+n" text. A family name the engine's font registry maps
    /// to a shipped font, not a file of its own.
    static constexpr const char* kRewardFont = "Arial Rounded MT Bold.ttf";  // check-assets: ignore
    static constexpr float kRewardFontSize = 35.f;
    /// Steps of the label's count-up and the seconds between them.
    static constexpr int kCountUpSteps = 7;
    static constexpr float kCountUpInterval = 0.1f;

    /// Builds the counter from a scene file ("game/json/coin.json" in the park,
    /// "game/json/coin2.json" elsewhere) that has the label "num", the layer "all" and, inside
    /// it, the node "coinPoint". Autoreleased; null when the file cannot be built.
    static Gold* creatWithFile(const std::string& file);

    Gold();
    ~Gold() override;
    /// Builds the widget (called by creatWithFile). Answers false when the file does not build.
    virtual bool initWithFile(const std::string& file);

    // --- Coins (the store, through GameManager) -------------------------------------------------

    /// The stored coin total ("gold", 0 when never written).
    static int getTotalGold();
    /// Adds n coins to the store, flushes and posts "goldChanged". The flag is not used (kept for
    /// callers written against the two-argument form).
    static void addGold(int n, bool unused = false);
    /// Takes n coins from the store (0 when n is more than the total), flushes, posts
    /// "goldChanged".
    static void subGold(int n);

    // --- Label ---------------------------------------------------------------------------------

    /// Sets "num" to the stored total, less the coins still being counted up, in decimal.
    void refreshLabel();
    /// The coins granted by rewards that the label has not counted up yet.
    int getPendingLabelGold() const;

    // --- Reward --------------------------------------------------------------------------------

    /// The reward animation for n coins won at point (a position in the scene-file layer's space,
    /// see getSceneJson): credits the n coins to the store at once, raises a "+n" text over the
    /// label, flies four coins from point into the counter and, when the first lands, counts the
    /// label up in seven steps. n <= 0 does nothing.
    void playAddGoldAni(int n, engine::Vec2 point);

    // --- Layout --------------------------------------------------------------------------------

    /// The widget's scene-file layer (owned by the widget). Convert world positions into its
    /// space before passing them to playAddGoldAni.
    FyxLayerJson* getSceneJson() const { return sceneJson_; }
    /// Anchors the frame "all" at anchor and puts that anchor at point (a world position).
    void setGoldLayerPosition(engine::Vec2 point, engine::Vec2 anchor);
    /// The frame "all" (null when the file lacks it).
    FyxLayer* getGoldLayer() const { return all_; }
    /// The label "num" (null when the file lacks it).
    engine::LabelTTF* getNumLabel() const { return num_; }
    /// Where flying coins land, in the scene-file layer's space: the bottom-left corner of "all"
    /// plus the position of "coinPoint".
    engine::Vec2 getCoinLandingPoint() const;

    // --- Node ----------------------------------------------------------------------------------

    /// Refreshes the label and starts following "goldChanged".
    void onEnter() override;
    /// Stops following "goldChanged". Coins still being counted are already in the store; the
    /// label's count-up simply ends.
    void onExit() override;
    /// Steps the label's count-ups.
    void update(float dt) override;

private:
    /// One reward whose label count-up has started or is waiting for its first coin to land.
    struct CountUp {
        int id;               ///< matches the landing call-back to its reward
        int amount;           ///< the reward's coins
        int step;             ///< steps done (0..7)
        bool started;         ///< the first coin has landed
        float untilNextStep;  ///< seconds until the next step
    };

    void onGoldChanged(engine::Object* object);
    /// The first coin of reward id landed: its count-up starts.
    void onFirstCoinLanded(int id);
    void raiseRewardText(int n);
    void flyCoins(engine::Vec2 from, int id);

    FyxLayerJson* sceneJson_ = nullptr;  // child
    FyxLayer* all_ = nullptr;            // inside sceneJson_
    engine::Node* coinPoint_ = nullptr;  // inside all_
    engine::LabelTTF* num_ = nullptr;    // inside sceneJson_
    std::vector<CountUp> countUps_;
    int nextCountUpId_ = 1;
};

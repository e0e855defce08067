// The power-up of games 1 to 8: buying in the start dialog, the button and its three uses, the
// pulse, the effect, and the free offer.

#include "MiniGameFixture.h"
#include "engine/actions/Action.h"
#include "fyx/nodes/FyxSprite.h"

namespace minigametest {
namespace {

// These tests drive a fake mini game through its dialogs and tool button with real taps and
// stepped time, then check coins, stock, use count, button picture, sounds and analytics. A test
// that needs a given stock, gold sum or game number sets it before it builds the game. The stock
// helpers reach only game 1's power-up, so the tests for games 2, 3 and 4 make no claim about a
// stock they set. Time moves only when a test advances the stage, which lets it look just before
// and just after a deadline.
class ToolsTest : public MiniGameTest {
protected:
    static void setStock(int n) { gm()->setGameToolNum(GameManager::toolKey(1), n); }
    static int stock() { return gm()->getGameToolNumByGameNo(1); }
    // The game must already be entered. The cast gives null if the dialog's content is of another
    // type, so the callers count on a scene file layer.
    static FyxLayerJson* startDialog() { return dynamic_cast<FyxLayerJson*>(game()->getToolPopDialog()->getContent()); }
    void tapTool() { tap(game()->getToolButton()); }
};

TEST_F(ToolsTest, BuyingInTheStartDialogCostsOneHundredCoins) {
    // Each row holds the state before one tap on "buy" and the state expected after it. In the
    // last row 500 - 100 leaves 400 coins and 98 + 1 reaches 99 in stock.
    struct Case {
        int gold, stockBefore;
        int goldAfter, stockAfter;
        bool coinsDialog, buyEnabled;
    };
    const Case cases[] = {
        {99, 0, 99, 0, true, true},      // too few: the coins dialog, nothing changes
        {100, 0, 0, 1, false, true},     // exactly enough
        {500, 98, 400, 99, false, false},  // the 99th disables buying
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        setGold(c.gold);
        setStock(c.stockBefore);
        FakeGame* g = enter();
        toStartDialog();
        tapKey(g->getToolPopDialog(), "buy");
        EXPECT_EQ(gm()->getGoldSum(), c.goldAfter);
        EXPECT_EQ(stock(), c.stockAfter);
        EXPECT_EQ(g->getGoldPopDialog() != nullptr, c.coinsDialog);
        // The amount label, the button picture and the analytics are checked only where the
        // purchase went through.
        if (!c.coinsDialog) {
            EXPECT_EQ(FyxBase::convertToFyxBase(startDialog()->getSubNodeByKey("buy"))->isEnabled(), c.buyEnabled);
            EXPECT_EQ(labelText(startDialog(), "amount"), std::to_string(c.stockAfter));
            // In the row that starts with no stock the button has the blank picture until the
            // purchase, so this also shows that buying changes it at once.
            EXPECT_EQ(g->getToolButton()->getSpriteFileName(), "game/common/popup/tool001.png");
            EXPECT_TRUE(sentAnalytics("buyProps,ToolClownfishTracking"));
        } else {
            // The start dialog is hidden while the coins dialog is up, but it is kept: "yes"
            // brings the same dialog back.
            EXPECT_FALSE(g->getToolPopDialog()->isShowing());
            stage.advance(0.7);
            tapKey(g->getGoldPopDialog(), "yes");  // back to the start dialog
            EXPECT_TRUE(g->getToolPopDialog()->isShowing());
        }
        // The rows share one fake host, so what it recorded is dropped here before the next
        // purchase.
        host.clear();
    }
}

TEST_F(ToolsTest, AFullStockKeepsBuyingDisabledWhenTheStartDialogOpens) {
    // With 1000 coins at hand, a lack of money cannot be the reason why nothing is bought.
    setGold(1000);
    setStock(99);
    FakeGame* g = enter();
    toStartDialog();
    EXPECT_TRUE(g->getToolPopDialog()->isShowing());
    EXPECT_FALSE(FyxBase::convertToFyxBase(startDialog()->getSubNodeByKey("buy"))->isEnabled());
    tapKey(g->getToolPopDialog(), "buy");
    EXPECT_EQ(gm()->getGoldSum(), 1000);
    EXPECT_EQ(stock(), 99);
}

TEST_F(ToolsTest, TheStartDialogNamesTheGamesPowerUp) {
    // The number has to be set before enter(), which builds the game from it.
    FakeGame::next().gameNo = 4;
    FakeGame* g = enter();
    EXPECT_EQ(startDialog()->getSubSpriteByKey("tool")->getSpriteFileName(), "game/common/popup/tool004.png");
    // The dialog's file holds a description node per power-up, and the one for this game's number
    // is switched on.
    EXPECT_TRUE(startDialog()->getSubNodeByKey("description4")->isVisible());
    EXPECT_FALSE(startDialog()->getSubNodeByKey("description1")->isVisible());
    EXPECT_EQ(g->getToolButton()->getSpriteFileName(), "game/common/popup/tool009.png");  // none in stock
}

TEST_F(ToolsTest, ThreeUsesPerGameThenTheButtonStaysDisabled) {
    // Five is more than the three uses allowed, so it is the limit per game that stops the fourth
    // tap, with 5 - 3 = 2 still in stock.
    setStock(5);
    FakeGame* g = toPlaying();
    EXPECT_EQ(labelText(g->getToolJson(), "number"), "5");
    for (int use = 1; use <= 3; ++use) {
        SCOPED_TRACE(use);
        g->setToolEnable();  // what a game does when its tool's effect is over
        tapTool();
        EXPECT_EQ(g->count("tool"), use);
        EXPECT_EQ(stock(), 5 - use);
        // Every use locks the button and shows the shade over it; without setToolEnable() the next
        // pass could not tap.
        EXPECT_FALSE(g->getToolButton()->isEnabled());
        EXPECT_TRUE(g->getToolJson()->getSubNodeByKey("disable")->isVisible());
    }
    EXPECT_EQ(labelText(g->getToolJson(), "number"), "2");
    EXPECT_FALSE(setting("firstTool1", true));
    EXPECT_TRUE(sentAnalytics("useProps,ToolClownfishTracking"));
    g->setToolEnable();  // refused from now on
    EXPECT_FALSE(g->getToolButton()->isEnabled());
    tapTool();
    EXPECT_EQ(g->count("tool"), 3);
    EXPECT_EQ(stock(), 2);

    // The first game is left behind before a second one is built. The count of uses starts afresh
    // with the new game, while the stock of 2 carries over and feeds the next tap.
    Navigation::reset();
    FakeGame* next = toPlaying();  // a new game allows three again
    tapTool();
    EXPECT_EQ(next->count("tool"), 1);
}

TEST_F(ToolsTest, AnEmptyStockShowsTheBlankPowerUpAndTapsDoNothing) {
    setStock(0);
    FakeGame* g = toPlaying();
    EXPECT_EQ(g->getToolButton()->getSpriteFileName(), "game/common/popup/tool009.png");
    EXPECT_EQ(labelText(g->getToolJson(), "number"), "0");
    // The button stays enabled at zero stock, so the refusal has to come from the handling of the
    // tap and not from a disabled button.
    EXPECT_TRUE(g->getToolButton()->isEnabled());
    tapTool();
    EXPECT_EQ(g->count("tool"), 0);
    EXPECT_EQ(played("usetooleffect"), 0);
}

TEST_F(ToolsTest, ThePowerUpTakesNoTapBeforePlayBegins) {
    setStock(3);
    FakeGame* g = enter();
    toStartDialog();
    tapKey(g->getToolPopDialog(), "play");
    // One second leaves the game inside the countdown, where the button must not spend anything
    // although three are in stock.
    stage.advance(1.0);  // the countdown
    tapTool();
    EXPECT_EQ(g->count("tool"), 0);
    EXPECT_EQ(stock(), 3);
}

TEST_F(ToolsTest, TheButtonPulsesUntilThePowerUpOfThatGameIsFirstUsed) {
    setStock(2);
    FakeGame* g = toPlaying();
    g->playToolPromptAni();
    EXPECT_NE(g->getToolButton()->getActionByTag(PBase::kToolPulseTag), nullptr);
    // The tap comes while the pulse is under way, when the button's scale may be off its resting
    // value.
    stage.advance(0.3);
    tapTool();
    EXPECT_EQ(g->getToolButton()->getActionByTag(PBase::kToolPulseTag), nullptr);
    stage.advance(0.2);
    // Stopping the pulse is not enough: the button must also be back at its saved scale within 0.2
    // s, or it would stay at the size the tap caught it in.
    EXPECT_FLOAT_EQ(g->getToolButton()->getScale(), g->getToolButton()->getSavedScale());
    // The button is made usable again first, so that the missing pulse below comes from the
    // earlier use and not from a locked button.
    g->setToolEnable();
    g->playToolPromptAni();
    EXPECT_EQ(g->getToolButton()->getActionByTag(PBase::kToolPulseTag), nullptr);

    Navigation::reset();
    FakeGame::next().gameNo = 2;  // a game whose power-up was never used still pulses
    FakeGame* other = toPlaying();
    other->playToolPromptAni();
    EXPECT_NE(other->getToolButton()->getActionByTag(PBase::kToolPulseTag), nullptr);
}

TEST_F(ToolsTest, ThePowerUpEffectRegistersItsSoundInEveryGame) {
    FakeGame::next().gameNo = 3;
    FakeGame* g = toPlaying();
    // An index of -1 means the key is not registered. If it were registered already, the checks
    // below would prove nothing.
    ASSERT_EQ(FyxUtils::getEffectIndexByKey("sfx_game01_5"), -1);  // only game 1 registers it
    g->onPlayToolClickEffect(engine::Vec2());
    EXPECT_GE(FyxUtils::getEffectIndexByKey("sfx_game01_5"), 0);
    EXPECT_EQ(played("sfx_game01_5"), 1);
}

TEST_F(ToolsTest, TheFreeOfferGivesOneUseWithinItsWindow) {
    // With nothing in stock, the use counted below can only come from the offer.
    setStock(0);
    FakeGame* g = toPlaying();
    g->playGetFreeUseTool();
    FyxLayerJson* offer = g->getFreeToolJson();
    ASSERT_NE(offer, nullptr);
    FyxSprite* items = offer->getSubSpriteByKey("items");
    EXPECT_EQ(items->getSpriteFileName(), "game/common/popup/tool001.png");
    // The flight takes 1.0 s: after 0.9 s the item still refuses taps, after 1.1 s it takes them.
    stage.advance(0.9);
    EXPECT_FALSE(items->isEnabled());  // still flying to the centre
    stage.advance(0.2);
    EXPECT_TRUE(items->isEnabled());
    tap(items);
    EXPECT_EQ(g->count("tool"), 1);
    // The free use runs the tool's effect, but counts neither against the three uses per game nor
    // against the stock.
    EXPECT_EQ(g->getToolUses(), 0);
    EXPECT_EQ(stock(), 0);
    EXPECT_EQ(g->getFreeToolJson(), nullptr);
    g->playGetFreeUseTool();  // once per game
    EXPECT_EQ(g->getFreeToolJson(), nullptr);
}

TEST_F(ToolsTest, AnUntakenFreeOfferEndsOneAndAHalfSecondsAfterItArrives) {
    FakeGame* g = toPlaying();
    g->playGetFreeUseTool();
    FyxSprite* items = g->getFreeToolJson()->getSubSpriteByKey("items");
    // The offer arrives after 1.0 s and ends at 2.5 s. The checks stand on both sides of that, at
    // 2.4 s and 2.6 s.
    stage.advance(1.0 + 1.4);
    EXPECT_NE(g->getFreeToolJson(), nullptr);
    EXPECT_TRUE(items->isEnabled());
    stage.advance(0.2);
    EXPECT_EQ(g->getFreeToolJson(), nullptr);
    EXPECT_FALSE(items->isEnabled());
    // Some more time passes to show that an offer that ran out does not trigger the tool later on.
    stage.advance(0.5);
    EXPECT_EQ(g->count("tool"), 0);
}

}  // namespace
}  // namespace minigametest

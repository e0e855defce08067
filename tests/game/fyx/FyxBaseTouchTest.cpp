// Touch behaviour of framework nodes, driven through the Stage's input on real nodes in a
// running scene: clicks, double clicks, drags, priorities, exclusive touch, cancels, gestures.

#include <cmath>

#include "FyxNodeFixture.h"
#include "engine/actions/Actions.h"

using engine::Vec2;

namespace fyxnodetest {
namespace {

// Drives touches into a running scene and compares what the handlers recorded with what the node
// did. A typical test wires the fixture's Recorder, rec, to the sprite in the middle of the scene,
// runs a frame, sends touches and then reads the event list or the node's state. Touches go down,
// move and up by hand where exact times or points matter, and through tap, drag, pinch or twist
// where they don't. Time moves on the stage's clock, so gaps between clicks are chosen by the
// test. The two-finger tests reuse the same sprite through a derived fixture.
class FyxBaseTouch : public FyxNodeTest {
protected:
    void SetUp() override {
        FyxNodeTest::SetUp();
        box = addSprite(Vec2(512, 384));  // covers (462..562, 334..434)
    }
    // Plain pointer to a node that the scene keeps alive. A test that takes box out of the tree
    // and reads it later must hold a Ref first.
    FyxSprite* box = nullptr;
};

TEST_F(FyxBaseTouch, TapRaisesTouchAbleClickAndTouchEndedInOrder) {
    box->setOnTouchAble(rec.get(), &Recorder::onTouchAble);
    box->setOnClick(rec.get(), &Recorder::onClick);
    box->setOnTouchEnded(rec.get(), &Recorder::onTouchEnded);
    stage.frame();
    stage.tap(Vec2(512, 384));
    // The whole list is compared, so an extra event would fail too. The click comes before
    // touchEnded, which closes the touch.
    EXPECT_EQ(rec->events, (std::vector<std::string>{"touchAble", "click", "touchEnded"}));
    EXPECT_EQ(rec->lastNode, box);
    rec->events.clear();
    // The picture ends at x = 562, so this tap is 38 points beside it.
    stage.tap(Vec2(600, 384));  // outside the picture
    EXPECT_TRUE(rec->events.empty());
}

TEST_F(FyxBaseTouch, SecondClickWithin250msIsADoubleClickAt251msItIsNot) {
    struct Case {
        double gap;
        bool withDblHandler;
        std::vector<std::string> expected;
    };
    // The limit of 250 ms is inclusive. A double click takes the place of the second click, it
    // isn't added to it; without a double-click handler the second tap stays an ordinary click,
    // however soon it comes.
    const Case cases[] = {
        {0.250, true, {"click", "dblClick"}},
        {0.251, true, {"click", "click"}},
        {0.100, false, {"click", "click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        engine::Ref<Recorder> r = engine::makeRef<Recorder>();
        // Each case gets a new node and recorder, so no click time or event carries over from the
        // case before.
        FyxSprite* s = addSprite(Vec2(200, 200));
        s->setOnClick(r.get(), &Recorder::onClick);
        if (c.withDblHandler) s->setOnDblClick(r.get(), &Recorder::onDblClick);
        stage.frame();
        stage.touchDown(Vec2(200, 200));
        stage.touchUp(Vec2(200, 200));
        stage.clock().advance(c.gap);  // the click time is taken when the finger lifts
        stage.touchDown(Vec2(200, 200));
        stage.touchUp(Vec2(200, 200));
        EXPECT_EQ(r->events, c.expected);
        // The next case puts its sprite at the same point; the old one must not hear those touches
        // as well.
        s->removeFromParent();
        stage.frame();
    }
}

TEST_F(FyxBaseTouch, TheFirstClickRightAfterStartIsNotADoubleClick) {
    // The monotonic clock starts near 0; no earlier click exists to pair with.
    box->setOnClick(rec.get(), &Recorder::onClick);
    box->setOnDblClick(rec.get(), &Recorder::onDblClick);
    // No frame is run first, so the clock is still close to its start. If "no click yet" were kept
    // as time 0, this tap would lie within 250 ms of it and count as the second of a pair.
    stage.touchDown(Vec2(512, 384));
    stage.touchUp(Vec2(512, 384));
    EXPECT_EQ(rec->events, std::vector<std::string>{"click"});
}

TEST_F(FyxBaseTouch, DoubleClickFollowsTheMonotonicClockNotTheWallClock) {
    box->setOnClick(rec.get(), &Recorder::onClick);
    box->setOnDblClick(rec.get(), &Recorder::onDblClick);
    stage.frame();
    stage.touchDown(Vec2(512, 384));
    stage.touchUp(Vec2(512, 384));
    // The device clock jumps an hour ahead between the two taps (a time-zone change).
    stage.clock().setWallMillis(stage.clock().wallMillis() + 3600 * 1000);
    // The wall clock now shows a gap of 3600.2 s, the monotonic clock one of 200 ms. Only the
    // second is within the 250 ms limit.
    stage.clock().advance(0.2);
    stage.touchDown(Vec2(512, 384));
    stage.touchUp(Vec2(512, 384));
    EXPECT_EQ(rec->events, (std::vector<std::string>{"click", "dblClick"}));
}

TEST_F(FyxBaseTouch, TouchDurationIsMonotonicAndAtLeastOneMillisecond) {
    box->setOnTouchEnded(rec.get(), &Recorder::onTouchEnded);
    box->setClickAble(true);
    stage.frame();
    stage.touchDown(Vec2(512, 384));
    stage.touchUp(Vec2(512, 384));  // no time passed at all
    ASSERT_EQ(rec->ends.size(), 1u);
    // A measured duration of 0 is raised to 1, so a handler never gets 0 for a touch that ended at
    // once.
    EXPECT_EQ(rec->ends[0].elapsedMs, 1);

    stage.touchDown(Vec2(512, 384));
    // The wall clock goes back a minute while the finger is down. Measured by it, the touch would
    // last -59700 ms instead of 300.
    stage.clock().setWallMillis(stage.clock().wallMillis() - 60000);
    stage.clock().advance(0.3);
    stage.touchUp(Vec2(512, 384));
    ASSERT_EQ(rec->ends.size(), 2u);
    EXPECT_EQ(rec->ends[1].elapsedMs, 300);
}

TEST_F(FyxBaseTouch, AClickSurvivesLessThan15PointsOfWanderingEvenAfterGoingFarAndComingBack) {
    struct Case {
        std::vector<Vec2> moves;
        bool clicks;
    };
    // The distance is taken from the point where the finger went down, and 15 is already too far.
    // The last case ends 8 points right and 6 points up, so what counts is where the finger lifts
    // and not the farthest point it reached.
    const Case cases[] = {
        {{{526, 384}}, true},                 // 14 points
        {{{527, 384}}, false},                // 15 points on x
        {{{512, 369}}, false},                // 15 points on y
        {{{552, 384}, {520, 390}}, true},     // out 40 and back within 15
    };
    box->setOnClick(rec.get(), &Recorder::onClick);
    stage.frame();
    for (const Case& c : cases) {
        rec->events.clear();
        stage.touchDown(Vec2(512, 384));
        for (Vec2 p : c.moves) stage.touchMove(p);
        // The finger lifts at the last point of the case, so the lift itself adds no further
        // movement.
        stage.touchUp(c.moves.back());
        EXPECT_EQ(rec->count("click"), c.clicks ? 1 : 0) << c.moves.back().x << "," << c.moves.back().y;
        stage.clock().advance(1.0);
    }
}

TEST_F(FyxBaseTouch, ACancelledTouchNeverClicks) {
    box->setOnClick(rec.get(), &Recorder::onClick);
    box->setOnDblClick(rec.get(), &Recorder::onDblClick);
    box->setOnTouchCancelled(rec.get(), &Recorder::onTouchCancelled);
    box->setOnTouchEnded(rec.get(), &Recorder::onTouchEnded);
    stage.frame();
    // This tap leaves a click time behind, which gives the cancelled touch something it could
    // wrongly pair with.
    stage.tap(Vec2(512, 384));
    rec->events.clear();
    // A second tap soon after would be a double click; a system cancel must give neither.
    stage.touchDown(Vec2(512, 384));
    stage.touchCancel();
    // A cancel still closes the touch: touchCancelled comes first, then touchEnded, so clean-up
    // placed in the ended handler also runs for cancelled touches.
    EXPECT_EQ(rec->events, (std::vector<std::string>{"touchCancelled", "touchEnded"}));
    EXPECT_FALSE(box->isTouching());
    // The value -1 means that no finger holds the global moving id. If a cancel left it set,
    // exclusive nodes would go on refusing other fingers.
    EXPECT_EQ(FyxBase::getGlobalMovingTouchId(), -1);
    // The node takes the next touch normally.
    stage.clock().advance(1.0);
    // After 1 s the earlier tap is too old to pair with, so this one is counted as "click" and not
    // as "dblClick".
    stage.tap(Vec2(512, 384));
    EXPECT_EQ(rec->count("click"), 1);
}

TEST_F(FyxBaseTouch, PressEffectTintsWhilePressedAndLetsGoOutsideTheClickArea) {
    box->setClickAble(true);
    box->setOpacity2(255);
    stage.frame();
    // Pressing changes colour and opacity together, and lifting has to bring back both.
    stage.touchDown(Vec2(512, 384));
    EXPECT_EQ(box->getColor(), (engine::Color3B{166, 166, 166}));
    EXPECT_EQ(box->getOpacity(), 200);
    stage.touchUp(Vec2(512, 384));
    EXPECT_EQ(box->getColor(), engine::Color3B::white());
    EXPECT_EQ(box->getOpacity(), 255);

    // A button (click-able, not move-able) drops the press look once the finger leaves.
    stage.touchDown(Vec2(512, 384));
    // The finger is still over the picture, which reaches to x = 562, but 28 points from where it
    // went down. The press look therefore follows the 15 point click area and not the outline of
    // the node.
    stage.touchMove(Vec2(540, 384));
    EXPECT_EQ(box->getColor(), engine::Color3B::white());
    stage.touchUp(Vec2(540, 384));

    // With the effect switched off a press leaves the colour white, although the node is still
    // click-able.
    box->noClickMoveEffect();
    stage.touchDown(Vec2(512, 384));
    EXPECT_EQ(box->getColor(), engine::Color3B::white());
    stage.touchUp(Vec2(512, 384));
    box->defaultClickMoveEffect();
    stage.touchDown(Vec2(512, 384));
    // The effect set by defaultClickMoveEffect dims to 180, whereas the node dimmed to 200 before
    // either call. The two states are not the same.
    EXPECT_EQ(box->getOpacity(), 180);
    stage.touchUp(Vec2(512, 384));
}

TEST_F(FyxBaseTouch, SelectedFrameShowsFourMirroredCornerMarksWhilePressed) {
    box->setClickAble(true);
    box->setSelectedFrameEnabled(true);
    stage.frame();
    stage.touchDown(Vec2(512, 384));
    std::vector<engine::Sprite*> marks;
    // The marks are told from other children by class and picture name. They are collected in
    // child order, and the comparison below relies on that order.
    for (engine::Node* c : box->getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(c); s && s->getFileName() == "base/frameleft.png") marks.push_back(s);
    // The loop below indexes up to marks[3], so a wrong count has to end the test here.
    ASSERT_EQ(marks.size(), 4u);
    // Both tables go clockwise from the top left corner, where the picture is used as it is. The
    // top right mark is mirrored on x, the bottom right on both axes and the bottom left on y.
    const bool flips[4][2] = {{false, false}, {true, false}, {true, true}, {false, true}};
    const Vec2 corners[4] = {{0, 100}, {100, 100}, {100, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(marks[i]->isVisible());
        EXPECT_EQ(marks[i]->isFlipX(), flips[i][0]) << i;
        EXPECT_EQ(marks[i]->isFlipY(), flips[i][1]) << i;
        EXPECT_EQ(marks[i]->getPosition(), corners[i]) << i;
    }
    stage.touchUp(Vec2(512, 384));
    // The marks are hidden on release but stay children of box, so the pointers collected above
    // are still good.
    for (auto* m : marks) EXPECT_FALSE(m->isVisible());
}

TEST_F(FyxBaseTouch, DragFollowsTheFingerAndReportsOffsetsStepsAndTurns) {
    // Setting the move handlers is enough to make the node follow the finger; the test never calls
    // setMoveAble.
    box->setOnMoving(rec.get(), &Recorder::onMoving);
    box->setOnMoveEnded(rec.get(), &Recorder::onMoveEnded);
    stage.frame();
    // The finger takes hold 12 points left of the centre. The node must keep that distance and not
    // jump to the finger.
    stage.touchDown(Vec2(500, 384));
    for (float x : {530.f, 560.f, 530.f, 500.f}) stage.touchMove(Vec2(x, 390));
    stage.touchUp(Vec2(500, 390));
    ASSERT_EQ(rec->moves.size(), 4u);
    // The finger ends where it started on x and 6 points higher, so 512 + 0 and 384 + 6.
    EXPECT_EQ(box->getPosition(), Vec2(512, 390));  // start position + total offset
    // At the second move the finger is at 560: 60 points from its start at 500, which puts the
    // node at 512 + 60 = 572.
    const FyxTouchEvent& second = rec->moves[1];
    EXPECT_FLOAT_EQ(second.x, 572.f);
    EXPECT_FLOAT_EQ(second.offsetX, 60.f);
    EXPECT_FLOAT_EQ(second.worldOffsetY, 6.f);
    // Four measures of the same path differ at the last move. The offset is back to 0, the maximum
    // still holds the 60 reached at x = 560, and the step is 500 - 530 = -30.
    const FyxTouchEvent& last = rec->moves[3];
    EXPECT_FLOAT_EQ(last.worldOffsetX, 0.f);
    EXPECT_FLOAT_EQ(last.maxWorldOffsetX, 60.f);
    EXPECT_FLOAT_EQ(last.stepX, -30.f);
    // The finger turned back at 560: the offset since the turn.
    EXPECT_FLOAT_EQ(last.turnOffsetX, -60.f);
    EXPECT_EQ(rec->count("moveEnded"), 1);
}

TEST_F(FyxBaseTouch, RelativeMoveDragsFromWhereTheNodeIsNow) {
    box->setMoveAble(true);
    box->setRelativeMove(true);
    stage.frame();
    stage.touchDown(Vec2(512, 384));
    stage.touchMove(Vec2(522, 384));
    box->setPosition(Vec2(100, 100));  // moved by the game mid-drag
    // A relative drag adds only the last step of 10 to the present position: 100 + 10 = 110.
    // Counted from the start of the drag, the node would jump back to 512 + 20 = 532.
    stage.touchMove(Vec2(532, 384));
    EXPECT_EQ(box->getPosition(), Vec2(110, 100));
    stage.touchUp(Vec2(532, 384));
}

TEST_F(FyxBaseTouch, WillMoveToCanRewriteOrRefuseEveryStep) {
    box->setOnMoving(rec.get(), &Recorder::onMoving);
    box->setOnWillMoveTo(rec.get(), &Recorder::onWillMoveTo);
    stage.frame();
    const float x = 123.f;
    // The recorder keeps a pointer to the local x, so x must outlive the drag. It is reset to null
    // before the second part.
    rec->rewriteX = &x;
    stage.drag(Vec2(512, 384), Vec2(562, 404), 0.1);
    // Each step's x was replaced by 123, while y went through unchanged: 384 + 20 = 404.
    EXPECT_EQ(box->getPosition(), Vec2(123, 404));

    rec->events.clear();
    rec->rewriteX = nullptr;
    rec->allowMove = false;
    const Vec2 before = box->getPosition();
    // The drag has to start on the node, which now stands at (123, 404).
    stage.drag(Vec2(123, 404), Vec2(300, 300), 0.1);
    EXPECT_EQ(box->getPosition(), before);
    EXPECT_GT(rec->count("willMoveTo"), 0);  // refused steps are still asked about
    EXPECT_EQ(rec->count("moving"), 0);
}

TEST_F(FyxBaseTouch, BeforeMovingFalseSkipsTheStep) {
    box->setOnMoving(rec.get(), &Recorder::onMoving);
    box->setOnBeforeMoving(rec.get(), &Recorder::onBeforeMoving);
    // The handler's false answer stops the step before the node moves and before onMoving is
    // raised, yet the question is asked for the steps all the same.
    rec->allowBeforeMoving = false;
    stage.frame();
    stage.drag(Vec2(512, 384), Vec2(600, 384), 0.1);
    EXPECT_EQ(box->getPosition(), Vec2(512, 384));
    EXPECT_EQ(rec->count("moving"), 0);
    EXPECT_GT(rec->count("beforeMoving"), 0);
}

TEST_F(FyxBaseTouch, MoveAbleRectAndAxesConstrainTheDrag) {
    box->setMoveAble(true);
    // The rectangle limits the node's position, not its outline. Its width of 0 pins x to 100, and
    // y may go from 100 to 300.
    box->setCustomizeMoveAbleRect(engine::Rect(100, 100, 0, 200));
    stage.frame();
    stage.drag(Vec2(512, 384), Vec2(0, 900), 0.1);
    // The finger asks for x below 100 and y above 300, and each axis is held at its own limit.
    EXPECT_EQ(box->getPosition(), Vec2(100, 300));
    stage.drag(Vec2(100, 300), Vec2(400, 0), 0.1);
    EXPECT_EQ(box->getPosition(), Vec2(100, 100));

    // An empty rectangle lifts the limit; otherwise x could not leave 100 in the next drag.
    box->setCustomizeMoveAbleRect(engine::Rect());
    box->setMoveAbleY(false);
    stage.drag(Vec2(100, 100), Vec2(150, 170), 0.1);
    // With y switched off the 70 points upwards are dropped and only the 50 on x count.
    EXPECT_EQ(box->getPosition(), Vec2(150, 100));
}

TEST_F(FyxBaseTouch, AClickableMovableNodeClicksOnATapAndEndsAMoveOnADrag) {
    box->setOnClick(rec.get(), &Recorder::onClick);
    box->setOnMoveEnded(rec.get(), &Recorder::onMoveEnded);
    stage.frame();
    stage.tap(Vec2(512, 384));
    EXPECT_EQ(rec->events, std::vector<std::string>{"click"});
    rec->events.clear();
    stage.clock().advance(1.0);
    stage.drag(Vec2(512, 384), Vec2(600, 384), 0.1);
    // The list holds moveEnded alone: a drag of 88 points is no click, just as the tap before
    // ended no move.
    EXPECT_EQ(rec->events, std::vector<std::string>{"moveEnded"});

    // Move-able only: every touch ends a move, even one that never moved.
    FyxSprite* other = addSprite(Vec2(100, 100));
    engine::Ref<Recorder> r = engine::makeRef<Recorder>();
    other->setOnMoveEnded(r.get(), &Recorder::onMoveEnded);
    stage.frame();
    stage.tap(Vec2(100, 100));
    EXPECT_EQ(r->events, std::vector<std::string>{"moveEnded"});
}

TEST_F(FyxBaseTouch, EachHandlerKeepsItsOwnTarget) {
    // Two owners wire the same node: each hears only its own handler, on its own object.
    engine::Ref<Recorder> other = engine::makeRef<Recorder>();
    box->setOnClick(rec.get(), &Recorder::onClick);
    // Each setter stores its target together with its function, so wiring this second event to
    // another object leaves the click on rec.
    box->setOnTouchEnded(other.get(), &Recorder::onTouchEnded);
    stage.frame();
    stage.tap(Vec2(512, 384));
    EXPECT_EQ(rec->events, std::vector<std::string>{"click"});
    EXPECT_EQ(other->events, std::vector<std::string>{"touchEnded"});

    // A destroyed target is skipped; the others still hear.
    other = nullptr;
    stage.clock().advance(1.0);
    stage.tap(Vec2(512, 384));
    // The touch ended with one target gone, and the count still rose from 1 to 2, so the dead
    // target doesn't cut off the rest.
    EXPECT_EQ(rec->count("click"), 2);

    // A null handler clears without touching the flags.
    box->setOnClick(FyxTouchHandler());
    // The flag and the handler are separate state. The node still takes part in touches as a
    // click-able one, but there is nobody left to tell.
    EXPECT_TRUE(box->isClickAble());
    stage.clock().advance(1.0);
    stage.tap(Vec2(512, 384));
    EXPECT_EQ(rec->count("click"), 2);
}

TEST_F(FyxBaseTouch, HandlersMayBeMembersOfABaseClassOfTheTarget) {
    struct Derived : Recorder {};
    engine::Ref<Derived> d = engine::makeRef<Derived>();
    // The function belongs to Recorder while the pointer is a Derived*, so the setter has to
    // accept a target and a member function of different, related classes.
    box->setOnClick(d.get(), &Recorder::onClick);
    stage.frame();
    stage.tap(Vec2(512, 384));
    EXPECT_EQ(d->count("click"), 1);
}

TEST_F(FyxBaseTouch, AHandlerMayRemoveItsNodeDuringTheClick) {
    struct Remover : engine::Object {
        // Takes the node out of the tree in the middle of its own touch, when no other owner may
        // be left.
        void onClick(engine::Node* n, engine::Touch*) { n->removeFromParent(); }
    };
    engine::Ref<Remover> remover = engine::makeRef<Remover>();
    box->setOnClick(remover.get(), &Remover::onClick);
    box->setOnTouchEnded(rec.get(), &Recorder::onTouchEnded);
    // A weak reference shows whether the node is gone without keeping it alive, which a Ref would
    // do.
    engine::WeakRef<FyxSprite> weak(box);
    stage.frame();
    stage.tap(Vec2(512, 384));
    stage.frame();
    // The touchEnded handler is called after the click handler has removed the node, so the node
    // has to live until its touch is finished. One frame later it is gone.
    EXPECT_EQ(rec->count("touchEnded"), 1);
    EXPECT_FALSE(weak.get());
    EXPECT_EQ(FyxBase::getGlobalMovingTouchId(), -1);
}

// --- Priorities, swallowing, exclusivity -------------------------------------------------------

TEST_F(FyxBaseTouch, AToolbarButtonAtMinus128SwallowsTouchesOverTheMapAtMinus10) {
    FyxLayer* map = FyxLayer::create();
    scene->addChild(map);
    // The child covers x 112 to 912 and y 84 to 684, so the tap at (880, 660) would reach the map
    // if the button let it through.
    FyxSprite* ground = addSprite(Vec2(512, 384), 800, 600, map);
    (void)ground;
    engine::Ref<Recorder> mapRec = engine::makeRef<Recorder>();
    map->setOnTouchAble(mapRec.get(), &Recorder::onTouchAble);
    map->setOnMoving(mapRec.get(), &Recorder::onMoving);
    // Lower numbers hear a touch first: the button at -128 comes before the map at -10 and, as it
    // swallows, keeps the touch.
    map->setNewTouchPriority(-10);
    map->setSwallowsTouches(true);
    box->setOnClick(rec.get(), &Recorder::onClick);
    box->setNewTouchPriority(-128);
    box->setSwallowsTouches(true);
    box->setPosition(Vec2(880, 660));  // a toolbar corner, over the map's edge
    stage.frame();

    stage.tap(Vec2(880, 660));
    EXPECT_EQ(rec->count("click"), 1);
    EXPECT_TRUE(mapRec->events.empty());

    // This start point is far from the button, which doesn't claim the touch, so the map gets it
    // in spite of its later turn.
    stage.drag(Vec2(300, 300), Vec2(350, 300), 0.1);
    EXPECT_EQ(mapRec->count("touchAble"), 1);
    // The handlers are on the layer, so the layer moves, from (0, 0) by the 50 points of the drag.
    EXPECT_EQ(map->getPosition(), Vec2(50, 0));
    EXPECT_EQ(rec->count("click"), 1);
}

TEST_F(FyxBaseTouch, WithoutSwallowingBothNodesHearTheTouch) {
    FyxSprite* under = addSprite(Vec2(512, 384));
    engine::Ref<Recorder> r = engine::makeRef<Recorder>();
    under->setOnClick(r.get(), &Recorder::onClick);
    // The priorities set only the order here. As neither node swallows, the one at -5 hears the
    // tap and passes it on to the one at 5.
    under->setNewTouchPriority(5);
    box->setOnClick(rec.get(), &Recorder::onClick);
    box->setNewTouchPriority(-5);
    stage.frame();
    stage.tap(Vec2(512, 384));
    EXPECT_EQ(rec->count("click"), 1);
    EXPECT_EQ(r->count("click"), 1);
}

TEST_F(FyxBaseTouch, SetNewTouchPriorityChangesALiveRegistration) {
    FyxSprite* other = addSprite(Vec2(512, 384));
    engine::Ref<Recorder> r = engine::makeRef<Recorder>();
    other->setOnClick(r.get(), &Recorder::onClick);
    other->setSwallowsTouches(true);
    // Both nodes swallow and cover the same area, so whichever comes first gets the click alone.
    // At first that is other, with 0 before 10.
    other->setNewTouchPriority(0);
    box->setOnClick(rec.get(), &Recorder::onClick);
    box->setSwallowsTouches(true);
    box->setNewTouchPriority(10);
    stage.frame();
    stage.tap(Vec2(512, 384));
    EXPECT_EQ(r->count("click"), 1);
    EXPECT_EQ(rec->count("click"), 0);

    // The new value must reorder the existing registration, because box neither leaves the scene
    // nor registers again before the next tap.
    box->setNewTouchPriority(-1);  // while registered
    EXPECT_EQ(box->getTouchPriority(), -1);
    stage.clock().advance(1.0);
    stage.tap(Vec2(512, 384));
    EXPECT_EQ(rec->count("click"), 1);
    EXPECT_EQ(r->count("click"), 1);
}

TEST_F(FyxBaseTouch, ASecondFingerIsRefusedWhileAFrameworkNodeIsDragged) {
    FyxSprite* button = addSprite(Vec2(150, 150));
    button->setOnClick(rec.get(), &Recorder::onClick);
    box->setMoveAble(true);
    stage.frame();
    stage.touchDown(Vec2(512, 384), 0);
    // The move makes finger 0 the global moving finger; until it lifts, exclusive nodes refuse the
    // others.
    stage.touchMove(Vec2(530, 384), 0);
    EXPECT_EQ(FyxBase::getGlobalMovingTouchId(), 0);
    stage.tap(Vec2(150, 150), 1);
    EXPECT_EQ(rec->count("click"), 0);

    // The first finger is still dragging. Only this flag changes, and the same tap with finger 1
    // is now accepted.
    button->setExclusiveTouch(false);
    stage.tap(Vec2(150, 150), 1);
    EXPECT_EQ(rec->count("click"), 1);

    stage.touchUp(Vec2(530, 384), 0);
    EXPECT_EQ(FyxBase::getGlobalMovingTouchId(), -1);
    // Exclusive again, but the drag is over, so the flag refuses nothing and finger 1 may click.
    button->setExclusiveTouch(true);
    stage.clock().advance(1.0);
    stage.tap(Vec2(150, 150), 1);
    EXPECT_EQ(rec->count("click"), 2);
}

TEST_F(FyxBaseTouch, AVisibleSwallowingCurtainTakesEveryTouchAndAHiddenOneNone) {
    box->setOnClick(rec.get(), &Recorder::onClick);
    box->setNewTouchPriority(-128);
    box->setSwallowsTouches(true);
    // A full-screen curtain that is neither click-able nor move-able.
    FyxLayer* curtain = FyxLayer::create();
    // At -1000 the curtain comes before the button at -128. The touch order follows this number
    // and not the drawing order given to addChild.
    curtain->setNewTouchPriority(-1000);
    curtain->setSwallowsTouches(true);
    engine::Ref<Recorder> curtainRec = engine::makeRef<Recorder>();
    curtain->setOnTouchEnded(curtainRec.get(), &Recorder::onTouchEnded);
    scene->addChild(curtain, 40000);
    stage.frame();
    stage.tap(Vec2(512, 384));
    EXPECT_EQ(rec->count("click"), 0);
    EXPECT_EQ(curtainRec->count("touchEnded"), 1);

    // Priority and swallowing stay as they were. Being hidden is enough to make the curtain claim
    // nothing, so it needn't be removed to let touches through.
    curtain->setVisible(false);
    stage.tap(Vec2(512, 384));
    EXPECT_EQ(rec->count("click"), 1);
}

TEST_F(FyxBaseTouch, RegistrationFollowsFlagsSetWhileRunning) {
    stage.frame();
    box->setOnClick(rec.get(), &Recorder::onClick);  // after entering the scene
    stage.tap(Vec2(512, 384));
    EXPECT_EQ(rec->count("click"), 1);

    // A target without a function makes a node click-able that swallows taps silently.
    FyxSprite* shield = addSprite(Vec2(512, 384));
    // The null function still sets the click-able flag. The shield then claims the touch and
    // swallows it, but calls nobody.
    shield->setOnClick(rec.get(), nullptr);
    shield->setSwallowsTouches(true);
    shield->setNewTouchPriority(-1);
    EXPECT_TRUE(shield->isClickAble());
    stage.clock().advance(1.0);
    stage.tap(Vec2(512, 384));
    EXPECT_EQ(rec->count("click"), 1);
}

TEST_F(FyxBaseTouch, LeavingTheSceneUnregistersAndReenteringRegistersAgain) {
    box->setOnClick(rec.get(), &Recorder::onClick);
    // Removing box drops the scene's reference, and box is added again below, so it has to be kept
    // alive in between.
    engine::Ref<FyxSprite> keep(box);
    stage.frame();
    box->removeFromParent(false);
    stage.tap(Vec2(512, 384));
    EXPECT_EQ(rec->count("click"), 0);
    // The handler isn't set again: it stays with the node, and entering the scene registers the
    // node anew.
    scene->addChild(box);
    stage.frame();
    stage.tap(Vec2(512, 384));
    EXPECT_EQ(rec->count("click"), 1);
}

TEST_F(FyxBaseTouch, WithoutAutoRegisterTheOwnerRegistersByHand) {
    FyxSprite* manual = FyxSprite::create(writePng("manual.png", 100, 100));
    // This has to come before addChild, because entering a running scene is what registers a node
    // by itself.
    manual->setAutoRegisterTouchDelegate(false);
    manual->setOnClick(rec.get(), &Recorder::onClick);
    manual->setPosition(Vec2(150, 150));
    scene->addChild(manual);
    stage.frame();
    stage.tap(Vec2(150, 150));
    EXPECT_EQ(rec->count("click"), 0);
    // The handler was already set, and only the registration was missing, so the next tap at the
    // same point is heard.
    manual->addTouchDelegate();
    stage.tap(Vec2(150, 150));
    EXPECT_EQ(rec->count("click"), 1);
    manual->unregisterTouchDelegates();
    EXPECT_FALSE(manual->isTouchDelegateRegistered());
    stage.tap(Vec2(150, 150));
    EXPECT_EQ(rec->count("click"), 1);
}

// --- Eligibility and hit tests -------------------------------------------------------------

TEST_F(FyxBaseTouch, HiddenNodesClaimNoTouchUnlessInvisibleTouchAble) {
    FyxLayer* parent = FyxLayer::create();
    scene->addChild(parent);
    FyxSprite* child = addSprite(Vec2(200, 200), 100, 100, parent);
    child->setOnClick(rec.get(), &Recorder::onClick);
    stage.frame();
    // Only the parent is hidden; the child's own flag is untouched. The touch test therefore has
    // to look at the ancestors too.
    parent->setVisible(false);
    stage.tap(Vec2(200, 200));
    EXPECT_EQ(rec->count("click"), 0);
    child->setInvisibleTouchAble(true);
    stage.tap(Vec2(200, 200));
    EXPECT_EQ(rec->count("click"), 1);
}

TEST_F(FyxBaseTouch, CustomizedTouchRectanglesReplaceTheContentRectangle) {
    box->setOnClick(rec.get(), &Recorder::onClick);
    stage.frame();
    // The rectangle starts 50 points left of and below the node's corner at (462, 334), so it
    // covers x 412 to 612 in the world and takes in the tap at 600.
    box->setCustomizeTouchRect(engine::Rect(-50, -50, 200, 200), true);  // node space: twice as large
    stage.tap(Vec2(600, 384));
    EXPECT_EQ(rec->count("click"), 1);

    // A world rectangle doesn't depend on where the node is. The picture itself stops reacting,
    // and the tap at (25, 25) counts although box is far away.
    box->setCustomizeTouchRect(engine::Rect(0, 0, 50, 50), false);  // world points, elsewhere
    stage.clock().advance(1.0);
    stage.tap(Vec2(512, 384));
    EXPECT_EQ(rec->count("click"), 1);
    stage.tap(Vec2(25, 25));
    EXPECT_EQ(rec->count("click"), 2);

    box->cancelCustomizeTouchRect();
    stage.clock().advance(1.0);
    // The old rectangle no longer answers here, so only the second of the two taps raises the
    // count from 2 to 3.
    stage.tap(Vec2(25, 25));
    stage.tap(Vec2(512, 384));
    EXPECT_EQ(rec->count("click"), 3);
}

TEST_F(FyxBaseTouch, DisablingALayerRecursivelyDisablesItsFrameworkChildren) {
    FyxLayer* panel = FyxLayer::create();
    scene->addChild(panel);
    FyxSprite* child = addSprite(Vec2(200, 200), 100, 100, panel);
    child->setOnClick(rec.get(), &Recorder::onClick);
    stage.frame();

    // Without the second argument the panel's state is not passed on, and the child goes on
    // clicking.
    panel->setEnabled(false);  // alone
    stage.tap(Vec2(200, 200));
    EXPECT_EQ(rec->count("click"), 1);

    // The panel is already off when the states are saved, so the restore further down must leave
    // it off and turn on only the child. Saving before the first setEnabled would give another
    // result.
    panel->saveCurrentEnabled(true);
    panel->setEnabled(false, true);
    EXPECT_FALSE(child->isEnabled());
    stage.clock().advance(1.0);
    stage.tap(Vec2(200, 200));
    EXPECT_EQ(rec->count("click"), 1);

    panel->restoreSavedEnabled(true);  // the saved state had the panel off, the child on
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_TRUE(child->isEnabled());
    stage.tap(Vec2(200, 200));
    EXPECT_EQ(rec->count("click"), 2);
}

TEST_F(FyxBaseTouch, ToggleSelectKeepsOneSelectionAcrossTheGroup) {
    FyxSprite* other = addSprite(Vec2(150, 150));
    for (FyxSprite* s : {box, other}) {
        s->setClickAble(true);
        s->setToggleSelect(true);
        s->setOnSelected(rec.get(), &Recorder::onSelected);
    }
    stage.frame();
    stage.tap(Vec2(512, 384));
    EXPECT_TRUE(box->getIsSelected());
    // The selection is a single value shared by the toggle nodes, which is how selecting one of
    // them can deselect another that it has no link to.
    EXPECT_EQ(FyxBase::getToggleSelectedObj(), box);
    stage.clock().advance(1.0);
    stage.tap(Vec2(150, 150));
    EXPECT_TRUE(other->getIsSelected());
    EXPECT_FALSE(box->getIsSelected());
    EXPECT_EQ(FyxBase::getToggleSelectedObj(), other);
    // A selected node shows the press look until deselected.
    EXPECT_EQ(other->getColor(), (engine::Color3B{166, 166, 166}));
    EXPECT_EQ(box->getColor(), engine::Color3B::white());
    // Without being cleared on removal, the shared pointer would go on naming a node that has left
    // the scene.
    other->removeFromParent();
    stage.frame();
    EXPECT_EQ(FyxBase::getToggleSelectedObj(), nullptr);
}

// --- Two fingers -------------------------------------------------------------------------------

class FyxBaseGesture : public FyxBaseTouch {
protected:
    /// Finger 0 on the box at (500, 384), finger 1 at start: the box is gesturing.
    void twoFingersDown(Vec2 second) {
        stage.frame();
        // Both fingers go down without moving. The tests pass (550, 384) for the second one, which
        // lies on the box as long as the box is in its starting place.
        stage.touchDown(Vec2(500, 384), 0);
        stage.touchDown(second, 1);
    }
};

TEST_F(FyxBaseGesture, PinchScalesByTwiceTheDistanceChangeOverTheScreenWidth) {
    box->setScaleAble(true);
    box->setOnClick(rec.get(), &Recorder::onClick);
    twoFingersDown(Vec2(550, 384));
    // The distance at touch down, 50 points, isn't the reference. Were it used, the result below
    // would be 1 + 2 × 152.4 / 1024, about 1.3, and not 1.2.
    stage.touchMove(Vec2(600, 384), 1);     // 100 apart: remembered
    stage.touchMove(Vec2(702.4f, 384), 1);  // 202.4 apart: 1 + 2 × 102.4 / 1024
    EXPECT_NEAR(box->getScale(), 1.2f, 1e-5f);
    stage.touchUp(Vec2(702.4f, 384), 1);
    stage.touchUp(Vec2(500, 384), 0);
    EXPECT_EQ(rec->count("click"), 0);  // a gesture is never a click
    // The second finger moved more than 150 points, yet pinching leaves the position alone.
    EXPECT_EQ(box->getPosition(), Vec2(512, 384));
}

TEST_F(FyxBaseGesture, PinchKeepsTheScaleMagnitudeInRangeAndItsSign) {
    box->setScaleAble(true);
    box->setClickAble(true);  // the first finger is claimed by a click-able or move-able node
    box->setScale(1.9f);
    twoFingersDown(Vec2(550, 384));
    stage.touchMove(Vec2(600, 384), 1);
    // The distance grows from 100 to 500, a factor of 1 + 2 × 400 / 1024, about 1.78. From 1.9
    // that would give about 3.4, so the scale stops at the maximum of 2.
    stage.touchMove(Vec2(1000, 384), 1);
    EXPECT_FLOAT_EQ(box->getScale(), 2.0f);
    // Both fingers lift before the scale is set anew, so the next pinch starts from its own
    // reference distance and scale.
    stage.touchUp(Vec2(1000, 384), 1);
    stage.touchUp(Vec2(500, 384), 0);

    // The factor of 1.2 applies to both axes and the sign of each is kept, so a mirrored node
    // grows to -1.2 and doesn't flip over.
    box->setScale(-1.f, 1.f);  // mirrored
    twoFingersDown(Vec2(550, 384));
    stage.touchMove(Vec2(600, 384), 1);
    stage.touchMove(Vec2(702.4f, 384), 1);
    EXPECT_NEAR(box->getScaleX(), -1.2f, 1e-5f);
    EXPECT_NEAR(box->getScaleY(), 1.2f, 1e-5f);
    stage.touchUp(Vec2(702.4f, 384), 1);
    stage.touchUp(Vec2(500, 384), 0);

    box->setScale(-0.6f, 0.6f);
    twoFingersDown(Vec2(550, 384));
    stage.touchMove(Vec2(600, 384), 1);
    // The fingers end 0.1 apart. From 0.6 the factor would give about 0.48, and the limit of 0.5
    // applies to the size without the sign, so x stops at -0.5.
    stage.touchMove(Vec2(500.1f, 384), 1);  // factor about 0.8: below the minimum
    EXPECT_FLOAT_EQ(box->getScaleX(), -0.5f);
    EXPECT_FLOAT_EQ(box->getScaleY(), 0.5f);
}

TEST_F(FyxBaseGesture, TwistTurnsTheNodeWithTheFingers) {
    box->setRotateAble(true);
    box->setClickAble(true);
    twoFingersDown(Vec2(550, 384));
    stage.touchMove(Vec2(600, 384), 1);  // angle 0: remembered
    // Finger 1 goes from the right of finger 0 to straight above it, 90 degrees counter-clockwise.
    // The engine counts clockwise, and the result is given as 270 and not as -90.
    stage.touchMove(Vec2(500, 484), 1);  // a quarter turn counter-clockwise
    EXPECT_NEAR(box->getRotation(), 270.f, 1e-3f);  // the engine turns clockwise
    stage.touchMove(Vec2(600, 384), 1);  // back (360 and 0 are the same turn)
    EXPECT_NEAR(std::fmod(box->getRotation(), 360.f), 0.f, 1e-3f);
}

TEST_F(FyxBaseGesture, StagePinchAndTwistDriveScaleAndRotation) {
    box->setScaleAble(true);
    box->setSwallowsTouches(true);
    stage.frame();
    // Swallowing, the box claims the first finger even without being click-able.
    stage.pinch(Vec2(512, 384), 40, 240, 0.5);
    const float grown = box->getScale();
    // Only ranges are checked, because how much of the pinch counts depends on the size of its
    // first step, which merely sets the reference.
    EXPECT_GT(grown, 1.2f);
    EXPECT_LE(grown, 2.0f);
    stage.pinch(Vec2(512, 384), 120, 40, 0.5);
    EXPECT_LT(box->getScale(), grown);

    box->setScaleAble(false);
    box->setRotateAble(true);
    box->setScale(1.f);
    // A full 60 degrees would end at 360 - 60 = 300. A first step of, say, 2 degrees is lost as
    // the reference and leaves 302, so the bounds allow 10 on either side.
    stage.twist(Vec2(512, 384), 40, 0, 60, 0.5);
    // A counter-clockwise twist of up to 60 degrees (the first step only sets the reference).
    EXPECT_GT(box->getRotation(), 290.f);
    EXPECT_LT(box->getRotation(), 310.f);
}

TEST_F(FyxBaseGesture, ANodeThatIsNeitherScaleAbleNorRotateAbleIgnoresASecondFinger) {
    box->setMoveAble(true);
    twoFingersDown(Vec2(550, 384));
    stage.touchMove(Vec2(600, 384), 1);
    // The fingers move far apart, which would scale a scale-able node; here neither the scale nor
    // the drag may notice it.
    stage.touchMove(Vec2(800, 384), 1);
    EXPECT_FLOAT_EQ(box->getScale(), 1.f);
    stage.touchMove(Vec2(520, 384), 0);
    // Finger 0 moved from 500 to 520, so the node is at 512 + 20. The refused finger neither took
    // over the drag nor ended it.
    EXPECT_EQ(box->getPosition(), Vec2(532, 384));  // finger 0 still drags
}

// --- Saved values and helpers ------------------------------------------------------------------

TEST_F(FyxBaseTouch, SavedValuesRestoreAtOnceOrThroughActions) {
    scene->reorderChild(box, 3);
    // The two axes get different values, so a save or restore that used one value for both would
    // show.
    box->setScale(1.5f, 0.5f);
    box->setRotation(30);
    box->saveCurrentPosition();
    box->saveCurrentScale();
    box->saveCurrentRotate();
    box->saveCurrentZOrder();
    // The getter without an axis in its name gives the x value.
    EXPECT_EQ(box->getSavedScale(), 1.5f);
    EXPECT_EQ(box->getSavedScaleY(), 0.5f);

    box->setPosition(Vec2(0, 0));
    box->setScale(1.f);
    box->setRotation(0);
    scene->reorderChild(box, 9);
    box->restoreSavedZOrder();
    EXPECT_EQ(box->getZOrder(), 3);
    box->restoreSavedPosition();
    EXPECT_EQ(box->getPosition(), Vec2(512, 384));

    // With a duration the restore runs as an action: directly after the call the scale is still 1,
    // and it is reached only as time passes. Scale and rotation run side by side.
    box->restoreSavedScale(0.5f);
    box->restoreSavedRotate(0.5f);
    EXPECT_EQ(box->getScaleX(), 1.f);
    stage.advance(0.6);
    EXPECT_FLOAT_EQ(box->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(box->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(box->getRotation(), 30.f);
}

TEST_F(FyxBaseTouch, MoveInAndMoveOutComeFromAndGoToAnOffset) {
    box->runActionMoveIn(0.5f, Vec2(0, -300), 0.2f);
    // The call itself hides the node and puts it at the offset, 384 - 300 = 84, before any time
    // has passed.
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->getPosition(), Vec2(512, 84));
    // This covers both times given to the call, 0.5 s and 0.2 s.
    stage.advance(0.8);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->getPosition(), Vec2(512, 384));

    box->runActionMoveOut(0.5f, Vec2(300, 0), 0.f);
    stage.advance(0.3);
    EXPECT_GT(box->getPositionX(), 512.f);
    stage.advance(0.3);
    EXPECT_FALSE(box->isVisible());
    // Once hidden, the node is back at its old position and not left at x = 812, so it can be
    // shown again without being moved.
    EXPECT_EQ(box->getPosition(), Vec2(512, 384));
}

TEST_F(FyxBaseTouch, DelayRemoveAndRotateForever) {
    engine::Ref<FyxSprite> keep(box);
    box->runActionRotateForever(2.f);
    stage.advance(0.5);
    // One turn takes 2 s, so a quarter of that is 90 degrees. The tolerance of 1 degree allows for
    // time passing in whole frames.
    EXPECT_NEAR(box->getRotation(), 90.f, 1.f);
    // The rotation goes on during the wait. The time is counted from this call, so the checks at
    // 0.4 s and 0.6 s lie on both sides of the removal.
    box->runActionDelayRemove(0.5f);
    stage.advance(0.4);
    EXPECT_EQ(box->getParent(), scene);
    stage.advance(0.2);
    EXPECT_EQ(box->getParent(), nullptr);
}

TEST_F(FyxBaseTouch, ConvertToFyxBaseRecognisesFrameworkNodesOnly) {
    FyxLayer* layer = FyxLayer::create();
    engine::Sprite* plain = engine::Sprite::create();
    EXPECT_EQ(FyxBase::convertToFyxBase(box), static_cast<FyxBase*>(box));
    EXPECT_EQ(FyxBase::convertToFyxBase(layer), static_cast<FyxBase*>(layer));
    // A foreign node and a null pointer give the same answer, so a caller can pass any node and
    // test just the result.
    EXPECT_EQ(FyxBase::convertToFyxBase(plain), nullptr);
    EXPECT_EQ(FyxBase::convertToFyxBase(nullptr), nullptr);
    // The number tells the kinds of framework node apart, 1 for the sprite and 2 for the layer,
    // while -1 stands for a plain node as well as for null.
    EXPECT_EQ(FyxBase::nodeFyxInstanceType(box), 1);
    EXPECT_EQ(FyxBase::nodeFyxInstanceType(layer), 2);
    EXPECT_EQ(FyxBase::nodeFyxInstanceType(plain), -1);
    EXPECT_EQ(FyxBase::nodeFyxInstanceType(nullptr), -1);
}

}  // namespace
}  // namespace fyxnodetest

// The touch dispatcher: who is asked, in what order, who hears the rest of a touch, and that
// handlers may register, unregister, die and re-prioritise from inside a dispatch.

#include "engine/touch/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/touch/Touch.h"
#include "engine/touch/TouchDelegate.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

/// A one-touch handler that writes "name.event#id" for every call. It claims the touches whose
/// ids are in `claimIds` (all touches when empty and `claims` is set). `hook` runs after the
/// entry is logged and may do anything, deleting this handler included.
class Target : public TargetedTouchDelegate {
public:
    // With claims false the handler refuses every touch, whatever claimIds holds; the tests use
    // this to watch who is asked without ending the search.
    Target(std::string name, Log& log, bool claims = true) : name_(std::move(name)), log_(log), claims_(claims) {}

    std::vector<int> claimIds;
    std::function<void(const char* event, Touch*)> hook;

    bool onTouchBegan(Touch* t) override {
        // Worked out before the hook runs, while the members still exist. With claimIds {1}, touch
        // 1 gives true and touch 2 gives false; an empty list accepts any id.
        const bool claim =
            claims_ && (claimIds.empty() || std::find(claimIds.begin(), claimIds.end(), t->getId()) != claimIds.end());
        handle("began", t);  // may delete this: only the local is used afterwards
        return claim;
    }
    void onTouchMoved(Touch* t) override { handle("moved", t); }
    void onTouchEnded(Touch* t) override { handle("ended", t); }
    void onTouchCancelled(Touch* t) override { handle("cancelled", t); }

private:
    void handle(const char* event, Touch* t) {
        // Logged before the hook runs, so whatever a nested dispatch logs comes after the entry
        // that caused it.
        log_.push_back(name_ + "." + event + "#" + std::to_string(t->getId()));
        // The hook is copied first: it may delete this handler, and with it the member it lives in.
        if (auto h = hook) h(event, t);
    }

    std::string name_;
    Log& log_;
    bool claims_;
};

/// An all-at-once handler that writes "name.event[id,id...]".
class Standard : public StandardTouchDelegate {
public:
    Standard(std::string name, Log& log) : name_(std::move(name)), log_(log) {}

    std::function<void(const char* event)> hook;

    void onTouchesBegan(const std::vector<Touch*>& ts) override { record("began", ts); }
    void onTouchesMoved(const std::vector<Touch*>& ts) override { record("moved", ts); }
    void onTouchesEnded(const std::vector<Touch*>& ts) override { record("ended", ts); }
    void onTouchesCancelled(const std::vector<Touch*>& ts) override { record("cancelled", ts); }

private:
    void record(const char* event, const std::vector<Touch*>& ts) {
        std::string line = name_ + "." + event + "[";
        // The comma goes before each id except the first: touches 2 and 3 give "S.began[2,3]". The
        // whole set makes one entry, which shows that the handler was called once and not once per
        // touch.
        for (size_t i = 0; i < ts.size(); ++i) line += (i ? "," : "") + std::to_string(ts[i]->getId());
        log_.push_back(line + "]");
        // Copied for the same reason as in Target: the hook may delete this handler.
        if (auto h = hook) h(event);
    }

    std::string name_;
    Log& log_;
};

class TouchDispatcherTest : public ::testing::Test {
protected:
    TouchDispatcher dispatcher;
    Log log;
    Touch t1{1, {10, 10}};
    Touch t2{2, {20, 20}};

    /// Answers the log since the last call and clears it.
    Log take() { return std::exchange(log, {}); }

    // These wrappers take the vector by value so that a test can write began({&t1, &t2}). The
    // touches themselves stay owned by the test.
    void began(std::vector<Touch*> ts) { dispatcher.touchesBegan(ts); }
    void moved(std::vector<Touch*> ts) { dispatcher.touchesMoved(ts); }
    void ended(std::vector<Touch*> ts) { dispatcher.touchesEnded(ts); }
    void cancelled(std::vector<Touch*> ts) { dispatcher.touchesCancelled(ts); }
};

TEST_F(TouchDispatcherTest, AsksInAscendingPriorityWithTiesInFirstRegistrationOrder) {
    struct Case {
        const char* name;
        int priority;
    };
    // Registered in this order; includes the extremes the game uses and several ties.
    const std::vector<Case> cases = {{"zeroA", 0},  {"low", 5},       {"dialog", -128}, {"zeroB", 0},
                                     {"ok", -1000001}, {"modal", -99999}, {"zeroC", 0},    {"dialogB", -128}};
    // The dispatcher is given raw pointers, so each handler needs an address that does not move
    // when this vector grows.
    std::vector<std::unique_ptr<Target>> targets;
    for (const Case& c : cases) {
        // Each handler refuses, because they all register as swallowing and the first claim would
        // hide the rest of the order.
        targets.push_back(std::make_unique<Target>(c.name, log, false));
        dispatcher.addTargetedDelegate(targets.back().get(), c.priority, true);
    }
    // Registering again only updates: zeroA keeps its place (first registration) among the zeros.
    dispatcher.addTargetedDelegate(targets[0].get(), 0, true);

    began({&t1});
    EXPECT_EQ(take(), (Log{"ok.began#1", "modal.began#1", "dialog.began#1", "dialogB.began#1", "zeroA.began#1",
                           "zeroB.began#1", "zeroC.began#1", "low.began#1"}));
}

TEST_F(TouchDispatcherTest, ReRegisteringUpdatesPriorityAndSwallowWithoutDuplicating) {
    Target a("A", log), b("B", log);
    dispatcher.addTargetedDelegate(&a, 0, false);
    dispatcher.addTargetedDelegate(&b, -5, false);
    // A goes from 0 to -10 and so passes B at -5. The single log entry proves three things: a
    // second entry for A would show a duplicate, and B would be heard if either the new priority
    // or the new swallow flag had been ignored.
    dispatcher.addTargetedDelegate(&a, -10, true);  // now first, and swallowing
    EXPECT_EQ(dispatcher.getPriority(&a), -10);

    began({&t1});
    EXPECT_EQ(take(), (Log{"A.began#1"}));
}

// One row of the claim table: how A behaves, and the exact log expected after each of the three
// phases.
struct ClaimCase {
    const char* label;
    bool firstClaims;
    bool firstSwallows;
    Log began, moved, ended;
};

class TouchDispatcherClaimTest : public TouchDispatcherTest, public ::testing::WithParamInterface<ClaimCase> {};

// A claims or refuses, swallowing or not; B (later, also claims, swallows) and the standard
// handler hear what is left.
TEST_P(TouchDispatcherClaimTest, ClaimAndSwallowDecideWhoHearsTheTouch) {
    const ClaimCase& c = GetParam();
    Target a("A", log, c.firstClaims), b("B", log);
    Standard s("S", log);
    // B is registered before A on purpose: A can only be asked first because -10 sorts before -5.
    dispatcher.addTargetedDelegate(&b, -5, true);
    dispatcher.addTargetedDelegate(&a, -10, c.firstSwallows);
    // S appears in none of the expected logs, since in each row either A or B claims the touch and
    // swallows it.
    dispatcher.addStandardDelegate(&s, -100);  // priority never puts it before targeted ones

    began({&t1});
    EXPECT_EQ(take(), c.began);
    t1.moveTo({11, 11});
    moved({&t1});
    EXPECT_EQ(take(), c.moved);
    ended({&t1});
    EXPECT_EQ(take(), c.ended);
    moved({&t1});  // a finished touch reaches nobody
    EXPECT_EQ(take(), Log{});
}

// The label is used as the test's name suffix, so it must be unique and made of letters and digits
// only, which is what GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    TouchDispatcher, TouchDispatcherClaimTest,
    ::testing::Values(
        ClaimCase{"SwallowingClaimStopsEveryoneElse", true, true, {"A.began#1"}, {"A.moved#1"}, {"A.ended#1"}},
        ClaimCase{"NonSwallowingClaimLetsLaterHandlersClaim",
                  true,
                  false,
                  {"A.began#1", "B.began#1"},
                  {"A.moved#1", "B.moved#1"},
                  {"A.ended#1", "B.ended#1"}},
        ClaimCase{"RefusedTouchGoesToTheNextHandler", false, true, {"A.began#1", "B.began#1"}, {"B.moved#1"},
                  {"B.ended#1"}}),
    [](const ::testing::TestParamInfo<ClaimCase>& p) { return p.param.label; });

TEST_F(TouchDispatcherTest, NobodyClaimingLeavesTheTouchToStandardHandlers) {
    Target a("A", log, false);
    Standard s1("S1", log), s2("S2", log);
    dispatcher.addTargetedDelegate(&a, 0, true);
    // S2 is added first but has the higher number, so S1 is called first: standard handlers are
    // sorted by priority too.
    dispatcher.addStandardDelegate(&s2, 5);
    dispatcher.addStandardDelegate(&s1, -5);

    began({&t1});
    EXPECT_EQ(take(), (Log{"A.began#1", "S1.began[1]", "S2.began[1]"}));
    moved({&t1});
    EXPECT_EQ(take(), (Log{"S1.moved[1]", "S2.moved[1]"}));
    ended({&t1});
    EXPECT_EQ(take(), (Log{"S1.ended[1]", "S2.ended[1]"}));
}

TEST_F(TouchDispatcherTest, TwoFingersWithDifferentClaimantsAndOneLeftForTheStandardHandler) {
    Touch t3{3, {30, 30}};
    Target a("A", log), b("B", log);
    Standard s("S", log);
    a.claimIds = {1};
    b.claimIds = {2};
    dispatcher.addTargetedDelegate(&a, -10, true);
    dispatcher.addTargetedDelegate(&b, -5, false);
    dispatcher.addStandardDelegate(&s, 0);

    began({&t1, &t2, &t3});
    // Each touch goes through the targeted handlers before the next one starts. Touch 1 stops at
    // A, which swallows it. Touch 2 is refused by A and claimed by B without swallowing. Touch 3
    // is refused by both. The standard handler then gets a single call with what was not
    // swallowed, 2 and 3.
    EXPECT_EQ(take(), (Log{"A.began#1", "A.began#2", "B.began#2", "A.began#3", "B.began#3", "S.began[2,3]"}));
    moved({&t1, &t2, &t3});
    EXPECT_EQ(take(), (Log{"A.moved#1", "B.moved#2", "S.moved[2,3]"}));
    // Only the swallowed finger moves: the standard handler is not called with an empty set.
    moved({&t1});
    EXPECT_EQ(take(), (Log{"A.moved#1"}));
    ended({&t2});
    EXPECT_EQ(take(), (Log{"B.ended#2", "S.ended[2]"}));
    moved({&t1, &t2, &t3});
    // Touch 2 is passed in again but ended above, so it is dropped: B hears nothing and the
    // standard set shrinks to 3.
    EXPECT_EQ(take(), (Log{"A.moved#1", "S.moved[3]"}));
}

TEST_F(TouchDispatcherTest, SwallowedAtBeganStaysSwallowedEvenIfTheFlagChangesLater) {
    Target a("A", log);
    Standard s("S", log);
    dispatcher.addTargetedDelegate(&a, 0, true);
    dispatcher.addStandardDelegate(&s, 0);
    began({&t1});
    // The swallow decision is kept with the touch from its began. If the flag were read again at
    // each event, S would get a moved and an ended for a touch it never saw begin.
    dispatcher.setSwallowsTouches(&a, false);
    moved({&t1});
    ended({&t1});
    EXPECT_EQ(take(), (Log{"A.began#1", "A.moved#1", "A.ended#1"}));

    began({&t2});  // the new flag holds for new touches
    EXPECT_EQ(take(), (Log{"A.began#2", "S.began[2]"}));
}

TEST_F(TouchDispatcherTest, PriorityChangeBetweenEventsResorts) {
    Target a("A", log, false), b("B", log, false);
    dispatcher.addTargetedDelegate(&a, -10, true);
    dispatcher.addTargetedDelegate(&b, -5, true);
    dispatcher.setPriority(&b, -20);
    EXPECT_EQ(dispatcher.getPriority(&b), -20);

    began({&t1});
    EXPECT_EQ(take(), (Log{"B.began#1", "A.began#1"}));

    Target unregistered("U", log);
    dispatcher.setPriority(&unregistered, -1000);  // no-op
    EXPECT_FALSE(dispatcher.isRegistered(&unregistered));
    // 0 is also a valid priority, so this answer alone cannot tell an unregistered handler from
    // one registered at 0; isRegistered can.
    EXPECT_EQ(dispatcher.getPriority(&unregistered), 0);
}

TEST_F(TouchDispatcherTest, PriorityChangeDuringAnEventTakesEffectFromTheNextEvent) {
    Target a("A", log, false), b("B", log, false);
    dispatcher.addTargetedDelegate(&a, -10, true);
    dispatcher.addTargetedDelegate(&b, -5, true);
    a.hook = [&](const char*, Touch* t) {
        // The change is made while touch 1 is handled, with touch 2 still to come in the same
        // event. An immediate re-sort would ask B before A about touch 2, or could ask a handler
        // twice or skip it.
        if (t->getId() == 1) dispatcher.setPriority(&b, -100);
    };

    began({&t1, &t2});  // the second finger of the same event still sees the old order
    EXPECT_EQ(take(), (Log{"A.began#1", "B.began#1", "A.began#2", "B.began#2"}));
    // The stored priority is already the new one; it is only the order of calling that waits.
    EXPECT_EQ(dispatcher.getPriority(&b), -100);

    Touch t3{3, {}};
    began({&t3});
    EXPECT_EQ(take(), (Log{"B.began#3", "A.began#3"}));
}

TEST_F(TouchDispatcherTest, HandlerRemovingAndDestroyingItselfMidEvent) {
    auto* a = new Target("A", log);  // claims and swallows, then leaves and dies
    Target b("B", log, false);
    Standard s("S", log);
    dispatcher.addTargetedDelegate(a, -10, true);
    dispatcher.addTargetedDelegate(&b, -5, true);
    dispatcher.addStandardDelegate(&s, 0);
    // The handler must be unregistered before it is deleted. The closure stays usable after the
    // delete because Target::handle runs a copy of it.
    a->hook = [&, a](const char*, Touch*) {
        dispatcher.removeDelegate(a);
        EXPECT_FALSE(dispatcher.isRegistered(a));
        delete a;
    };

    began({&t1, &t2});  // its claim of t1 still swallows t1; it is not asked about t2
    // A's answer for touch 1 was fixed before its hook ran, so the touch is swallowed and B is not
    // asked. For touch 2 A is gone; B is asked and refuses, which leaves the touch to S.
    EXPECT_EQ(take(), (Log{"A.began#1", "B.began#2", "S.began[2]"}));
    // Touch 1 has no claimant left, but it stays swallowed: S is given only touch 2 and does not
    // suddenly inherit a touch in mid-gesture.
    moved({&t1, &t2});
    ended({&t1, &t2});
    EXPECT_EQ(take(), (Log{"S.moved[2]", "S.ended[2]"}));
}

TEST_F(TouchDispatcherTest, HandlerRemovingAndDestroyingOthersMidEvent) {
    Target a("A", log, true);  // claims without swallowing
    auto* b = new Target("B", log);
    auto* c = new Target("C", log, false);
    Target d("D", log);
    dispatcher.addTargetedDelegate(&a, -10, false);
    dispatcher.addTargetedDelegate(b, -8, false);
    dispatcher.addTargetedDelegate(c, -6, false);
    dispatcher.addTargetedDelegate(&d, -4, true);

    began({&t1});
    // All four are asked because neither A nor B swallows. A, B and D now hold the touch; C
    // refused it.
    EXPECT_EQ(take(), (Log{"A.began#1", "B.began#1", "C.began#1", "D.began#1"}));

    // During moved, A kills B (an earlier claimant of the same touch, later in its list) and C
    // (not a claimant, later in the handler list).
    a.hook = [&](const char* event, Touch*) {
        // The began and ended calls pass through untouched, so the removals happen exactly while
        // the claimants of a held touch are being walked.
        if (std::string(event) != "moved") return;
        dispatcher.removeDelegate(b);
        delete b;
        dispatcher.removeDelegate(c);
        delete c;
    };
    moved({&t1});
    // B was next in line among the claimants and is skipped, while D behind it is still reached: a
    // removal must neither break off the walk nor shift it past a neighbour.
    EXPECT_EQ(take(), (Log{"A.moved#1", "D.moved#1"}));
    a.hook = nullptr;
    ended({&t1});
    EXPECT_EQ(take(), (Log{"A.ended#1", "D.ended#1"}));

    began({&t2});
    EXPECT_EQ(take(), (Log{"A.began#2", "D.began#2"}));
}

TEST_F(TouchDispatcherTest, ClaimantRemovedBetweenEventsHearsNothingMore) {
    auto* a = new Target("A", log);
    Target b("B", log);
    Standard s("S", log);
    dispatcher.addTargetedDelegate(a, -10, false);
    dispatcher.addTargetedDelegate(&b, -5, false);
    dispatcher.addStandardDelegate(&s, 0);
    began({&t1});
    take();

    dispatcher.removeDelegate(a);
    delete a;
    // More registration churn before the next event, so the dispatcher reorganises its lists
    // while the touch is still held.
    Target late("Late", log, false);
    // At -20 this handler sorts ahead of B. It was not asked at began, so it has no claim on the
    // held touch and must not show up in the moved or cancelled logs.
    dispatcher.addTargetedDelegate(&late, -20, true);
    moved({&t1});
    // B keeps its claim although the claimant ahead of it is gone and the handler list has
    // changed. S still hears the touch because neither claim swallowed it.
    EXPECT_EQ(take(), (Log{"B.moved#1", "S.moved[1]"}));
    cancelled({&t1});
    EXPECT_EQ(take(), (Log{"B.cancelled#1", "S.cancelled[1]"}));
}

TEST_F(TouchDispatcherTest, RegistrationsDuringAnEventWaitForTheNextEvent) {
    Target a("A", log, false);
    Target early("Early", log, false);
    Standard s("S", log);
    dispatcher.addTargetedDelegate(&a, 0, true);
    a.hook = [&](const char*, Touch* t) {
        // The registrations are made once, during touch 1, so that touch 2 can show whether they
        // took effect too soon. At -1000, Early would be asked before A.
        if (t->getId() != 1) return;
        dispatcher.addTargetedDelegate(&early, -1000, true);
        dispatcher.addStandardDelegate(&s, 0);
        // Registration is visible to queries at once, even though the first call has to wait for
        // the next event.
        EXPECT_TRUE(dispatcher.isRegistered(&early));
        EXPECT_TRUE(dispatcher.isDispatching());
    };

    began({&t1, &t2});
    // S is absent too, although nobody swallowed the touches and the standard handlers come after
    // all the targeted ones.
    EXPECT_EQ(take(), (Log{"A.began#1", "A.began#2"}));
    EXPECT_FALSE(dispatcher.isDispatching());

    a.hook = nullptr;
    Touch t3{3, {}};
    began({&t3});
    EXPECT_EQ(take(), (Log{"Early.began#3", "A.began#3", "S.began[3]"}));
}

TEST_F(TouchDispatcherTest, RemovedAndReaddedInOneEventIsANewRegistration) {
    Target a("A", log, false), b("B", log, false), c("C", log, false);
    dispatcher.addTargetedDelegate(&a, 0, true);
    dispatcher.addTargetedDelegate(&b, 0, true);
    dispatcher.addTargetedDelegate(&c, 0, true);
    // All three handlers share priority 0, so only registration order separates them. Taking B out
    // and putting it back costs B its turn in this event and its old place among the ties: A, B, C
    // becomes A, C, B.
    a.hook = [&](const char*, Touch*) {
        dispatcher.removeDelegate(&b);
        dispatcher.addTargetedDelegate(&b, 0, true);
    };
    began({&t1});
    EXPECT_EQ(take(), (Log{"A.began#1", "C.began#1"}));

    // Left in place, the hook would register B anew during the next event as well, and B would
    // again miss its turn.
    a.hook = nullptr;
    began({&t2});
    EXPECT_EQ(take(), (Log{"A.began#2", "C.began#2", "B.began#2"}));
}

TEST_F(TouchDispatcherTest, RemoveAllDuringAnEventSilencesEveryone) {
    Target a("A", log, false), b("B", log);
    Standard s("S", log);
    dispatcher.addTargetedDelegate(&a, -10, true);
    dispatcher.addTargetedDelegate(&b, -5, true);
    dispatcher.addStandardDelegate(&s, 0);
    a.hook = [&](const char*, Touch*) { dispatcher.removeAllDelegates(); };

    began({&t1});
    // B would have been asked next and S would have received the touch last. Both are silenced,
    // although they were registered when the event began.
    EXPECT_EQ(take(), (Log{"A.began#1"}));
    EXPECT_FALSE(dispatcher.isRegistered(&b));
    EXPECT_FALSE(dispatcher.isRegistered(&s));
    // The held touch and a new one both find no one to go to, so no handler survives in the claims
    // or in the lists.
    moved({&t1});
    began({&t2});
    EXPECT_EQ(take(), Log{});
}

TEST_F(TouchDispatcherTest, StandardHandlerRemovingAndDestroyingAnotherMidEvent) {
    Standard s1("S1", log);
    auto* s2 = new Standard("S2", log);
    Standard s3("S3", log);
    dispatcher.addStandardDelegate(&s1, 0);
    dispatcher.addStandardDelegate(s2, 0);
    dispatcher.addStandardDelegate(&s3, 0);
    // All three have priority 0 and S1 was added first, so S2 is destroyed before its turn comes
    // while S3 is still waiting behind it.
    s1.hook = [&](const char*) {
        dispatcher.removeDelegate(s2);
        delete s2;
    };
    began({&t1});
    EXPECT_EQ(take(), (Log{"S1.began[1]", "S3.began[1]"}));
    s1.hook = nullptr;
    ended({&t1});
    EXPECT_EQ(take(), (Log{"S1.ended[1]", "S3.ended[1]"}));
}

TEST_F(TouchDispatcherTest, CancelGoesToClaimantsAndForgetsTheTouch) {
    Target a("A", log);
    a.claimIds = {1};
    Standard s("S", log);
    dispatcher.addTargetedDelegate(&a, 0, true);
    dispatcher.addStandardDelegate(&s, 0);
    began({&t1, &t2});
    take();

    cancelled({&t1, &t2});
    // Cancelling follows the same split as the other phases: touch 1 was swallowed and goes to its
    // claimant alone, touch 2 goes to the standard handler.
    EXPECT_EQ(take(), (Log{"A.cancelled#1", "S.cancelled[2]"}));
    moved({&t1, &t2});
    ended({&t1, &t2});
    EXPECT_EQ(take(), Log{});

    // The id is free again: the next touch with it is asked about afresh.
    a.claimIds = {};
    Target b("B", log, false);
    dispatcher.addTargetedDelegate(&b, -1, true);
    Touch again{1, {}};
    began({&again});
    EXPECT_EQ(take(), (Log{"B.began#1", "A.began#1"}));
}

TEST_F(TouchDispatcherTest, DisabledDispatchIgnoresNewTouchesButFinishesClaimedOnes) {
    Target a("A", log);
    a.claimIds = {1};
    Standard s("S", log);
    // Not swallowing lets S follow touch 1 as well, so the test covers both kinds of handler
    // finishing a touch while dispatch is off.
    dispatcher.addTargetedDelegate(&a, 0, false);
    dispatcher.addStandardDelegate(&s, 0);
    began({&t1});
    take();

    dispatcher.setDispatchEvents(false);
    EXPECT_FALSE(dispatcher.isDispatchingEvents());
    began({&t2});
    EXPECT_EQ(take(), Log{});
    // Touch 1 was accepted before the switch and is carried to its end, so no handler is left
    // waiting for an ended. Touch 2 began while dispatch was off and stays unknown.
    moved({&t1, &t2});
    ended({&t1, &t2});  // t2 was never taken: nobody hears of it
    EXPECT_EQ(take(), (Log{"A.moved#1", "S.moved[1]", "A.ended#1", "S.ended[1]"}));

    dispatcher.setDispatchEvents(true);
    // The same Touch object is accepted now, so having been ignored leaves no mark on it.
    began({&t2});
    EXPECT_EQ(take(), (Log{"A.began#2", "S.began[2]"}));
}

TEST_F(TouchDispatcherTest, NestedDispatchFromAHandlerKeepsBothEventsIntact) {
    Touch synthetic{9, {}};
    Target a("A", log), b("B", log, false);
    Standard s("S", log);
    a.claimIds = {1};
    dispatcher.addTargetedDelegate(&a, -10, false);
    dispatcher.addTargetedDelegate(&b, -5, true);
    dispatcher.addStandardDelegate(&s, 0);
    Target late("Late", log);
    a.hook = [&](const char* event, Touch* t) {
        // The guard also ends the recursion: the nested began calls this hook again with id 9,
        // which returns here.
        if (std::string(event) != "began" || t->getId() != 1) return;
        dispatcher.addTargetedDelegate(&late, -100, true);  // waits until the outer event is over
        dispatcher.touchesBegan({&synthetic});
        // The end of the inner event must not let Late in yet. At -100 and swallowing, it would be
        // asked first about touch 2 in the outer event and would take it from everyone else.
        dispatcher.touchesEnded({&synthetic});
    };

    began({&t1, &t2});
    // The inner touch 9 runs from began to ended between A's and B's turns for touch 1. The outer
    // pass then goes on where it stopped, and its standard set is still [1,2], not disturbed by
    // the inner set [9].
    EXPECT_EQ(take(), (Log{"A.began#1", "A.began#9", "B.began#9", "S.began[9]", "S.ended[9]", "B.began#1",
                           "A.began#2", "B.began#2", "S.began[1,2]"}));
    a.hook = nullptr;
    moved({&t1, &t2});
    // Late has joined by now but was never asked about these two touches, so it hears none of
    // their moves.
    EXPECT_EQ(take(), (Log{"A.moved#1", "S.moved[1,2]"}));

    Touch t3{3, {}};
    began({&t3});
    // Late is now asked first, claims and swallows, which leaves nothing for A, B or S.
    EXPECT_EQ(take(), (Log{"Late.began#3"}));
}

TEST_F(TouchDispatcherTest, NestedEndOfTheSameTouchStopsTheOuterDelivery) {
    Target a("A", log), b("B", log);
    Standard s("S", log);
    dispatcher.addTargetedDelegate(&a, -10, false);
    dispatcher.addTargetedDelegate(&b, -5, false);
    dispatcher.addStandardDelegate(&s, 0);
    began({&t1});
    take();
    a.hook = [&](const char* event, Touch* t) {
        // The cancel is sent for the touch whose move is still being delivered, with B and S not
        // yet told of that move.
        if (std::string(event) == "moved") dispatcher.touchesCancelled({t});
    };
    moved({&t1});
    // The inner cancel reaches all three handlers and ends the touch. The outer pass then has to
    // stop: a "B.moved#1" after "B.cancelled#1" would tell B about a touch it believes is over.
    EXPECT_EQ(take(), (Log{"A.moved#1", "A.cancelled#1", "B.cancelled#1", "S.cancelled[1]"}));
    moved({&t1});
    EXPECT_EQ(take(), Log{});
}

TEST_F(TouchDispatcherTest, NestedRestartOfTheSameFingerReplacesTheOuterBegan) {
    Target a("A", log), b("B", log);
    Standard s("S", log);
    dispatcher.addTargetedDelegate(&a, -10, false);
    dispatcher.addTargetedDelegate(&b, -5, false);
    dispatcher.addStandardDelegate(&s, 0);
    bool restarted = false;
    a.hook = [&](const char* event, Touch* t) {
        // std::exchange sets the flag and returns its old value, so the first began goes on and
        // the one it starts returns here. Without it the restarts would never end.
        if (std::string(event) != "began" || std::exchange(restarted, true)) return;
        dispatcher.touchesBegan({t});  // the same finger again, as a confused view might send
    };
    std::vector<std::string> warnings;
    // The sink writes to a local vector, so it must be put back before this test returns.
    LogSink previous = setLogSink([&](LogLevel level, const std::string&, const std::string& message) {
        if (level == LogLevel::Warning) warnings.push_back(message);
    });
    began({&t1});
    setLogSink(std::move(previous));
    // The outer pass stops after A. The inner pass then asks A and B and tells S, and the outer
    // one does not go on to B and S a second time.
    EXPECT_EQ(take(), (Log{"A.began#1", "A.began#1", "B.began#1", "S.began[1]"}));
    // The repeated began for a finger that is already down is reported exactly once, and handled
    // all the same.
    EXPECT_EQ(warnings.size(), 1u);
    moved({&t1});  // one claim each, from the inner pass only
    // A claimed in both passes but is called once, so its claim from the outer pass was dropped
    // and not added to the inner one.
    EXPECT_EQ(take(), (Log{"A.moved#1", "B.moved#1", "S.moved[1]"}));
}

// Random churn from inside handlers: handlers add, remove, re-prioritise and delete each other
// (themselves included) and start nested touches, while fingers come and go. Half the removed
// handlers are deleted at once, which the sanitiser build checks; the other half are kept alive
// and flag any call they get after removal, which any build checks.
TEST_F(TouchDispatcherTest, RandomChurnNeverCallsARemovedHandler) {
    constexpr size_t kSlots = 24;
    // The flag is shared with the handler's hook, so it can still be read after the slot has been
    // emptied and given to another handler.
    struct Slot {
        Target* target = nullptr;
        std::shared_ptr<bool> removed;
    };
    // A fixed seed lets a failing run be repeated with the same build.
    std::mt19937 rng(12345);
    std::vector<Slot> slots(kSlots);
    std::vector<std::unique_ptr<Target>> keptAfterRemoval;
    int callsAfterRemoval = 0;

    // It has to be a named std::function because the hook it installs calls it again to refill
    // empty slots. It only creates the handler; the caller registers it.
    std::function<void(size_t)> spawn = [&](size_t i) {
        // About one handler in three claims touches, so the churn hits claimant lists as well as
        // plain handler lists.
        auto* t = new Target("H" + std::to_string(i), log, rng() % 3 == 0);
        auto removed = std::make_shared<bool>(false);
        slots[i] = {t, removed};
        t->hook = [&, removed](const char*, Touch* touch) {
            // Checked before anything is changed, so a handler that removes itself further down in
            // this same call is not counted.
            if (*removed) ++callsAfterRemoval;
            const size_t victim = rng() % kSlots;
            // The reference stays valid through nested calls because the vector keeps its size;
            // only the slot's contents are replaced.
            Slot& v = slots[victim];
            // Values 4 and 5 do nothing, so about a third of the calls leave the lists as they
            // are.
            switch (rng() % 6) {
                case 0:
                    if (v.target) {
                        // Removal always comes before the delete, and the flag is set in the same
                        // step. From here on, a call to this handler is an error.
                        dispatcher.removeDelegate(v.target);
                        *v.removed = true;
                        if (rng() % 2)
                            delete v.target;  // may be this very handler
                        else
                            keptAfterRemoval.emplace_back(v.target);
                        // Empties the slot so that case 2 can fill it again; the removed handler's
                        // hook keeps its own hold on the flag.
                        v = {};
                    }
                    break;
                case 1:
                    // The cast comes before the subtraction because the generator's values are
                    // unsigned, and 0 - 3 would wrap round. The remainders 0 to 6 become -3 to 3,
                    // a range narrow enough to give many ties.
                    if (v.target) dispatcher.setPriority(v.target, static_cast<int>(rng() % 7) - 3);
                    break;
                case 2:
                    if (!v.target) {
                        // The new handler is put in slots[victim] and registered on the next line,
                        // in the middle of an event, so the rule that newcomers wait is under test
                        // here too.
                        spawn(victim);
                        dispatcher.addTargetedDelegate(slots[victim].target, static_cast<int>(rng() % 7) - 3,
                                                       rng() % 2 == 0);
                    }
                    break;
                case 3:
                    // Touch 7 is the nested one. Refusing to start another from inside it limits
                    // the nesting to one level; otherwise hooks could keep starting touches from
                    // within touches.
                    if (touch->getId() != 7 && rng() % 4 == 0) {
                        // A local object, so it has to be ended before this block is left.
                        Touch nested{7, {}};
                        dispatcher.touchesBegan({&nested});
                        dispatcher.touchesEnded({&nested});
                    }
                    break;
                default:
                    break;
            }
        };
    };
    for (size_t i = 0; i < kSlots; ++i) {
        spawn(i);
        dispatcher.addTargetedDelegate(slots[i].target, static_cast<int>(i % 5), i % 4 == 0);
    }
    // Odd rounds end the touches and even rounds cancel them in reverse order, so both ways of
    // finishing a touch meet the churn. No touch is carried over to the next round.
    for (int round = 0; round < 300; ++round) {
        began({&t1, &t2});
        moved({&t1, &t2});
        if (round % 2)
            ended({&t1, &t2});
        else
            cancelled({&t2, &t1});
        // The entries are not compared here, only the counter is; clearing just keeps the log from
        // growing.
        log.clear();
    }
    EXPECT_EQ(callsAfterRemoval, 0);
    EXPECT_FALSE(keptAfterRemoval.empty());  // the check above had removed handlers to watch
    // Handlers still registered belong to no smart pointer and are unregistered and deleted here.
    // The removed ones that were kept are freed by their unique_ptrs.
    for (Slot& s : slots) {
        if (!s.target) continue;
        dispatcher.removeDelegate(s.target);
        delete s.target;
    }
}

}  // namespace
}  // namespace engine

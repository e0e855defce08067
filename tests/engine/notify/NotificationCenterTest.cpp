/*
 * Checks how NotificationCenter delivers posts: order, sender filters, edits made while a post is
 * running, dead observers, removal and the thread rule. Listeners append what they hear to one
 * journal shared through the fixture, and the tests compare it with the exact expected sequence,
 * so a wrong order fails as surely as a missing call. A hook inside the handler lets a test change
 * registrations, post again or release listeners in the middle of a delivery. The listeners are
 * held by references local to each test, and the center does not keep them alive.
 */
#include "engine/notify/NotificationCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/ScratchFolder.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/GameThread.h"
#include "engine/base/Integer.h"
#include "engine/base/Ref.h"
#include "engine/base/String.h"

using engine::makeRef;
using engine::NotificationCenter;
using engine::Object;
using engine::Ref;
using enginetest::LogCapture;

namespace {

/// An observer that writes "<name>:<payload>" into a shared journal; `extra` runs inside onA.
class Listener : public Object {
public:
    // Both pointers are borrowed: the journal and the flag must outlive the listener, since the
    // handlers and the destructor write through them.
    Listener(std::string name, std::vector<std::string>* journal, bool* destroyed = nullptr)
        : name_(std::move(name)), journal_(journal), destroyed_(destroyed) {}
    ~Listener() override {
        if (destroyed_) *destroyed_ = true;
    }

    // A null payload, or one that is neither a String nor an Integer, fails both casts and leaves
    // the dash.
    void onA(Object* payload) {
        std::string text = "-";
        if (auto* s = dynamic_cast<engine::String*>(payload)) text = s->value();
        if (auto* i = dynamic_cast<engine::Integer*>(payload)) text = std::to_string(i->value());
        journal_->push_back(name_ + ":" + text);
        // Runs after the entry is written, so whatever a nested post records comes after this
        // listener's own line.
        if (extra) extra();
    }
    void onB(Object*) { journal_->push_back(name_ + ":B"); }

    std::function<void()> extra;

private:
    std::string name_;
    std::vector<std::string>* journal_;
    bool* destroyed_;
};

using Journal = std::vector<std::string>;

class NotificationTest : public ::testing::Test {
protected:
    Ref<Listener> listener(const std::string& name) { return makeRef<Listener>(name, &journal); }
    // Registers onA with the listener as both target and callback object; a null sender accepts
    // posts from anyone.
    void observe(const Ref<Listener>& l, const std::string& name, Object* sender = nullptr) {
        center.addObserver(l.get(), NotificationCenter::Callback(l.get(), &Listener::onA), name, sender);
    }

    NotificationCenter center;
    Journal journal;
};

TEST_F(NotificationTest, CallsObserversOfTheNameInRegistrationOrderWithThePayload) {
    auto a = listener("a"), b = listener("b"), c = listener("c"), other = listener("other");
    observe(b, "goldChanged");
    observe(a, "goldChanged");
    observe(c, "goldChanged");
    observe(other, "pausegame");
    observe(a, "goldChanged");  // the same target + name + member again: still one registration
    // The member is part of a registration's identity, so onB for the same target and name counts
    // separately: b, a, c and a again make 4.
    center.addObserver(a.get(), NotificationCenter::Callback(a.get(), &Listener::onB), "goldChanged");
    EXPECT_EQ(center.observerCount("goldChanged"), 4u);

    center.postNotification("goldChanged", engine::String::create("120"));
    EXPECT_EQ(journal, (Journal{"b:120", "a:120", "c:120", "a:B"}));

    journal.clear();
    center.postNotification("gameScoreChanged");
    center.postNotification("pausegame");
    EXPECT_EQ(journal, (Journal{"other:-"}));
    engine::AutoreleasePool::shared().drain();
}

TEST_F(NotificationTest, SenderFilterMatchesOnlyThatObject) {
    auto any = listener("any"), picky = listener("picky");
    auto sender = makeRef<engine::Integer>(1), stranger = makeRef<engine::Integer>(2);
    observe(any, "fractionChanged");
    observe(picky, "fractionChanged", sender.get());

    // The posted object is both what the filter compares and what onA prints, so sender gives
    // "any:1" and "picky:1" while stranger gives "any:2" alone.
    center.postNotification("fractionChanged", sender.get());
    center.postNotification("fractionChanged", stranger.get());
    center.postNotification("fractionChanged");
    EXPECT_EQ(journal, (Journal{"any:1", "picky:1", "any:2", "any:-"}));

    journal.clear();
    sender.reset();  // a filter on a dead sender matches nothing, not even a null object
    center.postNotification("fractionChanged");
    EXPECT_EQ(journal, (Journal{"any:-"}));
}

TEST_F(NotificationTest, ChangesMadeDuringAPostApplyToTheNextPost) {
    auto a = listener("a"), b = listener("b"), c = listener("c"), late = listener("late");
    observe(a, "n");
    observe(b, "n");
    observe(c, "n");
    a->extra = [&] {
        center.removeObserver(b.get(), "n");  // b's turn has not come: it must not be called
        observe(late, "n");                   // added now: heard from the next post on
        observe(b, "n");                      // re-added: a new registration, also from the next post
        a->extra = nullptr;
    };
    center.postNotification("n");
    EXPECT_EQ(journal, (Journal{"a:-", "c:-"}));

    journal.clear();
    // The re-added b has lost its old second place and comes last, behind late, because order
    // follows the newest registration.
    center.postNotification("n");
    EXPECT_EQ(journal, (Journal{"a:-", "c:-", "late:-", "b:-"}));
}

TEST_F(NotificationTest, AnObserverMayRemoveItselfOrPostFromItsHandler) {
    auto a = listener("a"), b = listener("b");
    observe(a, "outer");
    observe(b, "outer");
    observe(b, "inner");
    a->extra = [&] {
        center.removeAllObservers(a.get());
        center.postNotification("inner", engine::String::create("nested"));
    };
    // The nested post is delivered at once, so b hears "inner" before the outer post gets to it;
    // the second outer post finds b alone.
    center.postNotification("outer");
    center.postNotification("outer");
    EXPECT_EQ(journal, (Journal{"a:-", "b:nested", "b:-", "b:-"}));
    EXPECT_EQ(center.observerCount("outer"), 1u);
    engine::AutoreleasePool::shared().drain();
}

TEST_F(NotificationTest, DeadObserversAreDroppedAndNeverCalled) {
    // Declared before the listeners, so the flags still exist when the destructors write to them.
    bool victimDead = false, selfDead = false;
    auto killer = listener("killer");
    auto victim = makeRef<Listener>("victim", &journal, &victimDead);
    auto self = makeRef<Listener>("self", &journal, &selfDead);
    observe(self, "n");
    observe(killer, "n");
    observe(victim, "n");
    killer->extra = [&] { victim.reset(); };  // the last owner of a later observer lets go mid-post
    self->extra = [&] {
        self.reset();  // drops the last outside owner of the running observer
        EXPECT_FALSE(selfDead) << "the running observer is kept alive until its handler returns";
    };

    center.postNotification("n");
    EXPECT_EQ(journal, (Journal{"self:-", "killer:-"}));
    EXPECT_TRUE(victimDead);
    EXPECT_TRUE(selfDead);
    // self and victim have died, which leaves killer.
    EXPECT_EQ(center.observerCount("n"), 1u);

    killer.reset();
    // The count drops with the listener's death, without a post in between.
    EXPECT_EQ(center.observerCount("n"), 0u);
    journal.clear();
    center.postNotification("n");
    EXPECT_TRUE(journal.empty());
}

TEST_F(NotificationTest, RemovalIsPerNameOrForEveryName) {
    auto a = listener("a"), b = listener("b");
    observe(a, "x");
    observe(a, "y");
    observe(b, "x");
    center.addObserver(a.get(), NotificationCenter::Callback(a.get(), &Listener::onB), "x");
    center.removeObserver(a.get(), "x");  // both of a's handlers for "x"
    // "x" now reaches b alone, while a's registration for "y" is untouched.
    center.postNotification("x");
    center.postNotification("y");
    EXPECT_EQ(journal, (Journal{"b:-", "a:-"}));

    journal.clear();
    observe(a, "x");
    center.removeAllObservers(a.get());
    center.postNotification("x");
    center.postNotification("y");
    EXPECT_EQ(journal, (Journal{"b:-"}));
    EXPECT_EQ(center.observerCount("y"), 0u);
}

TEST_F(NotificationTest, APostFromAnotherThreadIsLoggedAndDropped) {
    engine::GameThread::adoptCurrent();
    auto a = listener("a");
    observe(a, "getScoreTopNotification");
    LogCapture logs;
    std::thread host([&] { center.postNotification("getScoreTopNotification"); });
    // Joining first means the journal and the log are read after the other thread has finished.
    host.join();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(logs.has({"getScoreTopNotification", "game thread"})) << logs.dump();

    center.postNotification("getScoreTopNotification");  // handed over to the game thread: heard
    EXPECT_EQ(journal, (Journal{"a:-"}));
}

}  // namespace

// Reference counting, the release pool, weak references and handlers.
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/GameThread.h"
#include "engine/base/Handler.h"
#include "engine/base/Integer.h"
#include "engine/base/Ref.h"
#include "engine/base/String.h"
#include "engine/base/WeakRef.h"

namespace {

using namespace engine;

// Counts its own destruction in an int owned by the test, which makes the moment of death visible
// after the object is gone. The destructor writes through the pointer, so that int must outlive
// every probe.
struct Probe : Object {
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    int value = 0;
    // Two signatures, one returning nothing and one returning a value, so handlers can be tested
    // for both.
    void add(int v) { value += v; }
    int twice(int v) { return v * 2; }
    int* deaths_;
};

TEST(ObjectModel, AutoreleasedObjectLivesUntilDrainUnlessRetained) {
    int deaths = 0;
    auto* kept = new Probe(&deaths);
    auto* dropped = new Probe(&deaths);
    kept->autorelease();
    dropped->autorelease();
    // A new object starts with one reference, which autorelease leaves to the pool; the Ref adds
    // its own, giving 2. Draining takes one from each object: kept goes from 2 to 1 and lives,
    // dropped from 1 to 0 and dies.
    Ref<Probe> owner(kept);
    EXPECT_EQ(kept->referenceCount(), 2u);
    EXPECT_TRUE(AutoreleasePool::shared().contains(dropped));
    AutoreleasePool::shared().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    owner = nullptr;
    EXPECT_EQ(deaths, 2);
}

TEST(ObjectModel, RefSelfAssignmentAndMoveKeepCountsRight) {
    int deaths = 0;
    // adopt takes over the reference that new created without adding one, so the count is 1 and
    // not 2.
    Ref<Probe> a = Ref<Probe>::adopt(new Probe(&deaths));
    Probe* raw = a.get();
    a = raw;  // retain-before-release: assigning the same object keeps it alive
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(raw->referenceCount(), 1u);
    // A move hands the reference over, leaving a empty and the count at 1, while the copy to a
    // base-class Ref below retains and makes it 2.
    Ref<Probe> b = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(raw->referenceCount(), 1u);
    Ref<Object> base = b;
    EXPECT_EQ(raw->referenceCount(), 2u);
    b.reset();
    base.reset();
    EXPECT_EQ(deaths, 1);
}

TEST(ObjectModel, WeakRefTurnsNullWhenTheObjectDies) {
    int deaths = 0;
    auto* p = new Probe(&deaths);
    WeakRef<Probe> w(p);
    WeakRef<Probe> copy = w;
    EXPECT_EQ(w.get(), p);
    // Drops the only reference: weak references do not keep the object alive, and the original and
    // its copy must both notice.
    p->release();
    EXPECT_EQ(w.get(), nullptr);
    EXPECT_TRUE(copy.expired());
    WeakRef<Probe> none;
    // A weak reference that never had a target is not expired, which keeps "never set" apart from
    // "its object died".
    EXPECT_FALSE(none.expired());
}

TEST(ObjectModel, HandlerCallsItsOwnTargetAndIsSilentOnceItDied) {
    int deaths = 0;
    auto* a = new Probe(&deaths);
    auto* b = new Probe(&deaths);
    Handler<void(int)> ha(a, &Probe::add);
    Handler<void(int)> hb(b, &Probe::add);
    Handler<int(int)> twice(a, &Probe::twice);
    ha(3);
    hb(5);
    EXPECT_EQ(a->value, 3);
    EXPECT_EQ(b->value, 5);
    EXPECT_EQ(twice(21), 42);
    // Equality goes by target and method, so a separately built handler matches, while the same
    // method on another object does not.
    EXPECT_TRUE(ha.sameAs(Handler<void(int)>(a, &Probe::add)));
    EXPECT_FALSE(ha.sameAs(hb));
    a->release();
    EXPECT_FALSE(ha);
    ha(1);  // no call into the dead object
    // With the target dead, a handler that returns a value answers 0 instead of 42.
    EXPECT_EQ(twice(21), 0);
    // The address outlives the object for comparison only; it must not be followed.
    EXPECT_EQ(ha.targetAddress(), static_cast<const void*>(a));
    b->release();
}

TEST(ObjectModel, OwnerGuardedFunctionHandlerStopsWithItsOwner) {
    int deaths = 0, calls = 0;
    auto* owner = new Probe(&deaths);
    Handler<void()> guarded(owner, [&] { ++calls; });
    Handler<void()> free([&] { ++calls; });
    guarded();
    free();
    owner->release();
    guarded();
    free();
    // Two calls while the owner lives, then only the free one after its release: 2 + 1 = 3.
    EXPECT_EQ(calls, 3);
}

TEST(ObjectModel, AutoreleaseOffTheGameThreadIsDeferredNotRaced) {
    int deaths = 0;
    GameThread::adoptCurrent();
    std::thread worker([&] { (new Probe(&deaths))->autorelease(); });
    // After the join the worker's autorelease is complete, so a count still at 0 means that the
    // release is waiting for the drain on the game thread.
    worker.join();
    EXPECT_EQ(deaths, 0);
    AutoreleasePool::shared().drain();
    EXPECT_EQ(deaths, 1);
}

TEST(ObjectModel, DictionaryKeepsInsertionOrderAndTypedLookups) {
    Ref<Dictionary> d = Ref<Dictionary>::adopt(new Dictionary());
    d->setObject("zeta", String::create("1"));
    d->setObject("alpha", String::create("2.5"));
    d->setObject("mid", Integer::create(7));
    d->setObject("zeta", String::create("9"));  // replacing keeps the place
    EXPECT_EQ(d->keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(d->intForKey("zeta"), 9);
    EXPECT_FLOAT_EQ(d->floatForKey("alpha"), 2.5f);
    EXPECT_EQ(d->stringForKey("mid"), nullptr);  // an Integer is not a String
    EXPECT_EQ(d->intForKey("missing", -1), -1);
    EXPECT_TRUE(d->removeObject("zeta"));
    // Removal closes the gap: with zeta gone, alpha moves from place 1 to place 0.
    EXPECT_EQ(d->keyAt(0), "alpha");
    EXPECT_EQ(d->objectForKey("mid") != nullptr, true);
    AutoreleasePool::shared().drain();
}

TEST(ObjectModel, StringBooleanAndNumberReadings) {
    struct Case { const char* text; bool b; int i; };
    // Number reading stops at text that is not a number, giving 0 for "true", and cuts towards
    // zero, so "-3.7" gives -3 and not -4. The boolean reading is separate: "true" is true
    // although its number is 0.
    for (const Case& c : {Case{"true", true, 0}, Case{"false", false, 0}, Case{"0", false, 0}, Case{"", false, 0},
                          Case{"NO", false, 0}, Case{"12", true, 12}, Case{"-3.7", true, -3}}) {
        String s(c.text);
        EXPECT_EQ(s.boolValue(), c.b) << c.text;
        EXPECT_EQ(s.intValue(), c.i) << c.text;
    }
}

TEST(ObjectModel, ArrayRetainsAndAnswersNullOutOfRange) {
    int deaths = 0;
    Ref<Array> a = Ref<Array>::adopt(new Array());
    auto* p = new Probe(&deaths);
    a->add(p);
    // The array holds its own reference, so this release takes the count from 2 to 1; removing the
    // entry later takes it to 0 and the probe dies.
    p->release();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(a->objectAtAs<Probe>(0), p);
    EXPECT_EQ(a->objectAt(5), nullptr);
    a->removeAt(0);
    EXPECT_EQ(deaths, 1);
}

}  // namespace

// The keypad dispatcher: back and menu reach every delegate in registration order, and delegates
// may come and go (and die) from inside a key call-back.

#include "engine/touch/KeypadDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/touch/KeypadDelegate.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

class Keys : public KeypadDelegate {
public:
    Keys(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    std::function<void()> hook;  // runs after the call is logged; may delete this

    void keyBackClicked() override { handle("back"); }
    void keyMenuClicked() override { handle("menu"); }

private:
    void handle(const char* key) {
        log_.push_back(name_ + "." + key);
        if (auto h = hook) h();  // copied: the hook may destroy this object
    }
    std::string name_;
    Log& log_;
};

class KeypadDispatcherTest : public ::testing::Test {
protected:
    KeypadDispatcher dispatcher;
    Log log;
    Log take() { return std::exchange(log, {}); }
};

TEST_F(KeypadDispatcherTest, BackAndMenuReachEveryDelegateInRegistrationOrder) {
    Keys a("A", log), b("B", log), c("C", log);
    dispatcher.addDelegate(&b);
    dispatcher.addDelegate(&a);
    dispatcher.addDelegate(&c);
    dispatcher.addDelegate(&b);  // already there: stays in its place, called once

    dispatcher.dispatchBack();
    EXPECT_EQ(take(), (Log{"B.back", "A.back", "C.back"}));
    dispatcher.dispatchMenu();
    EXPECT_EQ(take(), (Log{"B.menu", "A.menu", "C.menu"}));

    dispatcher.removeDelegate(&a);
    EXPECT_FALSE(dispatcher.isRegistered(&a));
    dispatcher.dispatchBack();
    EXPECT_EQ(take(), (Log{"B.back", "C.back"}));
}

TEST_F(KeypadDispatcherTest, RemovingAndDestroyingDuringAKeyIsSafe) {
    auto* a = new Keys("A", log);
    auto* b = new Keys("B", log);
    Keys c("C", log);
    dispatcher.addDelegate(a);
    dispatcher.addDelegate(b);
    dispatcher.addDelegate(&c);
    // A leaves and dies, taking B (not yet called) with it.
    a->hook = [&, a, b] {
        dispatcher.removeDelegate(b);
        delete b;
        dispatcher.removeDelegate(a);
        delete a;
        EXPECT_FALSE(dispatcher.isRegistered(a));
    };

    dispatcher.dispatchBack();
    EXPECT_EQ(take(), (Log{"A.back", "C.back"}));
    dispatcher.dispatchMenu();
    EXPECT_EQ(take(), (Log{"C.menu"}));
}

TEST_F(KeypadDispatcherTest, AddingDuringAKeyTakesEffectFromTheNextKey) {
    Keys a("A", log), b("B", log), added("New", log), fleeting("Fleeting", log);
    dispatcher.addDelegate(&a);
    dispatcher.addDelegate(&b);
    a.hook = [&] {
        dispatcher.addDelegate(&added);
        EXPECT_TRUE(dispatcher.isRegistered(&added));
        dispatcher.addDelegate(&fleeting);
        dispatcher.removeDelegate(&fleeting);  // added and removed within the key: never joins
        dispatcher.removeDelegate(&b);
        dispatcher.addDelegate(&b);  // back again, as a new registration at the end
    };

    dispatcher.dispatchBack();
    EXPECT_EQ(take(), (Log{"A.back"}));
    a.hook = nullptr;
    EXPECT_FALSE(dispatcher.isRegistered(&fleeting));
    dispatcher.dispatchMenu();
    EXPECT_EQ(take(), (Log{"A.menu", "New.menu", "B.menu"}));
}

TEST_F(KeypadDispatcherTest, NestedKeyFromACallbackKeepsTheListIntact) {
    Keys a("A", log), b("B", log), c("C", log);
    dispatcher.addDelegate(&a);
    dispatcher.addDelegate(&b);
    b.hook = [&] {
        b.hook = nullptr;
        dispatcher.removeDelegate(&c);  // the inner key must not compact the outer list
        dispatcher.dispatchMenu();
        dispatcher.addDelegate(&c);
    };
    dispatcher.addDelegate(&c);

    dispatcher.dispatchBack();
    EXPECT_EQ(take(), (Log{"A.back", "B.back", "A.menu", "B.menu"}));
    dispatcher.dispatchBack();
    EXPECT_EQ(take(), (Log{"A.back", "B.back", "C.back"}));
}

}  // namespace
}  // namespace engine

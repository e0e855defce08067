// The text-input dispatcher: one attached field gets the typing, attach and detach ask the
// fields and drive the host's keyboard, keyboard events go to every registered field.

#include "engine/touch/TextInputDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/touch/TextInputDelegate.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Records each call-back as "name.event" in a log it shares with the other fields and the keyboard
// handler, so one vector comparison checks both who was called and in what order. The log is held
// by reference and must outlive the field.
class Field : public TextInputDelegate {
public:
    Field(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    bool allowAttach = true;
    bool allowDetach = true;
    std::function<void()> onWillShow;  // may delete this

    bool canAttachWithIME() override {
        note("canAttach");
        return allowAttach;
    }
    void didAttachWithIME() override { note("didAttach"); }
    bool canDetachWithIME() override {
        note("canDetach");
        return allowDetach;
    }
    void didDetachWithIME() override { note("didDetach"); }
    // The string is built from pointer and length, so the logged text is the exact bytes handed
    // over, whether or not a terminator follows them.
    void insertText(const char* text, size_t length) override { note("insert:" + std::string(text, length)); }
    void deleteBackward() override { note("delete"); }
    void keyboardWillShow(const Rect& r) override {
        note("willShow:" + std::to_string(static_cast<int>(r.size.height)));
        // The call runs on a local copy because the call-back may destroy this field, and with it
        // the std::function being executed. Nothing may touch a member after this line.
        if (auto h = onWillShow) h();
    }
    void keyboardDidShow(const Rect&) override { note("didShow"); }
    void keyboardWillHide(const Rect&) override { note("willHide"); }
    void keyboardDidHide(const Rect&) override { note("didHide"); }

private:
    void note(const std::string& what) { log_.push_back(name_ + "." + what); }
    std::string name_;
    Log& log_;
};

class TextInputTest : public ::testing::Test {
protected:
    TextInputDispatcher dispatcher;
    Log log;
    // The fields bind to log, so log has to stay declared above them: it is then built first and
    // destroyed last.
    Field a{"A", log};
    Field b{"B", log};

    void SetUp() override {
        // The handler writes into the fields' log, which lets the tests check where a keyboard
        // call falls between the field call-backs. A is registered before B, and the
        // keyboard-event tests depend on that order.
        dispatcher.setKeyboardHandler([this](bool open) { log.push_back(open ? "keyboard:open" : "keyboard:close"); });
        dispatcher.addDelegate(&a);
        dispatcher.addDelegate(&b);
    }
    Log take() { return std::exchange(log, {}); }
};

TEST_F(TextInputTest, AttachAsksThenOpensTheKeyboardAndDetachClosesIt) {
    EXPECT_TRUE(dispatcher.attach(&a));
    EXPECT_EQ(take(), (Log{"A.canAttach", "A.didAttach", "keyboard:open"}));
    EXPECT_EQ(dispatcher.attached(), &a);
    EXPECT_TRUE(dispatcher.attach(&a));  // already attached: nothing asked again
    EXPECT_EQ(take(), Log{});

    EXPECT_FALSE(dispatcher.detach(&b));  // not the attached one
    EXPECT_EQ(take(), Log{});
    EXPECT_TRUE(dispatcher.detach(&a));
    EXPECT_EQ(take(), (Log{"A.canDetach", "A.didDetach", "keyboard:close"}));
    EXPECT_EQ(dispatcher.attached(), nullptr);
}

TEST_F(TextInputTest, RefusalsLeaveTheCurrentStateAlone) {
    a.allowAttach = false;
    EXPECT_FALSE(dispatcher.attach(&a));
    EXPECT_EQ(take(), (Log{"A.canAttach"}));
    EXPECT_EQ(dispatcher.attached(), nullptr);

    ASSERT_TRUE(dispatcher.attach(&b));
    take();
    b.allowDetach = false;
    EXPECT_FALSE(dispatcher.detach(&b));
    EXPECT_EQ(take(), (Log{"B.canDetach"}));
    EXPECT_EQ(dispatcher.attached(), &b);

    // B refusing to let go also stops another field taking over.
    a.allowAttach = true;
    // The newcomer is asked first and agrees, then the current field is asked and refuses. Neither
    // gets a did call-back and the keyboard handler stays silent, so the failed switch changes
    // nothing.
    EXPECT_FALSE(dispatcher.attach(&a));
    EXPECT_EQ(take(), (Log{"A.canAttach", "B.canDetach"}));
    EXPECT_EQ(dispatcher.attached(), &b);

    Field stranger("X", log);  // never registered
    // An unregistered field is turned down before it is even asked, hence the empty log although
    // it would have agreed.
    EXPECT_FALSE(dispatcher.attach(&stranger));
    EXPECT_EQ(take(), Log{});
}

TEST_F(TextInputTest, SwitchingFieldsDetachesThePreviousOneAndKeepsTheKeyboardOpen) {
    ASSERT_TRUE(dispatcher.attach(&a));
    take();
    EXPECT_TRUE(dispatcher.attach(&b));
    // There is no "keyboard:close" between the two fields, so a switch does not make the keyboard
    // drop and rise again. The open request is still repeated for the new field.
    EXPECT_EQ(take(), (Log{"B.canAttach", "A.canDetach", "A.didDetach", "B.didAttach", "keyboard:open"}));
    EXPECT_EQ(dispatcher.attached(), &b);
}

TEST_F(TextInputTest, TypingGoesToTheAttachedFieldOnly) {
    dispatcher.dispatchInsertText("x");
    dispatcher.dispatchDeleteBackward();
    EXPECT_EQ(take(), Log{});  // nobody attached

    ASSERT_TRUE(dispatcher.attach(&b));
    take();
    // Three bytes, one for the h and two for the accented letter. A length counted in characters
    // would be 2 and would cut the letter in half.
    dispatcher.dispatchInsertText("h\xC3\xA9");  // UTF-8 arrives as bytes, length included
    dispatcher.dispatchInsertText("\n");
    dispatcher.dispatchDeleteBackward();
    EXPECT_EQ(take(), (Log{"B.insert:h\xC3\xA9", "B.insert:\n", "B.delete"}));
}

TEST_F(TextInputTest, RemovingTheAttachedFieldDetachesItWithoutAsking) {
    ASSERT_TRUE(dispatcher.attach(&a));
    // With this flag an ordinary detach() would fail, so the missing "A.canDetach" below shows
    // that removal takes a path of its own.
    a.allowDetach = false;  // it is going away: not asked
    take();
    dispatcher.removeDelegate(&a);
    EXPECT_EQ(take(), (Log{"A.didDetach", "keyboard:close"}));
    EXPECT_EQ(dispatcher.attached(), nullptr);
    dispatcher.dispatchInsertText("x");
    EXPECT_EQ(take(), Log{});

    dispatcher.removeDelegate(&b);  // not attached: no keyboard call
    EXPECT_EQ(take(), Log{});
}

TEST_F(TextInputTest, KeyboardEventsReachEveryRegisteredFieldInOrder) {
    ASSERT_TRUE(dispatcher.attach(&b));
    take();
    const Rect kb(0, 0, 1024, 300);
    dispatcher.dispatchKeyboardWillShow(kb);
    dispatcher.dispatchKeyboardDidShow(kb);
    dispatcher.dispatchKeyboardWillHide(kb);
    dispatcher.dispatchKeyboardDidHide(kb);
    EXPECT_EQ(take(), (Log{"A.willShow:300", "B.willShow:300", "A.didShow", "B.didShow", "A.willHide", "B.willHide",
                           "A.didHide", "B.didHide"}));
}

TEST_F(TextInputTest, FieldsComingAndGoingDuringAKeyboardEvent) {
    // Allocated on the heap because the hook below deletes it in the middle of the event.
    auto* doomed = new Field("D", log);
    Field late("L", log);
    dispatcher.addDelegate(doomed);
    // A removes and destroys D (later in the list) and registers L, which waits for the next event.
    a.onWillShow = [&] {
        dispatcher.removeDelegate(doomed);
        delete doomed;
        dispatcher.addDelegate(&late);
    };
    // The order is A, B, D, and A's hook runs first. D is therefore gone before its turn, and L,
    // though already added, is not called in this pass.
    dispatcher.dispatchKeyboardWillShow(Rect(0, 0, 10, 5));
    EXPECT_EQ(take(), (Log{"A.willShow:5", "B.willShow:5"}));

    // The hook has to go before the next event, or it would delete the same field a second time.
    a.onWillShow = nullptr;
    dispatcher.dispatchKeyboardWillShow(Rect(0, 0, 10, 6));
    EXPECT_EQ(take(), (Log{"A.willShow:6", "B.willShow:6", "L.willShow:6"}));
}

}  // namespace
}  // namespace engine

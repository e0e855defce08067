// The name field: placeholder while empty, typing through the keyboard dispatcher, whole-
// character deletion, subclasses refusing text, Enter detaching, and the keyboard hooks.

#include "engine/labels/TextFieldTTF.h"
#include "engine/labels/Utf8.h"

#include <vector>

#include "LabelFixture.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/touch/TextInputDispatcher.h"

namespace labeltest {
namespace {

using engine::Rect;
using engine::Size;
using engine::TextFieldTTF;
using engine::TextHAlignment;
using engine::TextVAlignment;

/// A field that records its hooks and can be told to refuse things.
class RecordingField : public TextFieldTTF {
public:
    // The new field is handed to the autorelease pool, so callers never release it themselves; it
    // lives on past the pool only if something else, such as a parent node, holds it.
    static RecordingField* create() {
        auto* f = new RecordingField();
        f->initWithPlaceholder("Your name", Size(210, 80), TextHAlignment::Left, TextVAlignment::Center, "Thonburi",
                               35);
        f->autorelease();
        return f;
    }
    std::vector<std::string> events;
    bool refuseCommas = false;
    bool keepOnEnter = false;
    size_t maxChars = 100;

    // The limit counts characters, not bytes: "Zoë" is 3 although it takes 4 bytes. A text over
    // the limit is dropped whole, not cut, and the old string stays; a text of exactly maxChars
    // passes.
    void setString(const std::string& text) override {
        // The name rule lives here, so it holds for typing, deleting and the game's own sets.
        if (engine::Utf8::count(text) > maxChars) {
            events.push_back("refused set");
            return;
        }
        TextFieldTTF::setString(text);
    }

protected:
    // Returning true lets the text in, false refuses it. The event is logged before the decision,
    // so refused text still shows up in events. A comma refuses the whole chunk, not just the
    // comma: "a,b" adds nothing.
    bool onTextFieldInsertText(const char* text, size_t length) override {
        events.push_back("insert " + std::string(text, length));
        return !(refuseCommas && std::string(text, length).find(',') != std::string::npos);
    }
    // The result means "let go of the keyboard", the opposite sense of keepOnEnter: true detaches
    // the field, false keeps it attached.
    bool onTextFieldReturn() override {
        events.push_back("return");
        return !keepOnEnter;
    }
    // Gets the bytes of the character being removed. It returns true, so this class never blocks a
    // deletion.
    bool onTextFieldDeleteBackward(const char* deleted, size_t length) override {
        events.push_back("delete " + std::string(deleted, length));
        return true;
    }
    // The four keyboard hooks ignore the rectangle and log only that they were called, so tests
    // can check their order.
    void onKeyboardWillShow(const Rect&) override { events.push_back("will show"); }
    void onKeyboardDidShow(const Rect&) override { events.push_back("did show"); }
    void onKeyboardWillHide(const Rect&) override { events.push_back("will hide"); }
    void onKeyboardDidHide(const Rect&) override { events.push_back("did hide"); }
};

class TextFieldTest : public LabelFixture {
protected:
    // The scene is already running when the field is added, so the field enters it at once.
    // Attaching depends on that: a field outside a scene is refused the keyboard.
    void SetUp() override {
        LabelFixture::SetUp();
        scene = engine::Scene::create();
        stage.run(scene);
        field = RecordingField::create();
        scene->addChild(field);
    }
    engine::TextInputDispatcher* dispatcher() { return engine::Director::getInstance()->getTextInputDispatcher(); }

    engine::Scene* scene = nullptr;
    RecordingField* field = nullptr;
};

TEST_F(TextFieldTest, PlaceholderShowsWhileNothingIsTyped) {
    EXPECT_EQ(field->getString(), "");
    EXPECT_TRUE(field->isShowingPlaceholder());
    EXPECT_EQ(field->getContentSize(), Size(210, 80));
    const engine::Image* placeholderPicture = field->getImage();
    ASSERT_NE(placeholderPicture, nullptr);
    // This width is the yardstick for the rest of the test. "Bo" and "?" must draw narrower than
    // "Your name", and after two backspaces the width must be exactly this again.
    const int placeholderInk = inkOf(placeholderPicture).width();
    EXPECT_GT(placeholderInk, 50);

    ASSERT_TRUE(field->attachWithIME());
    stage.type("Bo");
    EXPECT_EQ(field->getString(), "Bo");
    EXPECT_FALSE(field->isShowingPlaceholder());
    EXPECT_LT(inkOf(field->getImage()).width(), placeholderInk);

    stage.backspace();
    stage.backspace();
    EXPECT_EQ(field->getString(), "");
    EXPECT_TRUE(field->isShowingPlaceholder());
    EXPECT_EQ(inkOf(field->getImage()).width(), placeholderInk);

    // A new placeholder shows at once while empty.
    field->setPlaceholder("?");
    EXPECT_LT(inkOf(field->getImage()).width(), placeholderInk);
    EXPECT_EQ(field->getPlaceholder(), "?");
}

TEST_F(TextFieldTest, TypedTextArrivesOnlyWhileAttached) {
    // Text typed with no field attached is lost, not queued: after attaching, only "Ann" and "a"
    // arrive, giving "Anna".
    stage.type("lost");
    EXPECT_EQ(field->getString(), "");
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(field->isAttachedWithIME());
    EXPECT_EQ(dispatcher()->attached(), field);
    stage.type("Ann");
    stage.type("a");
    EXPECT_EQ(field->getString(), "Anna");
    EXPECT_EQ(field->getCharCount(), 4u);
    EXPECT_TRUE(field->detachWithIME());
    stage.type("x");
    EXPECT_EQ(field->getString(), "Anna");

    // A field outside the scene cannot take the keyboard; leaving the scene gives it back.
    TextFieldTTF* loose = TextFieldTTF::create("name", "Arial", 20);
    EXPECT_FALSE(loose->attachWithIME());
    ASSERT_TRUE(field->attachWithIME());
    // Nobody calls detachWithIME here. Leaving the scene must clear both sides, the dispatcher's
    // pointer and the field's own attached state.
    field->removeFromParent();
    EXPECT_EQ(dispatcher()->attached(), nullptr);
    EXPECT_FALSE(field->isAttachedWithIME());
}

TEST_F(TextFieldTest, DeletionRemovesWholeCharacters) {
    ASSERT_TRUE(field->attachWithIME());
    // These four characters take 1, 2, 3 and 4 bytes, so the backspaces must remove 4, 3, 2 and
    // then 1 byte. Removing a fixed number of bytes would leave a broken character behind.
    stage.type("aé名😀");
    EXPECT_EQ(field->getCharCount(), 4u);
    const char* expected[] = {"aé名", "aé", "a", ""};
    size_t count = 3;
    for (const char* e : expected) {
        stage.backspace();
        EXPECT_EQ(field->getString(), e);
        // The count is compared first and lowered afterwards, so the four rounds expect 3, 2, 1
        // and 0.
        EXPECT_EQ(field->getCharCount(), count--);
    }
    EXPECT_EQ(field->events.back(), "delete a");
    field->events.clear();
    stage.backspace();  // nothing left: no hook, no change
    EXPECT_TRUE(field->events.empty());
    EXPECT_EQ(field->getString(), "");
}

TEST_F(TextFieldTest, SubclassesRefuseTextAndChanges) {
    ASSERT_TRUE(field->attachWithIME());
    field->refuseCommas = true;
    stage.type("Jo");
    stage.type(",");
    stage.type("a,b");
    stage.type("e");
    EXPECT_EQ(field->getString(), "Joe");

    // The setString override sees typing, deleting and the game's sets alike.
    field->maxChars = 3;
    // The insert hook accepts "y" because it has no comma, but "Joey" has 4 characters against a
    // limit of 3, so the setString override drops it.
    stage.type("y");
    EXPECT_EQ(field->getString(), "Joe");
    field->setString("Joanna");
    EXPECT_EQ(field->getString(), "Joe");
    EXPECT_EQ(field->events.back(), "refused set");
    field->maxChars = 100;
    field->setString("Zoë");
    EXPECT_EQ(field->getString(), "Zoë");
}

TEST_F(TextFieldTest, EnterDetachesUnlessTheSubclassKeepsTheKeyboard) {
    ASSERT_TRUE(field->attachWithIME());
    // The newline splits the input: "Max" goes in as one insert, then the return hook detaches the
    // field, and "after" finds no field to go to.
    stage.type("Max\nafter");
    EXPECT_EQ(field->getString(), "Max");
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_EQ(dispatcher()->attached(), nullptr);
    EXPECT_EQ(field->events, (std::vector<std::string>{"insert Max", "return"}));

    field->keepOnEnter = true;
    field->events.clear();
    ASSERT_TRUE(field->attachWithIME());
    stage.type("\n");
    // With the keyboard kept, the text on both sides of the newline arrives as two separate
    // inserts. They add to the "Max" left from before the re-attach.
    stage.type("i\nm");
    EXPECT_TRUE(field->isAttachedWithIME());
    EXPECT_EQ(field->getString(), "Maxim");  // Enter itself is never inserted
    EXPECT_EQ(field->events, (std::vector<std::string>{"return", "insert i", "return", "insert m"}));
}

TEST_F(TextFieldTest, KeyboardEventsReachTheHooks) {
    const Rect keyboard(0, 0, 1024, 300);
    // The field never attaches in this test. Being in the running scene is enough to hear keyboard
    // events.
    dispatcher()->dispatchKeyboardWillShow(keyboard);
    dispatcher()->dispatchKeyboardDidShow(keyboard);
    dispatcher()->dispatchKeyboardWillHide(keyboard);
    dispatcher()->dispatchKeyboardDidHide(keyboard);
    EXPECT_EQ(field->events, (std::vector<std::string>{"will show", "did show", "will hide", "did hide"}));

    // Out of the scene, the field hears nothing more.
    engine::Ref<RecordingField> kept(field);
    // The extra reference in kept keeps the field alive for the last check once its parent has let
    // go of it.
    field->removeFromParent();
    field->events.clear();
    dispatcher()->dispatchKeyboardWillShow(keyboard);
    EXPECT_TRUE(kept->events.empty());
}

}  // namespace
}  // namespace labeltest

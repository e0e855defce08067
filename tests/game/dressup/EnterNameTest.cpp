// The name entry: the keyboard and the host's requests around it, the cursor, the name rules
// (ten bytes, the excluded characters, commas and control characters), the host's Enter, and
// the registration: its record, its order against a kill, the identity and the welcome
// power-ups.

#include <cctype>
#include <string>
#include <vector>

#include "RoomFixture.h"
#include "dressup/EnterName.h"
#include "dressup/UserTextField.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/touch/TextInputDispatcher.h"

namespace dressuptest {
namespace {

/// A host that also notes what the settings store held when the registration went out.
class RegistrationHost : public test::FakeHost {
public:
    // Copies the game's name, id and first-play flag at the moment the registration arrives,
    // before the base class handles the request. A test that read them after the dialog finished
    // would see the final state and could not tell in which order they were written. Requests with
    // other codes pass straight through to the base class.
    void request(int code, const std::string& text) override {
        if (code == EnterName::kRequestRegister) {
            GameManager* g = GameManager::sharedGameManager();
            storedName = g->getUserName();
            storedId = g->getUserUniqueId();
            firstPlayWhenSent = g->getFirstPlayGame();
        }
        test::FakeHost::request(code, text);
    }
    std::string storedName, storedId;
    // Starts false, so a test expecting true also fails when no registration was sent at all.
    bool firstPlayWhenSent = false;
};

// Swaps the room fixture's host for one that takes the snapshot, and counts how often the dialog
// reports a confirmed name. The dialog is built in SetUp but joins a scene in open(), so a test
// can prepare the game state first.
class NameTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        // The fixture's own host steps aside before the other is installed, so the dialog's
        // requests land in registration. Tests here must therefore query registration and not
        // host.
        host.uninstall();
        registration.install();
        entry = EnterName::create();
        ASSERT_TRUE(entry);
        // Counts confirmations and keeps the node handed over, which lets a test tell one
        // confirmation from two and check which node is passed as the sender.
        entry->setOnClickOk(FyxTouchHandler([this](engine::Node* node, engine::Touch*) {
            ++oks;
            okNode = node;
        }));
    }
    void TearDown() override {
        // Undone in reverse order of SetUp: the member host is withdrawn before the base fixture
        // takes down the rest.
        registration.uninstall();
        RoomTest::TearDown();
    }
    /// Puts the dialog on the running scene (the keyboard opens).
    void open() {
        auto* scene = engine::Scene::create();
        scene->addChild(entry);
        stage.run(scene);
    }
    UserTextField* field() { return entry->getTextField(); }
    /// Types text and presses "ok".
    void confirm(const std::string& text) {
        // Typing appends to what the field already holds, so a test that confirms twice has to
        // erase a refused name first.
        stage.type(text);
        stage.advance(0.1);
        stage.tap(centre(entry->getOkButton()));
    }

    RegistrationHost registration;
    EnterName* entry = nullptr;
    int oks = 0;
    engine::Node* okNode = nullptr;
};

TEST_F(NameTest, TheKeyboardOpensAtOnceAndTheDialogRisesOutOfItsWay) {
    open();
    FyxLayerJson* layer = entry->getNameLayer();
    EXPECT_TRUE(field()->isAttachedWithIME());
    EXPECT_FLOAT_EQ(layer->getPositionY(), layer->getSavedPosition().y + 120.f);
    // Where "ok" rests, in device pixels from the top-left (the window is 1024 × 768 pixels).
    const engine::Vec2 ok =
        entry->getOkButton()->getParent()->convertToWorldSpace(entry->getOkButton()->getSavedPosition());
    // The host counts y downwards from the top while the engine counts upwards from the bottom,
    // hence 768 minus y. With the button resting at (712, 404) the text is "712,364".
    EXPECT_EQ(registration.texts(EnterName::kRequestOpen),
              (std::vector<std::string>{std::to_string(int(ok.x)) + "," + std::to_string(int(768.f - ok.y))}));
    // The saved position is converted through the button's parent, which has already been raised,
    // so the 120 points are part of the result: 284 + 120 = 404.
    EXPECT_EQ(ok, engine::Vec2(712.f, 284.f + 120.f)) << "where it is while the keyboard is up";

    engine::TextInputDispatcher* keyboard = stage.director().getTextInputDispatcher();
    keyboard->dispatchKeyboardWillHide(engine::Rect());
    EXPECT_FLOAT_EQ(layer->getPositionY(), layer->getSavedPosition().y);
    EXPECT_EQ(registration.texts(EnterName::kRequestClosed), (std::vector<std::string>{""}));
    // Showing the keyboard again lifts the dialog from its saved position, so the offset is 120
    // once more and does not add up over repeated shows.
    keyboard->dispatchKeyboardWillShow(engine::Rect());
    EXPECT_FLOAT_EQ(layer->getPositionY(), layer->getSavedPosition().y + 120.f);

    // A tap on the dialog asks for the keyboard again.
    keyboard->detach(field());
    EXPECT_FALSE(field()->isAttachedWithIME());
    // Taps 300 points left of the centre, so it is the dialog itself and not its middle that has
    // to react.
    stage.tap(centre(layer) + engine::Vec2(-300.f, 0.f));
    EXPECT_TRUE(field()->isAttachedWithIME());
    EXPECT_EQ(registration.texts(EnterName::kRequestOpen).size(), 2u);
}

TEST_F(NameTest, TheCursorBlinksBehindTheTextAndNeverJoinsIt) {
    // The field keeps two strings: the input string is the name, the shown string is the name plus
    // a cursor character. The checks below compare both, since a cursor that slipped into the name
    // would be stored and sent with it.
    open();
    EXPECT_EQ(field()->getShownString(), "") << "the empty placeholder";
    stage.type("Rex");
    EXPECT_EQ(field()->getShownString(), "Rex|");
    EXPECT_EQ(field()->getInputString(), "Rex");
    stage.advance(1.0);
    const std::string first = field()->getShownString();
    stage.advance(1.0);
    const std::string second = field()->getShownString();
    EXPECT_NE(first, second);
    // Either phase may come first, so both orders are accepted. In the dark phase a space stands
    // where the '|' was.
    EXPECT_TRUE((first == "Rex|" && second == "Rex ") || (first == "Rex " && second == "Rex|")) << first << second;
    stage.type("y");
    EXPECT_EQ(field()->getInputString(), "Rexy") << "typing goes on after the cursor, not after a '|'";
    stage.backspace();
    stage.backspace();
    EXPECT_EQ(field()->getInputString(), "Re");

    stage.director().getTextInputDispatcher()->dispatchKeyboardWillHide(engine::Rect());
    // Read after the keyboard is gone, whatever the phase was then; three seconds would cover
    // several blinks if the cursor were still running.
    const std::string shown = field()->getShownString();
    stage.advance(3.0);
    EXPECT_EQ(field()->getShownString(), shown) << "no blinking once the keyboard is gone";
}

TEST_F(NameTest, ANameHoldsAtMostTenBytes) {
    open();
    // Typed one letter at a time, because a single insertion of eleven bytes would be refused as a
    // whole and leave the field empty.
    for (char c : std::string("Abcdefghijk")) stage.type(std::string(1, c));
    EXPECT_EQ(field()->getInputString(), "Abcdefghij") << "the eleventh letter is refused";
    EXPECT_EQ(field()->getInputCharCount(), 10u);
    stage.backspace();
    // Nine bytes are left after the backspace, and "xy" would make eleven. The field does not take
    // the "x" that would still fit.
    stage.type("xy");
    EXPECT_EQ(field()->getInputString(), "Abcdefghi") << "a paste that would pass ten bytes is refused whole";
    for (int i = 0; i < 9; ++i) stage.backspace();
    // "é" is two bytes: five fit, a sixth does not.
    for (int i = 0; i < 6; ++i) stage.type("\xC3\xA9");
    EXPECT_EQ(field()->getInputString().size(), 10u);
    // The count is in characters while the limit is in bytes: five two-byte letters fill the ten
    // bytes. For the plain letters above both numbers were ten.
    EXPECT_EQ(field()->getInputCharCount(), 5u);
}

TEST_F(NameTest, OnlyNamesWithoutExcludedCharactersConfirm) {
    // The last three hold control characters: a tab, 0x01 and 0x7F. A hex escape runs on for as
    // long as hex digits follow, and the "x" after each one ends it.
    for (const char* bad : {"Rex Two", "Rex/", "Re:x", "Re*x", "Rex?", "Re\"x", "<Rex", "Rex>", "R|ex", "Rex,Max",
                            "Re\tx", "Re\x01x", "Re\x7Fx"})
        EXPECT_FALSE(EnterName::checkInputUserName(bad)) << bad;
    // The last name begins with a two-byte letter, whose bytes above 0x7F must not be taken for
    // control characters.
    for (const char* good : {"Rex", "Max-2", "R.e_x", "\xC3\x89lodie"})
        EXPECT_TRUE(EnterName::checkInputUserName(good)) << good;

    open();
    confirm("Rex,Max");
    EXPECT_EQ(oks, 0);
    EXPECT_FALSE(entry->isDone());
    EXPECT_TRUE(registration.texts(EnterName::kRequestRegister).empty()) << "a comma never reaches the record";
    EXPECT_TRUE(gm()->getFirstPlayGame());
    // The refused name stays in the field, so its seven characters are erased to reach the empty
    // case.
    for (int i = 0; i < 7; ++i) stage.backspace();
    stage.advance(0.1);
    stage.tap(centre(entry->getOkButton()));
    EXPECT_EQ(oks, 0) << "an empty name is ignored";
    confirm("Rex");
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(okNode, entry->getOkButton());
    EXPECT_TRUE(entry->isDone());
    EXPECT_FALSE(field()->isAttachedWithIME());
    stage.advance(0.6);
    stage.tap(centre(entry->getOkButton()));
    EXPECT_EQ(oks, 1) << "confirmed once";
}

TEST_F(NameTest, RegistrationStoresFirstThenSendsTheRecordThenClearsTheFirstPlay) {
    gm()->setSelectPetId(4);
    gm()->setGame2Fraction(1200);
    gm()->setGame9Fraction(30);
    gm()->setTotalGameFraction(1230);
    // One power-up for game 3 is there beforehand, to show that the welcome gift adds to the stock
    // and does not replace it.
    gm()->addGame003Tool(1);
    open();
    confirm("Rex");

    const std::string id = gm()->getUserUniqueId();
    // An identity is 14 digits followed by 15 letters, and the digits begin with the date.
    ASSERT_EQ(id.size(), 29u);
    for (size_t i = 0; i < 14; ++i) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(id[i]))) << id;
    for (size_t i = 14; i < 29; ++i) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(id[i]))) << id;
    EXPECT_EQ(id.substr(0, 8), FyxUtils::getSystemYMD());
    EXPECT_EQ(gm()->getUserName(), "Rex");
    // The fields are the id, the name, the pet number, the scores of games 1 to 9 and the total.
    // Game 2's 1200 is the second score and game 9's 30 the ninth. Commas separate the fields,
    // which is why a name may not contain one.
    EXPECT_EQ(registration.texts(EnterName::kRequestRegister),
              (std::vector<std::string>{id + ",Rex,4,0,1200,0,0,0,0,0,0,30,1230"}));
    // Stored before it went out, and the first play cleared only after.
    EXPECT_EQ(registration.storedName, "Rex");
    EXPECT_EQ(registration.storedId, id);
    EXPECT_TRUE(registration.firstPlayWhenSent);
    EXPECT_FALSE(gm()->getFirstPlayGame());
    // The welcome power-ups.
    for (int game = 1; game <= 8; ++game) EXPECT_EQ(gm()->getGameToolNumByGameNo(game), game == 3 ? 4 : 3) << game;
    EXPECT_EQ(gm()->getGameToolNumByGameNo(9), 0);
}

TEST_F(NameTest, IdentitiesDifferEvenWhenTheGameGeneratorRepeatsItself) {
    FyxUtils::randomSeed(11);
    const std::string a = GameManager::makeUserUniqueId();
    // The same seed makes the game's generator repeat its sequence, so letters drawn from it would
    // come out equal. The comparison starts at index 14 to skip the digits, which may well agree
    // between two calls made so close together.
    FyxUtils::randomSeed(11);
    const std::string b = GameManager::makeUserUniqueId();
    EXPECT_NE(a.substr(14), b.substr(14)) << "the letters come from the operating system";
}

TEST_F(NameTest, ASecondRunAfterTheFirstPlayStoresAndSendsNothingButStillSaysOk) {
    // With the flag already cleared, confirming skips the record, the stored name and id and the
    // gift, yet the callback still runs so that whoever opened the dialog can go on.
    gm()->setFirstPlayGame(false);
    open();
    confirm("Rex");
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(gm()->getUserName(), "");
    EXPECT_EQ(gm()->getUserUniqueId(), "");
    EXPECT_TRUE(registration.texts(EnterName::kRequestRegister).empty());
    EXPECT_EQ(gm()->getGameToolNumByGameNo(1), 0);
}

TEST_F(NameTest, TheHostsEnterConfirmsLikeOk) {
    open();
    stage.type("Rex");
    // The handler runs inside the post, with no frame in between, and passes the "ok" button as
    // the sender although nobody tapped it.
    engine::NotificationCenter::shared().postNotification(EnterName::kEnterNotification, nullptr);
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(okNode, entry->getOkButton());
    EXPECT_EQ(gm()->getUserName(), "Rex");

    // Off the stage the dialog hears nothing more.
    entry->removeFromParent();
    engine::NotificationCenter::shared().postNotification(EnterName::kEnterNotification, nullptr);
    EXPECT_EQ(oks, 1);
}

}  // namespace
}  // namespace dressuptest

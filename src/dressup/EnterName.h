#pragma once
/// @file EnterName.h
/// The dialog in which the player names the pet on the very first run, and the registration
/// that confirming a name makes.
///
///     EnterName* entry = EnterName::create();
///     entry->setOnClickOk(this, &Player::onClickEnterNameOk);
///     YolModalDialog* dialog = YolModalDialog::create(entry);
///
/// Layout: "game/json/name.json", centred in the window and scaled by the height scale factor;
/// the text field (UserTextField, "Thonburi" 35, black, 210 × 80, anchored at its left middle)
/// sits at (584, 426) in the file's space, in the input box the art leaves there. The dialog
/// layer takes every touch on it (priority -10000); the "ok" button is asked before anything
/// else (-1000001).
///
/// Keyboard: the keyboard opens as soon as the dialog is on screen, and again whenever the player
/// taps the dialog; while it is up the dialog stands 120 points higher, so that a phone's keyboard
/// does not hide it, and the cursor blinks. Opening tells the host where the "ok" button is
/// (request 1029 "x,y", device pixels from the top-left), so that its Enter key can confirm;
/// the keyboard going away puts the dialog back and tells the host (request 1030). The host's
/// Enter arrives as the notification "clickEnterNameOk" and counts as a press of "ok".
///
/// Confirming a valid name (not empty, at most 10 bytes, none of space / : * ? " < > |, no comma
/// and no control character) happens once: the keyboard closes, the player is registered (on
/// the first play only, see CreatGameScoreData) and the OK handler is called. Anything else is
/// silently ignored and the dialog stays open.
///
/// Registration, in an order that survives the app being killed at any point: the new identity
/// and the name are stored first; the record goes to the host (request 1024: id, name, pet, the
/// nine best scores and the total, joined by commas) only once they are stored; three power-ups
/// for each of the games 1 to 8 are added; "firstPlayGame" is cleared last. A kill before the
/// end leaves a registered player (name and id stored), so the name entry never has to come
/// back and no uploads go out without an identity.
///
/// Ownership: the factory answers an autoreleased layer; the name layer and the text field are
/// children, the pointers below non-owning. The OK handler holds its target weakly. Game thread
/// only.

#include <string>

#include "engine/base/Handler.h"
#include "engine/math/Rect.h"
#include "engine/touch/TextInputDelegate.h"
#include "fyx/nodes/FyxLayer.h"
#include "fyx/touch/FyxBase.h"

namespace engine {
class Object;
class Scene;
class Touch;
}  // namespace engine

class FyxLayerJson;
class FyxSprite;
class UserTextField;

class EnterName : public FyxLayer, public engine::TextInputDelegate {
public:
    static constexpr const char* kSceneFile = "game/json/name.json";
    /// The host's Enter during name entry.
    static constexpr const char* kEnterNotification = "clickEnterNameOk";
    /// The field: font, size, box (points) and place in the file's space.
    static constexpr const char* kFont = "Thonburi";
    static constexpr float kFontSize = 35.f;
    static constexpr float kFieldWidth = 210.f;
    static constexpr float kFieldHeight = 80.f;
    static constexpr float kFieldX = 584.f;
    static constexpr float kFieldY = 426.f;
    /// How far the dialog rises while the keyboard is up (points).
    static constexpr float kKeyboardRaise = 120.f;
    /// Touch priorities of the dialog layer and of "ok".
    static constexpr int kLayerTouchPriority = -10000;
    static constexpr int kOkTouchPriority = -1000001;
    /// Host requests: the name entry is open (with the place of "ok"), it has closed, and the
    /// player's registration.
    static constexpr int kRequestOpen = 1029;
    static constexpr int kRequestClosed = 1030;
    static constexpr int kRequestRegister = 1024;
    /// Power-ups given to each of the games 1..8 on registration.
    static constexpr int kWelcomeTools = 3;

    /// An autoreleased dialog; null when "game/json/name.json" cannot be built.
    static EnterName* create();
    /// A scene holding one dialog (the game opens it inside the dress-up room instead).
    static engine::Scene* scene();

    EnterName();
    ~EnterName() override;
    /// Builds the name layer, the text field and the "ok" button. False when the file does not
    /// build.
    bool init() override;

    /// The handler called after a valid name was confirmed: (the node that confirmed it, the
    /// touch; both may be null). Its target is held weakly.
    template <class T, class M>
    void setOnClickOk(T* target, void (M::*handler)(engine::Node*, engine::Touch*)) {
        onClickOk_ = (target && handler) ? FyxTouchHandler(static_cast<M*>(target), handler) : FyxTouchHandler();
    }
    void setOnClickOk(const FyxTouchHandler& handler) { onClickOk_ = handler; }

    // --- Steps ---------------------------------------------------------------------------------

    /// The cursor is drawn by the text field: nothing to do.
    void initCursorSprite();
    void initTextField();
    void initEvent();
    /// Opens the keyboard (also for any touch on the dialog): the dialog rises, the field takes
    /// the keyboard and blinks, the host learns where "ok" is (1029).
    void onClickSceneLayer(engine::Node* node, engine::Touch* touch);
    /// "ok" (or the host's Enter): confirms the typed name (see the file comment).
    void onClickEntarNameButton(engine::Node* node, engine::Touch* touch);
    /// "clickEnterNameOk": a press of "ok" without a touch.
    void onClickButtonNotification(engine::Object* object);
    /// True when text holds none of the characters a name may not hold: space / : * ? " < > |,
    /// the comma (it separates the fields of the records the host keeps) and control characters
    /// (bytes below 32 and 127).
    static bool checkInputUserName(const std::string& text);
    /// Registers the player, on the first play only (see the file comment).
    void CreatGameScoreData();
    /// The record of request 1024 for a player: id, name, pet, the best scores of games 1..9 and
    /// the total, joined by commas.
    static std::string registrationRecord(const std::string& id, const std::string& name);

    // --- State (tests) -------------------------------------------------------------------------

    FyxLayerJson* getNameLayer() const { return nameLayer_; }
    FyxSprite* getOkButton() const { return ok_; }
    UserTextField* getTextField() const { return textField_; }
    bool isDone() const { return done_; }

    // --- Node and keyboard -----------------------------------------------------------------------

    /// Starts following "clickEnterNameOk" and the keyboard's show and hide.
    void onEnter() override;
    /// Stops following them.
    void onExit() override;
    /// Drops unused textures and opens the keyboard.
    void onEnterTransitionDidFinish() override;
    /// Never takes typed text itself (the field does).
    bool canAttachWithIME() override { return false; }
    void keyboardWillShow(const engine::Rect& rect) override;
    void keyboardDidShow(const engine::Rect& rect) override;
    void keyboardWillHide(const engine::Rect& rect) override;

private:
    /// The name layer at its saved place raised by dy.
    void placeNameLayer(float dy);

    FyxTouchHandler onClickOk_;
    FyxLayerJson* nameLayer_ = nullptr;
    FyxSprite* ok_ = nullptr;
    UserTextField* textField_ = nullptr;
    bool done_ = false;
    bool keyboardListening_ = false;
};

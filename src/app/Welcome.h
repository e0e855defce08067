#pragma once
/// @file Welcome.h
/// The title scene: the park's entrance ("game/json/homepage.json") with seven animated gate
/// decorations, the spinning play button, the for-parents button, and a toolbar with the
/// information dialog's button, the music switch and the back key.
///
/// Flow: built with the play button hidden and the two bottom buttons moved 100 points below
/// the screen; once the entering has finished, music 1 and the "welcome_background" loop start,
/// the play button spins in (0.5 s) and then breathes, the bottom buttons slide up and the host
/// shows its more-games button. Play (once per showing) spins the button away (1 s) and opens the
/// dress-up room on the very first play (no name, no user id yet) or the park otherwise, each
/// with a 0.5 s fade. If that scene is not part of the build (nothing was built) the play button
/// comes back, so the title stays usable. Leaving hides the more-games button and stops every
/// effect. The back key only asks the host to quit (request 16).
///
/// Ownership: the tree owns everything; the pointers below are non-owning look-ups into it.
/// Game thread only.

#include <string>

#include "engine/nodes/Layer.h"

namespace engine {
class Scene;
class Touch;
}  // namespace engine

class FyxLayerJson;
class FyxSprite;
class FyxSpritePList;
class FyxSkeletonAnimation;
class YolModalDialog;
class YolToolbar;

class Welcome : public engine::Layer {
public:
    static constexpr const char* kPageFile = "game/json/homepage.json";
    static constexpr const char* kInfoDialogFile = "infoDialog/dialog.plist";
    /// Toolbar items.
    static constexpr int kInfoButtonTag = 126;
    static constexpr int kMusicButtonTag = 3102;
    static constexpr int kBackButtonTag = 3103;
    /// Information dialog buttons (their tags come from the property list).
    static constexpr int kInfoClose = 0;
    static constexpr int kInfoLikeUs = 1;
    static constexpr int kInfoContactUs = 2;
    static constexpr int kInfoRateUs = 3;
    /// Touch priorities: toolbar items and dialog buttons, the for-parents button.
    static constexpr int kToolbarTouchPriority = -128;
    static constexpr int kParentsTouchPriority = -100;
    /// The information dialog's z-order.
    static constexpr int kInfoDialogZOrder = 500;
    /// The gate decorations.
    static constexpr int kGateCount = 7;

    /// A new scene holding one Welcome layer (autoreleased); null when the layer cannot be made.
    static engine::Scene* scene();
    static Welcome* create();
    /// Builds the page, decorations, toolbar, dialog and play button. False only when the page
    /// file cannot be read.
    bool init();

    // --- Steps (public so that the flow reads as the player sees it) ---------------------------

    /// Music, the background loop, the play button's entrance, texture purge.
    void onEnterTransitionDidFinish() override;
    /// Hides the host's more-games button and stops every effect.
    void onExit() override;
    /// The play button spins in over 0.5 s, then onSetPlayEnable.
    void startPlayGameAni();
    /// Enables the play button and lets it breathe; then playBottomAni.
    void onSetPlayEnable();
    /// The bottom buttons slide back up (0.2 s); the host's more-games button is shown.
    void playBottomAni();
    /// The play button was pressed: it spins away (1 s), then onGotoNextScene.
    void onClickPlayButton(engine::Node* node, engine::Touch* touch);
    /// The play-button ad request, then the dress-up room (first play) or the park.
    void onGotoNextScene();
    /// Toolbar presses: the back key's item (request 16) and the information button.
    void onToolbarClick(engine::Node* item);
    /// The information dialog's buttons, by tag.
    void onInfoDialogClick(engine::Node* node, engine::Touch* touch);
    /// The for-parents button.
    void onClickParents(engine::Node* node, engine::Touch* touch);

    // --- Look-ups (tests) ---------------------------------------------------------------------

    FyxLayerJson* getPage() const { return page_; }
    FyxSprite* getPlayButton() const { return playButton_; }
    YolToolbar* getToolbar() const { return toolbar_; }
    YolModalDialog* getInfoDialog() const { return infoDialog_; }
    FyxSpritePList* getInfoContent() const { return infoContent_; }
    FyxSkeletonAnimation* getGate(int i) const { return i >= 0 && i < kGateCount ? gates_[i] : nullptr; }
    /// True from the press until the scene is left (or the press comes back unanswered).
    bool isPlayPressed() const { return playPressed_; }

private:
    void addGates();
    void addToolbar();
    void addInfoDialog();
    void setUpPlayButton();
    /// The text of the feedback mail: address|subject with the version.
    static std::string feedbackText();

    FyxLayerJson* page_ = nullptr;
    FyxSprite* playButton_ = nullptr;
    YolToolbar* toolbar_ = nullptr;
    YolModalDialog* infoDialog_ = nullptr;
    FyxSpritePList* infoContent_ = nullptr;
    FyxSkeletonAnimation* gates_[kGateCount] = {};
    bool playPressed_ = false;
};

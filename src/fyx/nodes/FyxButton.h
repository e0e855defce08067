#pragma once
/// @file FyxButton.h
/// A framework sprite that is a button: a title, a click sound and a click animation.
///
/// Click effect (`clickEffectType`, copied from the class-wide default when the button is
/// made): 0 nothing extra (no sound, no animation); 1 the click sound and a scale bounce
/// (six 0.1 s steps, action tag 6387); any other value the sound only. While the bounce runs
/// a further click is ignored entirely (no sound, no handler).
///
/// Idle animation, started when the button enters the running scene: 1 repeats a 5 s pause
/// and the bounce forever; 2 breathes (to 0.8 over 1 s and back) forever; 0 or any other
/// value nothing.

#include <string>

#include "fyx/nodes/FyxSprite.h"

namespace engine {
class LabelTTF;
}

class FyxButton : public FyxSprite {
public:
    /// The action tag of the click bounce.
    static constexpr int kBounceTag = 6387;
    /// The action tag of the idle animation.
    static constexpr int kIdleTag = 6388;

    /// An autoreleased button without a picture.
    static FyxButton* create();
    /// An autoreleased button showing fileName.
    static FyxButton* create(const std::string& fileName);
    FyxButton();
    ~FyxButton() override;

    // --- Class-wide defaults (copied into each button when it is made) --------------------------

    /// The click effect new buttons get (starts at 0; the application sets 1 at start-up).
    static void setClickEffectDefault(int clickEffectType);
    /// The click effect new buttons get.
    static int getClickEffectDefault();
    /// The sound key new buttons play on click (starts as "button"). The text is copied.
    static void setClickButtonSoundName(const std::string& name);
    /// The sound key new buttons get.
    static const std::string& getClickButtonSoundName();

    // --- This button ---------------------------------------------------------------------------

    /// This button's click effect (0, 1 or other; see the file comment).
    void setClickEffectType(int type) { clickEffectType_ = type; }
    int getClickEffectType() const { return clickEffectType_; }
    /// The sound key played on click ("" plays nothing). The text is copied.
    void setClickSoundName(const std::string& name) { clickSoundName_ = name; }
    const std::string& getClickSoundName() const { return clickSoundName_; }
    /// 0 none, 1 periodic bounce, 2 breathing; takes effect when the button next enters.
    void setIdleAnimation(int type) { idleAnimation_ = type; }
    int getIdleAnimation() const { return idleAnimation_; }

    /// The title label, made on first use: empty, "Arial" 20, centred on the button.
    engine::LabelTTF* getTitleControl();
    /// Sets the title's text and shows it.
    void setTitle(const std::string& text);
    /// The title's font (a family or a file), colour and size in points.
    void setTitleFont(const std::string& fontName);
    void setTitleColor(engine::Color3B color);
    void setTitleFontSize(float size);

    /// Runs the click bounce: scale to 1.2, 1.0, 1.15, 1.0, 1.1, 1.0, 0.1 s each (tag 6387).
    void playEffectScale();

    /// Plays the click effect, then raises the click handler (see the file comment).
    void doEventClick(engine::Node* node, engine::Touch* touch) override;
    /// Keeps the title centred when the picture changes.
    bool initWithTexture(engine::Texture2D* texture, const engine::Rect& rect, bool rotated) override;
    using FyxSprite::initWithTexture;
    /// Starts the idle animation.
    void onEnter() override;

private:
    engine::Ref<engine::LabelTTF> title_;  // also a child; put back if someone removed it
    int clickEffectType_;
    int idleAnimation_ = 0;
    std::string clickSoundName_;
};

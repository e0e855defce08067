#pragma once
/// @file YolSnapshotLayer.h
/// A screenshot shown as a framed photo over the whole screen, with a close button (tag 3104)
/// and a row of share buttons under the photo, optionally after a camera flash.
///
/// Use: a scene makes one layer at start, adds its buttons (addButton), adds the layer at a
/// high z-order, and calls snapShow when its camera button is pressed. Every button click goes
/// to the one handler given with setOnButtonClick, which tells the buttons apart by tag; the
/// close button hides the layer first.
///
/// Layout (show): the frame "snapshotBg.png" is stretched to the photo's proportions, full
/// visible width in portrait (window taller than wide) or full visible height in landscape, and
/// centred in the window; the photo hangs from near the frame's top; the close button sits at
/// the frame's top-right corner; the buttons share the photo's width in one row halfway between
/// the photo's bottom and a line 34 frame points above the frame's bottom (a single button is
/// right-aligned, 20 points in from the photo's right edge). A frame wider than the visible
/// area scales the whole layer down to fit.
///
/// Touch: while shown the layer is a swallowing full-window target at priority -127, so it keeps
/// every touch that no button (priority -128 in the scenes) takes, including during the 0.55 s
/// flash, when the buttons are hidden and disabled. Hidden, it takes nothing.
///
/// Units: points of the window (design canvas); texture sizes in pixels (one pixel is one point
/// for a texture). Ownership: the layer owns its frame, photo, flash and buttons through the
/// tree; the handler holds its target weakly. Game thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Rect.h"
#include "engine/nodes/Sprite.h"
#include "fyx/nodes/FyxLayer.h"
#include "fyx/nodes/FyxSprite.h"

namespace engine {
class Texture2D;
}  // namespace engine

class YolSnapshotLayer : public FyxLayer {
public:
    /// The close button's tag.
    static constexpr int kCloseButtonTag = 3104;
    /// The layer's touch priority (the scenes' buttons take -128 to come first).
    static constexpr int kTouchPriority = -127;
    /// The flash's z-order in the layer and its scale.
    static constexpr int kFlashZOrder = 10010;
    static constexpr float kFlashScale = 5.f;
    /// The flash: fade-out and the pause after it (seconds).
    static constexpr float kFlashFadeDuration = 0.25f;
    static constexpr float kFlashPauseDuration = 0.3f;
    /// The pictures of the frame and the flash.
    static constexpr const char* kBackgroundFile = "snapshotBg.png";
    static constexpr const char* kFlashFile = "snapshotEffect.png";
    /// What a button's user data 2 holds: how it was when the layer first entered the scene.
    static constexpr intptr_t kButtonInitiallyVisible = 1;
    static constexpr intptr_t kButtonInitiallyHidden = 2;

    /// An autoreleased layer, hidden and disabled; null when init fails.
    static YolSnapshotLayer* create();
    YolSnapshotLayer();
    ~YolSnapshotLayer() override;
    /// Touch set-up, hidden and disabled, the frame and the empty photo. Answers success.
    bool init() override;

    // --- Buttons -------------------------------------------------------------------------------

    /// Every button click goes to handler with the clicked button; the target is held weakly.
    template <class T, class M>
    void setOnButtonClick(T* target, void (M::*handler)(engine::Node*)) {
        buttonHandler_ = (target && handler) ? FyxNodeHandler(target, handler) : FyxNodeHandler();
    }
    /// The same with a bound handler (an empty one clears it).
    void setOnButtonClick(const FyxNodeHandler& handler) { buttonHandler_ = handler; }
    /// A button of file (loaded at once) with tag and scale, the press picture suffix and
    /// name (both given: no tint or opacity press effect), swallowing at touchPriority, disabled
    /// until shown. Tag 3104 makes it the close button; any other tag joins the row, in the
    /// order added. It is placed at (x, y) unless both are 0 (show places every button again).
    /// Answers the button (owned by the layer).
    FyxSprite* addButton(const std::string& file, int tag, float scale, float x, float y,
                         const std::string& selectedSuffix, const std::string& selectedName, int touchPriority);
    /// The close button, or null.
    FyxSprite* getCloseButton() const { return closeButton_.get(); }
    /// The row's buttons in the order added.
    std::vector<FyxSprite*> getButtons() const;

    // --- Showing -------------------------------------------------------------------------------

    /// Captures node within rect (an empty rect: the visible area) and shows the picture; logs
    /// and shows nothing when the capture fails.
    void snapShow(engine::Node* node, const engine::Rect& rect, bool cameraEffect, bool fullResolution);
    /// The same over the visible area.
    void snapShow(engine::Node* node, bool cameraEffect, bool fullResolution);
    /// Shows the picture in file (taken as the last screenshot); logs and shows nothing when it
    /// cannot be read.
    void snapShow(const std::string& file, bool cameraEffect);
    /// Shows texture as the photo, laid out as the file comment says; with cameraEffect after
    /// the flash, otherwise with the buttons at once. A null texture is logged and ignored.
    void show(engine::Texture2D* texture, bool cameraEffect);
    /// Hides the layer and its controls; with notify, a close button and a handler, the handler
    /// then gets the close button.
    void hide(bool notify);
    /// Enables or disables the layer with its buttons; shows or hides the frame, the photo, the
    /// close button and every button that was not hidden when the layer first entered.
    void setControlVisibleEnabled(bool enabled);
    /// The flash: the controls hidden and disabled (the layer keeps swallowing touches), the
    /// flash fades out in 0.25 s, 0.3 s later the controls come back.
    void playCameraEffect();
    /// The end of the flash: the controls are shown and enabled.
    void onCameraEffectEnded();
    /// Every button's click: the close button hides the layer first; then the handler gets the
    /// button.
    void onButtonClick(engine::Node* node, engine::Touch* touch);

    // --- Frame scale ---------------------------------------------------------------------------

    /// The frame's horizontal scale in portrait (visible width ÷ frame width at start).
    void setScaleToWidth(float scale) { scaleToWidth_ = scale; }
    float getScaleToWidth() const { return scaleToWidth_; }
    /// The frame's vertical scale in landscape (visible height ÷ frame height at start).
    void setScaleToHeight(float scale) { scaleToHeight_ = scale; }
    float getScaleToHeight() const { return scaleToHeight_; }

    /// The frame, the photo and the flash (null until the first flash).
    engine::Sprite* getBackground() const { return background_.get(); }
    engine::Sprite* getPhoto() const { return photo_.get(); }
    engine::Sprite* getFlash() const { return flash_.get(); }

    /// Enters the running scene and records, once, which buttons are visible (user data 2).
    void onEnter() override;

private:
    /// Places the close button and the row for the frame box b and the photo box p.
    void layoutButtons(const engine::Rect& b, const engine::Rect& p, bool portrait);

    // Children of this layer, also held here so a caller removing one cannot leave a dangling
    // pointer.
    engine::Ref<engine::Sprite> background_;
    engine::Ref<engine::Sprite> photo_;
    engine::Ref<engine::Sprite> flash_;
    engine::Ref<FyxSprite> closeButton_;
    std::vector<engine::Ref<FyxSprite>> buttons_;
    FyxNodeHandler buttonHandler_;
    float scaleToWidth_ = 1.f;
    float scaleToHeight_ = 1.f;
};

#pragma once
/// @file YolModalDialog.h
/// A modal pop-up around any framework node (usually a layer built from a dialog's scene file):
/// a darkened full-screen mask behind it, an opening and a closing animation, every touch
/// outside the content swallowed, and an optional handler for a tap outside.
///
/// States: hidden (after creation) → showing (`show`: mask fading in, content animating in,
/// content enabled) → closing (`close`: content disabled, mask fading out, content animating
/// out) → hidden 0.6 s after `close`, or removed from its parent 0.7 s after `close(true)`.
/// A `show` while closing cancels the pending hide and removal and opens the dialog again.
///
/// Touch: the dialog itself is a swallowing, click-able framework layer at priority -99999 that
/// claims every touch outside its content while it is visible and enabled; touches on the
/// content go on to the content (priority -127, swallowing) and to the content's own buttons,
/// which take priorities below -127 to be asked first. A claimed touch that lifts within 15
/// points of where it began raises the click-outside handler.
///
/// Timings (seconds): mask ±300 opacity per second on a 0.01 s timer, 0 ↔ 150; pop 0.2 + 0.1 +
/// 0.1 in, 0.2 + 0.2 out; grow 0.5 in and 0.5 out.
///
/// Ownership: the dialog owns its mask and retains its content as a child. Owners that keep a
/// pointer to a dialog they close with remove should hold it as engine::WeakRef (it turns null
/// when the dialog is freed) or clear it in the removed handler. Game thread only.

#include <cstdint>
#include <vector>

#include "engine/base/Handler.h"
#include "engine/base/Ref.h"
#include "engine/base/WeakRef.h"
#include "fyx/nodes/FyxLayer.h"

namespace engine {
class LayerColor;
}

/// How the content enters and leaves.
enum YolModalDialogAnimationType {
    YolModalDialogAnimationTypeNone = 0,  ///< no content animation (the content stays hidden)
    YolModalDialogAnimationTypePop = 1,   ///< overshoot to 1.2, down to 0.8, settle; out: 1.3 then 0.1
    YolModalDialogAnimationTypeGrow = 2,  ///< grow with a back-out ease; out: fade and shrink
};

class YolModalDialog : public FyxLayer {
public:
    /// The dialog's touch priority: asked before every other handler.
    static constexpr int kDialogTouchPriority = -99999;
    /// The content's touch priority (its buttons take smaller ones).
    static constexpr int kContentTouchPriority = -127;
    /// The mask's opacity when shown (of 255), and its speed (opacity per second).
    static constexpr float kMaskOpacity = 150.f;
    static constexpr float kMaskSpeed = 300.f;
    /// The mask timers' interval (seconds).
    static constexpr float kMaskTick = 0.01f;
    /// After close: hide after, and remove after (seconds).
    static constexpr float kHideDelay = 0.6f;
    static constexpr float kRemoveDelay = 0.7f;

    /// An autoreleased dialog around content (whose node becomes the dialog's child, disabled
    /// until shown); null when content is null or has no node.
    static YolModalDialog* create(FyxBase* content);
    YolModalDialog();
    ~YolModalDialog() override;

    // --- Overridable steps ---------------------------------------------------------------------

    /// The content's opening: from half its saved scale, as the type says (see the enum).
    virtual void doShowAnimation(int type);
    /// The content's closing, as the type of the showing says.
    virtual void doCloseAnimation(int type);
    /// Sets the dialog up around content. Answers success (false for a null content).
    virtual bool initWithContent(FyxBase* content);
    /// The dialog's own touch test: only while visible and enabled, and only outside the
    /// content's hit test.
    bool touchBegan(engine::Touch* touch) override;
    /// Opens the dialog unless it is showing; a dialog that is closing opens again.
    virtual void show(YolModalDialogAnimationType type);
    /// The same with the type as an integer (any value other than 1 and 2 animates nothing).
    virtual void show(int type);
    /// Closes the dialog unless it is closed or closing; with remove it removes itself from its
    /// parent 0.7 s later.
    virtual void close(bool remove);

    // --- State -----------------------------------------------------------------------------

    /// True from show until close (the content is enabled).
    bool isShowing() const;
    /// True between close and the hide (visible, content disabled).
    bool isClosing() const;
    /// The type of the current (or last) showing.
    int getAnimationType() const { return animationType_; }
    /// The content (owned by the tree as the dialog's child).
    FyxBase* getContent() const { return content_; }
    /// The mask (the dialog's first child).
    engine::LayerColor* getMask() const { return mask_; }

    // --- Handlers --------------------------------------------------------------------------

    /// Raised by a tap outside the content: the dialog's click handler, (dialog, touch).
    template <class T, class M>
    void setOnClickOutside(T* target, void (M::*handler)(engine::Node*, engine::Touch*)) {
        setOnClick(target, handler);
    }
    /// The same with a bound handler (an empty one clears it; outside taps are still swallowed).
    void setOnClickOutside(const FyxTouchHandler& handler) { setOnClick(handler); }
    /// Raised once when the dialog is about to remove itself after close(true), with the
    /// dialog: owners that keep a plain pointer to it clear it here. The target is held weakly.
    template <class T, class M>
    void setOnRemoved(T* target, void (M::*handler)(engine::Node*)) {
        onRemoved_ = FyxNodeHandler(target, handler);
    }
    /// The same with a bound handler (an empty one clears it).
    void setOnRemoved(const FyxNodeHandler& handler) { onRemoved_ = handler; }

    /// The hit test of the dialog itself: everywhere outside the content.
    bool containsTouchLocation(engine::Touch* touch) override;

private:
    /// Mask timers.
    void fadeInMask(float dt);
    void fadeOutMask(float dt);
    void stopMaskTimers();
    /// Covers the whole window with the mask, in the dialog's space.
    void coverWindowWithMask();
    /// The last step of close(true): raises the removed handler, then removes the dialog.
    void removeAfterClose();
    /// Fades the content and everything under it out (engine opacity does not cascade),
    /// remembering each node's opacity.
    void fadeOutContent(float duration);
    /// Stops that fade and puts every remembered opacity back.
    void restoreContentOpacity();

    /// The action tag of the content's fade-out.
    static constexpr int kContentFadeTag = 0x59D1;
    struct SavedOpacity {
        engine::WeakRef<engine::Node> node;
        uint8_t opacity;
    };

    FyxBase* content_ = nullptr;           // the framework part of contentNode_
    engine::Ref<engine::Node> contentNode_;  // also a child of this dialog
    engine::LayerColor* mask_ = nullptr;   // a child of this dialog
    float maskOpacity_ = 0.f;              // kept as a float so 0.01 s steps add up exactly
    int animationType_ = YolModalDialogAnimationTypeNone;
    std::vector<SavedOpacity> savedOpacities_;  // what a grow-type closing faded out
    FyxNodeHandler onRemoved_;
};

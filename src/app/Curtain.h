#pragma once
/// @file Curtain.h
/// The curtain every change of scene through the loading scene runs: one of the thirteen
/// full-screen pictures of "game/json/loading.json" fades in over the scene being left, the
/// loading scene shows the same picture, and the scene arrived at fades it out again.
///
/// A scene that takes part adds its own Curtain (create()) at z-order 40000 (kZOrder). The
/// curtain is anchored at its centre, scaled by the visible height / 768 and centred in the
/// window. While it is visible it takes every touch (so nothing under it can be pressed while
/// the scene changes).

#include <climits>
#include <memory>
#include <string>

#include "fyx/scenefile/FyxLayerJson.h"

class Curtain : public FyxLayerJson {
public:
    static constexpr int kZOrder = 40000;
    static constexpr int kPictures = 13;
    /// The touch priority of the curtain's guard: asked before every other handler of the game.
    static constexpr int kTouchPriority = INT_MIN + 1;

    /// Builds the curtain from "game/json/loading.json", all pictures hidden, the layer itself
    /// hidden. Autoreleased; null when the file cannot be read.
    static Curtain* create();

    /// Leaving: picks a picture 1..13 at random, stores it as the loading picture, fades it in
    /// over `fadeIn` seconds after `delay` (the whole layer fades in after `delay`; with
    /// `fadeOutFirst` the layer is first made transparent), and `after` seconds later stores
    /// `route` as the scene route and replaces the running scene with the loading scene.
    /// A second call while leaving is ignored (one change of scene at a time).
    void leave(int route, float fadeIn, float delay, float after, bool fadeOutFirst = false);
    /// True once leave() has started.
    bool isLeaving() const { return leaving_; }

    /// Arriving: shows the curtain at once (visible, opaque) with the current loading picture.
    /// Call when the scene is built, so the first frame already shows it.
    void cover();
    /// Arriving: fades the layer and the picture out over `seconds`, then hides them.
    void uncover(float seconds);

    /// Shows picture n (1..13) and leaves the others as they are; out of range: nothing.
    void setPictureVisible(int n);
    /// The key of picture n: "layer" + n in three digits.
    static std::string pictureKey(int n);

    /// True while the curtain is shown in the running scene, that is while it takes every touch.
    bool isTakingTouches() const;

    /// Registers the touch guard.
    void onEnter() override;
    /// Unregisters the touch guard.
    void onExit() override;

    Curtain();
    ~Curtain() override;

private:
    class TouchGuard;
    /// Asked first about every touch; swallows it while the curtain is visible. A separate handler
    /// so that the layer's own touch behaviour (FyxBase) stays as the scene file made it.
    std::unique_ptr<TouchGuard> guard_;
    bool leaving_ = false;
};

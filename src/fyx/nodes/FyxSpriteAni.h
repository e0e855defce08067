#pragma once
/// @file FyxSpriteAni.h
/// A framework sprite that plays a frame animation built from numbered picture files.
///
///     FyxSpriteAni* fish = FyxSpriteAni::create("game/fish01.png");
///     fish->initAni("game/fish", 8, 0.08f, 1, false, 1, 2);   // fish01.png .. fish08.png
///     fish->playAni(true, true, false);                        // forever
///
/// The animation runs as the action with tag 1331; stopping it can put the sprite's own
/// picture (its file name) back.

#include <string>

#include "engine/actions/Animation.h"
#include "engine/base/Ref.h"
#include "fyx/nodes/FyxSprite.h"

namespace engine {
class Action;
}

class FyxSpriteAni : public FyxSprite {
public:
    /// The action tag of the playing animation.
    static constexpr int kAnimationTag = 1331;

    /// An autoreleased sprite showing fileName (its picture when no animation plays).
    static FyxSpriteAni* create(const std::string& fileName);
    FyxSpriteAni();
    ~FyxSpriteAni() override;

    /// Stops every action and builds the animation: count files prefix + (first + i)
    /// zero-padded to digits + ".png", each shown for delay seconds, the whole played loops
    /// times; restoreOriginalFrame puts the frame from before back when an Animate ends.
    /// Files that cannot be loaded are left out (logged).
    void initAni(const std::string& prefix, int count, float delay, unsigned loops, bool restoreOriginalFrame,
                 int first, int digits);
    /// Plays the animation (reversed with reverse, repeated forever with forever), after
    /// stopping the one playing (restoreFirst: back to the own picture first). Nothing without
    /// an animation.
    void playAni(bool forever = true, bool restoreFirst = true, bool reverse = false);
    /// Runs action as the animation (tag 1331), after stopping the one playing.
    void playAni(engine::Action* action, bool restoreFirst = true);
    /// Stops the animation; with restore shows the sprite's own picture again.
    void stopAni(bool restore = true);
    /// Re-initialises the sprite from its own file name.
    void restoreToOriginalFrame();
    /// True while the animation action runs.
    bool isAniPlaying() const;
    /// The animation (owned), or null before initAni.
    engine::Animation* getAnimation() const { return animation_.get(); }

private:
    engine::Ref<engine::Animation> animation_;
};

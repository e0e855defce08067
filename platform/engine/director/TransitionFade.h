#pragma once
/// @file TransitionFade.h
/// The scene the director shows while it fades from one scene to the next through a colour:
/// the outgoing scene is drawn under a colour whose opacity rises to full over the first half,
/// then the incoming scene under the colour as it falls back to none. Both scenes run (their
/// actions and timers go on) for the whole fade. Made and driven by the Director.

#include "engine/base/Ref.h"
#include "engine/nodes/Scene.h"

namespace engine {

class LayerColor;

class TransitionFade : public Scene {
public:
    /// An autoreleased fade from `out` (may be null) to `in` over `seconds` through color.
    static TransitionFade* create(Scene* out, Scene* in, float seconds, Color3B color);

    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }
    /// Seconds since the fade started.
    float getElapsed() const { return elapsed_; }
    /// True once the incoming scene is the one drawn (past the half-way point).
    bool isShowingInScene() const { return elapsed_ >= duration_ * 0.5f; }
    /// The colour layer drawn over the scenes (its opacity follows the fade).
    LayerColor* getOverlay() const { return overlay_.get(); }

    /// Starts: the outgoing scene is told its exit transition starts and the incoming one enters.
    void start();
    /// Advances the fade; at the end the director is told.
    void update(float dt) override;
    /// Lets go of both scenes (the director does this once the fade is over).
    void detachScenes();
    /// Draws the scene that shows, then the colour.
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

private:
    Ref<Scene> out_, in_;
    Ref<LayerColor> overlay_;
    float duration_ = 0.f;
    float elapsed_ = 0.f;
    bool finished_ = false;
};

}  // namespace engine

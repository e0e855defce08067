#pragma once
/// @file Animate.h
/// Plays a frame animation on a node.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"

namespace engine {

class Animation;
class FrameTarget;

/// Shows the frames of an Animation one after another on the target, which must implement
/// FrameTarget (any other target is logged when the action starts and left alone). Frame i of
/// n is shown from i/n of each loop on; the last frame is shown at the end. The action lasts
/// the animation's duration. With the animation's restoreOriginalFrame set, the frame the
/// target showed before is put back when the action stops.
class Animate : public ActionInterval {
public:
    /// An autoreleased player of animation (retained). A null animation plays nothing for 0 s.
    static Animate* create(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animate* clone() const override;
    /// The frames in the opposite order, same timing.
    Animate* reverse() const override;

    Animation* getAnimation() const { return animation_.get(); }

protected:
    explicit Animate(Animation* animation);
    void onPrepareRun() override;

private:
    Ref<Animation> animation_;
    FrameTarget* frames_ = nullptr;  // the target as a FrameTarget while running
    Ref<Object> original_;           // the frame before the start, when it is to be restored
    long shown_ = -1;                // the index (over all loops) shown last
};

}  // namespace engine

#pragma once
/// @file Animation.h
/// The frames of a frame animation and their timing.

#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Ref.h"

namespace engine {

/// A list of frame objects (sprite frames, retained), shown for `delayPerUnit` seconds each,
/// the whole list played `loops` times. Animate plays it on a FrameTarget.
class Animation : public Object {
public:
    /// An autoreleased animation of frames (null entries are skipped), each shown for
    /// delayPerUnit seconds, played loops times (at least once).
    static Animation* create(const std::vector<Object*>& frames, float delayPerUnit, unsigned loops = 1);

    const std::vector<Ref<Object>>& getFrames() const { return frames_; }
    /// Appends a frame (null is ignored).
    void addFrame(Object* frame);

    /// Seconds each frame is shown.
    float getDelayPerUnit() const { return delay_; }
    void setDelayPerUnit(float seconds) { delay_ = seconds > 0.f ? seconds : 0.f; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops > 0 ? loops : 1; }
    /// When set, Animate shows the frame the target had before it started once it stops.
    bool getRestoreOriginalFrame() const { return restore_; }
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }

    /// Seconds for all frames and loops.
    float getDuration() const;
    /// A copy (sharing the frame objects), autoreleased.
    Animation* clone() const;

private:
    Animation() = default;

    std::vector<Ref<Object>> frames_;
    float delay_ = 0.f;
    unsigned loops_ = 1;
    bool restore_ = false;
};

}  // namespace engine

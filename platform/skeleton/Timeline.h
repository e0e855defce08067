#pragma once
/// @file Timeline.h
/// The keys of one animated property: a bone's rotation, translation, scale or shear, a slot's
/// attachment or colour, or the draw order. Keys are in ascending time order; each key's curve
/// shapes the way to the next key.
///
/// Bone values are relative to the setup pose, as the skeleton file writes them: rotation and
/// translation and shear are added to it, scale multiplies it. Slot colours are absolute. Rotation
/// between two keys turns the short way (at most 180°).
///
/// Applying with alpha < 1 moves each property that fraction of the way from its current value
/// to the keyed one, which is how the animation state cross-fades. Attachment and draw-order keys
/// cannot be blended; they are applied only when asked (`discrete`). Before the first key a
/// timeline leaves its property alone.

#include <cstddef>
#include <string>
#include <vector>

#include "skeleton/Curve.h"

namespace skeleton {

class Skeleton;

class Timeline {
public:
    enum class Kind { Rotate, Translate, Scale, Shear, Attachment, Color, DrawOrder };

    /// A timeline of frameCount keys for a bone (Rotate … Shear), a slot (Attachment, Color), or
    /// the draw order (target ignored). Fill every key with the setters before use.
    Timeline(Kind kind, int target, size_t frameCount);

    /// What the timeline animates.
    Kind kind() const { return kind_; }
    /// The bone or slot index the timeline animates (-1 for draw order).
    int target() const { return target_; }
    /// The number of keys, and the time of key i (seconds).
    size_t frameCount() const { return times_.size(); }
    float frameTime(size_t i) const { return times_[i]; }
    /// The time of the last key.
    float duration() const { return times_.empty() ? 0.f : times_.back(); }

    /// Sets a value key: rotate (angle), translate, scale and shear (x, y), colour (r, g, b, a).
    void setFrame(size_t i, float time, float v0, float v1 = 0.f, float v2 = 0.f, float v3 = 0.f);
    /// Sets the curve from key i to key i + 1 (linear until set).
    void setCurve(size_t i, Curve curve);
    /// Sets an attachment key; an empty name empties the slot.
    void setAttachmentFrame(size_t i, float time, std::string attachmentName);
    /// Sets a draw-order key: slot indices in drawing order, or empty for the setup order.
    void setDrawOrderFrame(size_t i, float time, std::vector<int> slotOrder);

    /// Poses skeleton at animation time `time` (seconds), alpha of the way from its current pose.
    void apply(Skeleton& skeleton, float time, float alpha, bool discrete) const;

private:
    static size_t strideOf(Kind kind);
    /// The index of the last key at or before time, or -1 before the first key.
    long keyAt(float time) const;
    /// Interpolates value column v between key i and key i + 1 at time; the last key's value after it.
    float valueAt(long i, size_t column, float time) const;

    Kind kind_;
    int target_;
    size_t stride_;
    std::vector<float> times_;
    std::vector<float> values_;
    std::vector<Curve> curves_;
    std::vector<std::string> names_;
    std::vector<std::vector<int>> orders_;
};

}  // namespace skeleton

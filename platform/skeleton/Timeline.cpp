/*
 * Holds the keyframes of one animated property and writes its value at a given time into a
 * skeleton's pose. The frame count is fixed at construction; the setters then fill the frames,
 * whose times must ascend because keyAt searches them by halves. apply takes the key at or before
 * the time, valueAt eases from it towards the next, and alpha blends the result into the pose
 * already there. Attachment and draw-order keys switch without easing.
 */
#include "skeleton/Timeline.h"

#include <algorithm>
#include <cmath>

#include "skeleton/Skeleton.h"

namespace skeleton {
namespace {

/// d wrapped into -180..180, so that turning by it takes the short way.
inline float wrapDegrees(float d) {
    // fmod leaves less than a full turn and keeps the sign, so one correction is enough: 350
    // becomes -10.
    d = std::fmod(d, 360.f);
    if (d > 180.f) d -= 360.f;
    else if (d < -180.f) d += 360.f;
    return d;
}

}  // namespace

size_t Timeline::strideOf(Kind kind) {
    switch (kind) {
        case Kind::Rotate: return 1;
        case Kind::Translate:
        case Kind::Scale:
        case Kind::Shear: return 2;
        case Kind::Color: return 4;
        case Kind::Attachment:
        case Kind::DrawOrder: return 0;
    }
    return 0;
}

Timeline::Timeline(Kind kind, int target, size_t frameCount)
    : kind_(kind), target_(kind == Kind::DrawOrder ? -1 : target), stride_(strideOf(kind)) {
    times_.resize(frameCount, 0.f);
    values_.resize(frameCount * stride_, 0.f);
    // Arrays a kind does not use stay empty, so the index checks in the setters below also turn
    // away calls meant for another kind.
    if (stride_ > 0) curves_.resize(frameCount);
    if (kind == Kind::Attachment) names_.resize(frameCount);
    if (kind == Kind::DrawOrder) orders_.resize(frameCount);
}

void Timeline::setFrame(size_t i, float time, float v0, float v1, float v2, float v3) {
    if (i >= times_.size()) return;
    times_[i] = time;
    const float v[4] = {v0, v1, v2, v3};
    // Frames lie back to back: frame 3 of a Translate timeline fills values_[6] and values_[7].
    for (size_t k = 0; k < stride_; ++k) values_[i * stride_ + k] = v[k];
}

void Timeline::setCurve(size_t i, Curve curve) {
    if (i < curves_.size()) curves_[i] = curve;
}

void Timeline::setAttachmentFrame(size_t i, float time, std::string attachmentName) {
    if (i >= names_.size()) return;
    times_[i] = time;
    names_[i] = std::move(attachmentName);
}

void Timeline::setDrawOrderFrame(size_t i, float time, std::vector<int> slotOrder) {
    if (i >= orders_.size()) return;
    times_[i] = time;
    orders_[i] = std::move(slotOrder);
}

long Timeline::keyAt(float time) const {
    // Finds the first key later than time and steps back one: with keys at 0, 0.5 and 1, time 0.5
    // gives 1. Before the first key this gives -1.
    auto it = std::upper_bound(times_.begin(), times_.end(), time);
    return long(it - times_.begin()) - 1;
}

float Timeline::valueAt(long i, size_t column, float time) const {
    const size_t k = size_t(i);
    const float v = values_[k * stride_ + column];
    if (k + 1 >= times_.size()) return v;
    const float span = times_[k + 1] - times_[k];
    const float next = values_[(k + 1) * stride_ + column];
    // Keeps two keys at the same time from causing a division by zero.
    if (span <= 0.f) return next;
    const float eased = curves_[k].apply((time - times_[k]) / span);
    // From 170 to -170 the turn is 20 degrees, so halfway gives 180 rather than 0.
    if (kind_ == Kind::Rotate) return v + wrapDegrees(next - v) * eased;
    return v + (next - v) * eased;
}

void Timeline::apply(Skeleton& skeleton, float time, float alpha, bool discrete) const {
    const long i = keyAt(time);
    if (i < 0) return;

    switch (kind_) {
        case Kind::Rotate: {
            Bone* bone = skeleton.boneAt(target_);
            if (!bone) return;
            const float target = bone->data().rotation + valueAt(i, 0, time);
            if (alpha >= 1.f) bone->rotation = target;
            else bone->rotation += wrapDegrees(target - bone->rotation) * alpha;
            return;
        }
        case Kind::Translate: {
            Bone* bone = skeleton.boneAt(target_);
            if (!bone) return;
            const BoneData& s = bone->data();
            // Keys are offsets from the setup pose, and alpha is the share of the way moved from
            // the current value: setup 4, key 16, x 10 and alpha 0.25 give 12.5.
            bone->x += (s.x + valueAt(i, 0, time) - bone->x) * alpha;
            bone->y += (s.y + valueAt(i, 1, time) - bone->y) * alpha;
            return;
        }
        case Kind::Scale: {
            Bone* bone = skeleton.boneAt(target_);
            if (!bone) return;
            const BoneData& s = bone->data();
            // Scale keys multiply the setup scale: setup 2 with key 1.5 aims at 3.
            bone->scaleX += (s.scaleX * valueAt(i, 0, time) - bone->scaleX) * alpha;
            bone->scaleY += (s.scaleY * valueAt(i, 1, time) - bone->scaleY) * alpha;
            return;
        }
        case Kind::Shear: {
            Bone* bone = skeleton.boneAt(target_);
            if (!bone) return;
            const BoneData& s = bone->data();
            bone->shearX += (s.shearX + valueAt(i, 0, time) - bone->shearX) * alpha;
            bone->shearY += (s.shearY + valueAt(i, 1, time) - bone->shearY) * alpha;
            return;
        }
        case Kind::Color: {
            Slot* slot = skeleton.slotAt(target_);
            if (!slot) return;
            engine::Color4F& c = slot->color;
            // Colour keys are absolute; the setup colour plays no part.
            c.r += (valueAt(i, 0, time) - c.r) * alpha;
            c.g += (valueAt(i, 1, time) - c.g) * alpha;
            c.b += (valueAt(i, 2, time) - c.b) * alpha;
            c.a += (valueAt(i, 3, time) - c.a) * alpha;
            return;
        }
        case Kind::Attachment: {
            // An attachment cannot be partly shown, so discrete, not alpha, decides whether this
            // key takes effect.
            if (!discrete) return;
            Slot* slot = skeleton.slotAt(target_);
            if (!slot) return;
            const std::string& name = names_[size_t(i)];
            slot->setAttachment(name.empty() ? nullptr : skeleton.getAttachment(target_, name));
            return;
        }
        case Kind::DrawOrder:
            if (discrete) skeleton.setDrawOrder(orders_[size_t(i)]);
            return;
    }
}

}  // namespace skeleton

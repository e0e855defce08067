#pragma once
/// @file FrameTarget.h
/// The interface of nodes that show one frame of a frame animation (sprites), for Animate.

namespace engine {

class Object;

/// A node that can show a frame object (a sprite frame) implements this next to deriving from
/// Node; Animate finds it on its target with dynamic_cast.
class FrameTarget {
public:
    virtual ~FrameTarget() = default;
    /// Shows frame (an object of the implementer's frame type; others are its to ignore).
    virtual void setDisplayFrameObject(Object* frame) = 0;
    /// The frame shown now, or null. Animate retains it to restore it later.
    virtual Object* displayFrameObject() const = 0;
};

}  // namespace engine

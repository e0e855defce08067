#pragma once
/// @file FyxTouchEvent.h
/// The record a framework node hands to its drag and touch-end handlers.

#include <cstdint>

namespace engine {
class Touch;
}

/// One step of a touch on a framework node, made for a single handler call and gone when the
/// handler returns: read it through the handler's argument, keep no pointer to it.
///
/// Units: points. "Parent space" is the coordinate space of the node's parent (where its
/// position lives); "world" is the running scene's space (the touch location).
struct FyxTouchEvent {
    /// For will-move-to and moving: the node's proposed or new position (parent space); a
    /// will-move-to handler may rewrite it to move the node elsewhere. For the other events:
    /// the touch location in parent space (the last known one when the node has no parent).
    float x = 0.f;
    float y = 0.f;
    /// The touch's offset from where it began, parent space.
    float offsetX = 0.f;
    float offsetY = 0.f;
    /// The same offset in world points, signed.
    float worldOffsetX = 0.f;
    float worldOffsetY = 0.f;
    /// The largest absolute world offset from the start reached during this touch.
    float maxWorldOffsetX = 0.f;
    float maxWorldOffsetY = 0.f;
    /// The offset since the previous move, world points.
    float stepX = 0.f;
    float stepY = 0.f;
    /// The offset since the last turn, world points. A turn is a single move step of more than
    /// 20 points against the current direction on either axis; the turn point is the location
    /// before that step (the start location until the first turn).
    float turnOffsetX = 0.f;
    float turnOffsetY = 0.f;
    /// Milliseconds since the touch began, on the monotonic clock; at least 1, so a speed
    /// computed from it never divides by zero.
    int64_t elapsedMs = 1;
    /// The engine touch (not owned).
    engine::Touch* touch = nullptr;
    /// Reserved, always 0.
    intptr_t reserved = 0;
};

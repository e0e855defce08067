#pragma once
/// @file TrackEvent.h
/// What an animation state tells its listeners: an entry started, ended or completed a loop, or
/// one of its keyed user events fired.

#include <string>

#include "engine/base/Handler.h"
#include "skeleton/EventData.h"

namespace skeleton {

class TrackEntry;

enum class TrackEventType {
    /// The entry became the one playing on its track.
    Start,
    /// The entry stopped being the one playing (replaced, cleared, or followed by a queued
    /// entry). Raised once per entry, after its last Complete.
    End,
    /// The entry reached the end of its animation: once for a non-looping entry, at every loop
    /// end for a looping one (loopCount 1, 2, …). Not raised for an entry that is replaced early.
    Complete,
    /// A keyed user event's time was passed (`event` set).
    Event,
};

struct TrackEvent {
    TrackEventType type = TrackEventType::Start;
    int trackIndex = 0;
    /// The entry concerned; alive for the whole call (hold an engine::Ref to keep it longer).
    TrackEntry* entry = nullptr;
    /// Complete: loops finished so far (1 at the first end). Otherwise 0.
    int loopCount = 0;
    /// Event: the keyed event with its name and values. Otherwise null.
    const Event* event = nullptr;

    /// The name of the entry's animation.
    const std::string& animationName() const;
};

/// Receives track events. Bind a member function of an engine object (held weakly: a dead target
/// is not called) or wrap a function object.
using TrackListener = engine::Handler<void(const TrackEvent&)>;

}  // namespace skeleton

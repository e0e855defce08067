#pragma once
/// @file EventData.h
/// User events: the definitions a skeleton file declares, and the keyed events of an animation.

#include <string>

namespace skeleton {

/// A declared event and its default values.
struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
};

/// One key of an animation's event timeline: the event, when it fires, and its values (the
/// declaration's defaults unless the key sets its own).
struct Event {
    /// The declaration, owned by the SkeletonData that owns the animation.
    const EventData* data = nullptr;
    /// Animation time in seconds.
    float time = 0.f;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;

    const std::string& name() const { return data->name; }
};

}  // namespace skeleton

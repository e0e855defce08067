#pragma once
/// @file Touch.h
/// One finger on the screen, in world design points (origin bottom-left, y up).

#include "engine/base/Object.h"
#include "engine/math/Vec2.h"

namespace engine {

class Touch : public Object {
public:
    /// id is stable for the whole touch; ids may be reused after the finger lifts.
    Touch(int id, Vec2 location) : id_(id), start_(location), previous_(location), location_(location) {}

    /// The finger's id.
    int getId() const { return id_; }
    /// Where the finger is now.
    Vec2 getLocation() const { return location_; }
    /// Where it was at the previous event of this touch.
    Vec2 getPreviousLocation() const { return previous_; }
    /// Where it went down.
    Vec2 getStartLocation() const { return start_; }
    /// Moves the touch: the current location becomes the previous one.
    void moveTo(Vec2 p) { previous_ = location_; location_ = p; }

private:
    int id_;
    Vec2 start_, previous_, location_;
};

}  // namespace engine

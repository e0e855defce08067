#pragma once
/// @file MoveTo.h
/// Moves the target to a position over a duration.

#include "engine/actions/MoveBy.h"

namespace engine {

/// Moves the target from where it is at the start to position (in its parent's space, points)
/// over duration seconds, in a straight line at constant speed. It ends exactly at position:
/// unlike MoveBy it is absolute and overrides other motion of the target.
class MoveTo : public MoveBy {
public:
    /// An autoreleased move to position over duration seconds.
    static MoveTo* create(float duration, Vec2 position);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;
    /// No reverse: where it came from is only known once it runs.
    MoveBy* reverse() const override { return nullptr; }

protected:
    MoveTo(float duration, Vec2 position) : MoveBy(duration, Vec2()), end_(position) {}

private:
    Vec2 end_;
};

}  // namespace engine

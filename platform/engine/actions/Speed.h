#pragma once
/// @file Speed.h
/// Runs an action faster or slower.

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace engine {

/// Runs its action (retained; any kind, RepeatForever included) with every step's dt multiplied
/// by speed: 2 runs it twice as fast, 0.5 half as fast, 0 freezes it. It is done when the
/// action is.
class Speed : public Action {
public:
    /// An autoreleased speed change of action (null: logged, finishes at once).
    static Speed* create(Action* action, float speed);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    void step(float dt) override;
    Speed* clone() const override;
    /// The reversed action at the same speed, when the action is a finite one with a reverse.
    Speed* reverse() const;

    float getSpeed() const { return speed_; }
    /// Negative speeds are taken as 0.
    void setSpeed(float speed) { speed_ = speed > 0.f ? speed : 0.f; }
    Action* getInnerAction() const { return inner_.get(); }

protected:
    Speed(Action* action, float speed) : inner_(action) { setSpeed(speed); }

private:
    Ref<Action> inner_;
    float speed_ = 1.f;
};

}  // namespace engine

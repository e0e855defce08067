#pragma once
/// @file EaseFunction.h
/// Applies an easing curve to an interval action.

#include <initializer_list>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Easing.h"
#include "engine/base/Ref.h"

namespace engine {

/// Runs its inner interval action (retained) with eased progress: every update(t) becomes
/// inner->update(curve(t)). It lasts as long as the inner action. The curves are the pure
/// functions of Easing.h, named by EaseType; Eases.h has a named factory for each
/// (`EaseSineOut::create(move)`, `EaseElasticOut::create(move, 0.3f)`).
class EaseFunction : public ActionInterval {
public:
    /// An autoreleased easing of action with curve type and up to four parameters (see
    /// EaseType; missing ones take the curve's defaults). A null action: logged, does nothing.
    static EaseFunction* create(ActionInterval* action, EaseType type, std::initializer_list<float> params = {});

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    EaseFunction* clone() const override;
    /// The reversed inner action with the mirrored curve (sine-in becomes sine-out, and so
    /// on), so the whole plays backwards; null if the inner action has no reverse.
    EaseFunction* reverse() const override;

    EaseType getType() const { return type_; }
    /// Parameter i (0..3) of the curve.
    float getParam(unsigned i) const { return i < 4 ? params_[i] : 0.f; }
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    EaseFunction(ActionInterval* action, EaseType type, const float* params);
    void onPrepareRun() override;

private:
    Ref<ActionInterval> inner_;
    EaseType type_;
    float params_[4];
};

}  // namespace engine

/*
 * Wraps an interval action and passes start, stop and updates on to it, with the progress bent by
 * a curve on the way. Before a run it takes over the inner action's duration. Copying and
 * reversing ask the inner action for its own copy or reverse and wrap the result.
 */
#include "engine/actions/EaseFunction.h"

#include "engine/base/Log.h"

namespace engine {
namespace {
// The parameters a curve uses when the caller gives none.
void defaultParams(EaseType type, float* p) {
    p[0] = p[1] = p[2] = p[3] = 0.f;
    switch (type) {
        case EaseType::ElasticIn:
        case EaseType::ElasticOut:
        case EaseType::ElasticInOut: p[0] = easing::kElasticPeriod; break;
        case EaseType::RateIn:
        case EaseType::RateOut:
        case EaseType::RateInOut: p[0] = 1.f; break;
        case EaseType::Bezier: p[2] = p[3] = 1.f; break;
        default: break;
    }
}
}  // namespace

EaseFunction* EaseFunction::create(ActionInterval* action, EaseType type, std::initializer_list<float> params) {
    if (!action) log(LogLevel::Warning, "engine", "EaseFunction: null action; it does nothing");
    float p[4];
    defaultParams(type, p);
    unsigned i = 0;
    for (float v : params) {
        // Given values replace the defaults from the front and those past the fourth are dropped:
        // {0.5} for Bezier yields 0.5, 0, 1, 1.
        if (i < 4) p[i++] = v;
    }
    auto* e = new EaseFunction(action, type, p);
    e->autorelease();
    return e;
}

EaseFunction::EaseFunction(ActionInterval* action, EaseType type, const float* params)
    : ActionInterval(action ? action->getDuration() : 0.f), inner_(action), type_(type) {
    for (int i = 0; i < 4; ++i) params_[i] = params[i];
}

void EaseFunction::onPrepareRun() {
    if (!inner_) return;
    inner_->prepareRun();
    // Read only after the inner action has prepared, since preparing may change its duration.
    setDuration(inner_->getDuration());
}

void EaseFunction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_ && target) inner_->startWithTarget(target);
}

void EaseFunction::stop() {
    // The inner action is started only with a non-null target, so one that has none is not
    // stopped.
    if (inner_ && inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void EaseFunction::update(float t) {
    // Elastic curves can leave 0..1, so an inner action must cope with progress outside that
    // range, as Animate does by clamping its index.
    if (inner_ && target_) inner_->update(easing::evaluate(type_, t, params_));
}

EaseFunction* EaseFunction::clone() const {
    auto* e = new EaseFunction(inner_ ? inner_->clone() : nullptr, type_, params_);
    e->autorelease();
    return e;
}

EaseFunction* EaseFunction::reverse() const {
    ActionInterval* r = inner_ ? inner_->reverse() : nullptr;
    // Some actions return null here, BezierTo for one.
    if (!r) {
        log(LogLevel::Warning, "engine", "EaseFunction::reverse: the action cannot be reversed");
        return nullptr;
    }
    float p[4] = {params_[0], params_[1], params_[2], params_[3]};
    // The parameters are changed in place, hence the local copy that keeps this action's own curve
    // intact.
    easing::mirrorParams(type_, p);
    auto* e = new EaseFunction(r, easing::mirror(type_), p);
    e->autorelease();
    return e;
}

}  // namespace engine

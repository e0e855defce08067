/*
 * Runs a timed hand-over between two scenes. start puts this scene in the tree and schedules
 * update, which turns the elapsed time into overlay opacity and tells the Director once when the
 * time is up. visit chooses the scene to draw from the same elapsed time, so the swap falls where
 * the overlay is fully opaque.
 */
#include "engine/director/TransitionFade.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/nodes/LayerColor.h"

namespace engine {

TransitionFade* TransitionFade::create(Scene* out, Scene* in, float seconds, Color3B color) {
    auto* t = new TransitionFade();
    t->out_ = out;
    t->in_ = in;
    t->duration_ = std::max(seconds, 0.f);
    t->overlay_ = LayerColor::create(Color4B{color.r, color.g, color.b, 0});
    t->autorelease();
    return t;
}

void TransitionFade::start() {
    // The fade itself is running from here on so that its update is scheduled.
    enterTree();
    scheduleUpdate();
    if (out_) out_->exitTransitionStartTree();
    if (in_) in_->enterTree();
}

void TransitionFade::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    const float half = duration_ * 0.5f;
    float opacity = 0.f;
    if (duration_ <= 0.f) opacity = 0.f;
    else if (elapsed_ < half) opacity = 255.f * elapsed_ / half;
    else opacity = 255.f * std::max(0.f, 1.f - (elapsed_ - half) / half);
    // Adding 0.5 rounds to nearest: with a duration of 2, elapsed 0.5 gives 127.5 and is stored as
    // 128, as is elapsed 1.5 on the way down.
    overlay_->setOpacity(static_cast<uint8_t>(std::clamp(opacity, 0.f, 255.f) + 0.5f));
    if (elapsed_ >= duration_) {
        finished_ = true;
        overlay_->setOpacity(0);
        Director::getInstance()->finishTransition();
    }
}

void TransitionFade::detachScenes() {
    out_ = nullptr;
    in_ = nullptr;
}

void TransitionFade::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    Scene* shown = isShowingInScene() ? in_.get() : out_.get();
    if (shown) shown->visit(renderer, parentToWorld);
    overlay_->visit(renderer, parentToWorld);
}

}  // namespace engine

/*
 * Maps between frame pixels and design points, and turns host finger events into Touch objects.
 * Both size setters end in update, which recomputes the scale, viewport and visible area that the
 * two conversions read. The touch handlers convert each position and keep one Touch per finger id
 * from its begin until its end or cancel.
 */
#include "engine/director/View.h"

#include <algorithm>

#include "engine/touch/TouchDispatcher.h"

namespace engine {

void View::setFrameSize(float w, float h) {
    // Sizes are clamped to at least 1 so that update never divides by zero, even for a minimized
    // window.
    frame_ = Size(std::max(w, 1.f), std::max(h, 1.f));
    update();
}

void View::setDesignResolutionSize(float w, float h) {
    design_ = Size(std::max(w, 1.f), std::max(h, 1.f));
    update();
}

void View::update() {
    scale_ = std::max(frame_.width / design_.width, frame_.height / design_.height);
    const float vw = design_.width * scale_, vh = design_.height * scale_;
    // A 1280 x 720 frame over a 1024 x 768 design gives scale 1.25, a canvas 960 pixels high and a
    // viewport y of -120.
    viewport_ = Rect((frame_.width - vw) / 2.f, (frame_.height - vh) / 2.f, vw, vh);
    visibleSize_ = Size(frame_.width / scale_, frame_.height / scale_);
    visibleOrigin_ = Vec2((design_.width - visibleSize_.width) / 2.f, (design_.height - visibleSize_.height) / 2.f);
}

Vec2 View::screenToDesign(Vec2 px) const {
    // Pixel y runs down and design y runs up, hence the subtraction from the frame height.
    return {(px.x - viewport_.origin.x) / scale_, (frame_.height - px.y - viewport_.origin.y) / scale_};
}

Vec2 View::designToScreen(Vec2 pt) const {
    return {pt.x * scale_ + viewport_.origin.x, frame_.height - (pt.y * scale_ + viewport_.origin.y)};
}

void View::handleTouchesBegin(TouchDispatcher& d, const std::vector<int>& ids, const std::vector<Vec2>& px) {
    std::vector<Touch*> began;
    std::vector<int> movedIds;
    std::vector<Vec2> movedPx;
    const size_t n = std::min(ids.size(), px.size());
    for (size_t i = 0; i < n; ++i) {
        if (touches_.count(ids[i])) {
            movedIds.push_back(ids[i]);
            movedPx.push_back(px[i]);
            continue;
        }
        Ref<Touch> t = Ref<Touch>::adopt(new Touch(ids[i], screenToDesign(px[i])));
        began.push_back(t.get());
        touches_.emplace(ids[i], t);
    }
    if (!movedIds.empty()) handleExisting(d, Phase::Move, movedIds, movedPx);
    if (!began.empty()) d.touchesBegan(began);
}

void View::handleTouchesMove(TouchDispatcher& d, const std::vector<int>& ids, const std::vector<Vec2>& px) {
    handleExisting(d, Phase::Move, ids, px);
}

void View::handleTouchesEnd(TouchDispatcher& d, const std::vector<int>& ids, const std::vector<Vec2>& px) {
    handleExisting(d, Phase::End, ids, px);
}

void View::handleTouchesCancel(TouchDispatcher& d, const std::vector<int>& ids, const std::vector<Vec2>& px) {
    handleExisting(d, Phase::Cancel, ids, px);
}

void View::handleExisting(TouchDispatcher& d, Phase phase, const std::vector<int>& ids, const std::vector<Vec2>& px) {
    std::vector<Ref<Touch>> hold;  // keeps the touches alive while they are delivered
    std::vector<Touch*> list;
    const size_t n = std::min(ids.size(), px.size());
    for (size_t i = 0; i < n; ++i) {
        auto it = touches_.find(ids[i]);
        if (it == touches_.end()) continue;
        it->second->moveTo(screenToDesign(px[i]));
        hold.push_back(it->second);
        list.push_back(it->second.get());
        // A lifted finger leaves the map before delivery; hold keeps its Touch alive until the
        // dispatcher returns.
        if (phase != Phase::Move) touches_.erase(it);
    }
    if (list.empty()) return;
    switch (phase) {
        case Phase::Move: d.touchesMoved(list); break;
        case Phase::End: d.touchesEnded(list); break;
        case Phase::Cancel: d.touchesCancelled(list); break;
    }
}

void View::cancelAllTouches(TouchDispatcher& d) {
    // The ids are copied first because handleExisting erases from touches_ as it goes.
    std::vector<int> ids;
    std::vector<Vec2> px;
    for (auto& [id, t] : touches_) {
        ids.push_back(id);
        px.push_back(designToScreen(t->getLocation()));
    }
    handleExisting(d, Phase::Cancel, ids, px);
}

}  // namespace engine

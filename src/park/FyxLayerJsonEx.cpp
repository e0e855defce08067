/*
 * Turns two-finger movement into a bounded zoom of a draggable layer. The single-touch handlers
 * keep the identity and latest place of the first finger; the multi-touch handlers measure the
 * distance from it to another finger and scale by the change. Each step moves the anchor under the
 * fingers, then asks coversVisibleRect whether the new scale still fills the screen. endZoom
 * restores the anchor and clears the gesture state, so the next zoom starts afresh.
 */
#include "park/FyxLayerJsonEx.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/touch/Touch.h"
#include "fyx/utils/FyxUtils.h"

FyxLayerJsonEx* FyxLayerJsonEx::create(const std::string& fileName) {
    auto* layer = new FyxLayerJsonEx();
    if (!layer->init() || !layer->initFromJsonFile(fileName)) {
        engine::log(engine::LogLevel::Warning, "FyxUtils", "%s: %s", "FyxLayerJsonEx::create",
                    ("cannot build " + fileName).c_str());
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool FyxLayerJsonEx::coversVisibleRect(const engine::Node* node, engine::Vec2 position, float scale) {
    if (!node) return false;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = node->getContentSize();
    const float w = size.width * scale, h = size.height * scale;
    const engine::Vec2 anchor = node->getAnchorPoint();
    // With the anchor ignored for positioning the position is the bottom-left corner.
    const engine::Vec2 a = node->isIgnoreAnchorPointForPosition() ? engine::Vec2() : anchor;
    // The anchor splits the scaled width around the position: at x = 600 with anchor 0.5 and width
    // 2000, the edges are -400 and 1600.
    const float left = position.x - a.x * w, right = position.x + (1.f - a.x) * w;
    const float bottom = position.y - a.y * h, top = position.y + (1.f - a.y) * h;
    // Edges that exactly meet the visible rectangle count as covering it.
    return left <= origin.x && right >= win.width - origin.x && bottom <= origin.y && top >= win.height - origin.y;
}

bool FyxLayerJsonEx::checkSceneAllIn(float scale) const { return coversVisibleRect(this, getPosition(), scale); }

// --- Touch -------------------------------------------------------------------------------------

bool FyxLayerJsonEx::touchBegan(engine::Touch* touch) {
    // A touch the base declines is not tracked, so the finger already remembered stays in place.
    if (!FyxLayerJson::touchBegan(touch)) return false;
    trackedId_ = touch->getId();
    trackedWorld_ = touch->getLocation();
    return true;
}

void FyxLayerJsonEx::touchMoved(engine::Touch* touch) {
    FyxLayerJson::touchMoved(touch);
    if (touch && touch->getId() == trackedId_) trackedWorld_ = touch->getLocation();
}

void FyxLayerJsonEx::touchEnded(engine::Touch* touch) {
    FyxLayerJson::touchEnded(touch);
    // Only the tracked finger clears the id; the end of another touch leaves it alone.
    if (touch && touch->getId() == trackedId_) trackedId_ = -1;
}

void FyxLayerJsonEx::touchCancelled(engine::Touch* touch) {
    FyxLayerJson::touchCancelled(touch);
    if (touch && touch->getId() == trackedId_) trackedId_ = -1;
}

void FyxLayerJsonEx::touchesBegan(const std::vector<engine::Touch*>& touches) {
    // FyxBase marks the gesture (no click, no drag while it lasts).
    FyxLayerJson::touchesBegan(touches);
    // A zoom needs a drag touch already held and scaling or rotating enabled. With rotating alone
    // the gesture is marked, but touchesMoved leaves the scale unchanged.
    if (!isTouching() || !(isScaleAble() || isRotateAble())) return;
    for (engine::Touch* t : touches) {
        if (t && t->getId() != trackedId_) {
            zooming_ = true;
            return;
        }
    }
}

// Unlike the other touch handlers this one does not call the base, because the zoom here replaces
// the base's two-finger handling.
void FyxLayerJsonEx::touchesMoved(const std::vector<engine::Touch*>& touches) {
    if (!isTouching() || !zooming_) return;
    for (engine::Touch* t : touches) {
        if (!t || t->getId() == trackedId_) continue;
        const engine::Vec2 other = t->getLocation();
        const double dx = static_cast<double>(other.x) - trackedWorld_.x;
        const double dy = static_cast<double>(other.y) - trackedWorld_.y;
        const double distance = std::sqrt(dx * dx + dy * dy);
        // The first step has no earlier distance to compare with, so it only records one and the
        // layer does not jump.
        if (previousDistance_ != 0.0 && isScaleAble()) {
            // Zoom about the midpoint of the fingers: the anchor moves there, the layer stays put.
            const engine::Size size = getContentSize();
            if (size.width > 0.f && size.height > 0.f) {
                // The anchor is a fraction of the unscaled content size, so the midpoint is
                // converted to the layer's own space and divided by that size. An empty size would
                // divide by zero.
                const engine::Vec2 pivot = convertToNodeSpace((other + trackedWorld_) * 0.5f);
                FyxUtils::setNodeAnchorPoint(this, engine::Vec2(pivot.x / size.width, pivot.y / size.height));
            }
            double width = engine::Director::getInstance()->getWinSize().width;
            if (!(width > 0.0)) width = 1024.0;
            // The change is measured against the window width: fingers going from 200 to 250 apart
            // in a width of 1000 give 1 + 2 * 50 / 1000 = 1.1, so scale 0.5 becomes 0.55.
            const double factor = 1.0 + 2.0 * (distance - previousDistance_) / width;
            // std::clamp requires its bounds in order, so limits set the wrong way round are
            // swapped here.
            const float lo = std::min(getMinScale(), getMaxScale()), hi = std::max(getMinScale(), getMaxScale());
            const float scale = std::clamp(static_cast<float>(getScale() * factor), lo, hi);
            // A step that would uncover the screen is refused: the layer keeps its scale.
            if (checkSceneAllIn(scale)) setScale(scale);
        }
        // Recorded even when the step was refused, so the next step counts only new finger
        // movement.
        previousDistance_ = distance;
        return;  // only the first other finger counts
    }
}

void FyxLayerJsonEx::touchesEnded(const std::vector<engine::Touch*>& touches) {
    FyxLayerJson::touchesEnded(touches);
    endZoom();
}

void FyxLayerJsonEx::touchesCancelled(const std::vector<engine::Touch*>& touches) {
    FyxLayerJson::touchesCancelled(touches);
    endZoom();
}

void FyxLayerJsonEx::endZoom() {
    // Back to positioning by the bottom-left corner, which the owner's drag rules rely on.
    if (getAnchorPoint() != engine::Vec2()) FyxUtils::setNodeAnchorPoint(this, engine::Vec2());
    zooming_ = false;
    // Zero marks the next gesture's first step; an old distance would make the scale jump.
    previousDistance_ = 0.0;
}

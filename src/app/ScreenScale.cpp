/*
 * Derives the layout factors from the director's visible size and enlarges pictures that fall
 * short of it.
 */
#include "app/ScreenScale.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/nodes/Node.h"

float TO_SCALE_WIDTH = 1.f;
float TO_SCALE_HEIGHT = 1.f;

void updateScreenScale() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // A director without a view answers a zero size: keep the factors usable rather than zero.
    TO_SCALE_WIDTH = visible.width > 0.f ? visible.width / 1024.f : 1.f;
    TO_SCALE_HEIGHT = visible.height > 0.f ? visible.height / 768.f : 1.f;
}

void coverVisibleScreen(engine::Node* node) {
    if (!node) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Rect box = node->getBoundingBoxInWorld();
    if (box.size.width <= 0.f || box.size.height <= 0.f) return;
    // The larger ratio closes the wider gap: a 1000 × 600 box on a 1024 × 576 view gives 1.024 and
    // 0.96, so both axes grow by 1.024. The box already includes the node's scale, hence the
    // multiplication.
    const float factor = std::max(visible.width / box.size.width, visible.height / box.size.height);
    if (factor > 1.f) node->setScale(node->getScaleX() * factor, node->getScaleY() * factor);
}

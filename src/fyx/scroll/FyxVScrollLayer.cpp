/*
 * Makes vertical scroll layers in two stages: the plain create() allocates, initialises and
 * autoreleases, and the longer one then hands its arguments to initWithItems().
 */
#include "fyx/scroll/FyxVScrollLayer.h"

FyxVScrollLayer* FyxVScrollLayer::create() {
    auto* layer = new FyxVScrollLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

FyxVScrollLayer* FyxVScrollLayer::create(engine::Array* items, const engine::Rect& scrollRect,
                                         const engine::Rect* touchRect, bool lazyLoad, const FyxTouchHandler& onClick,
                                         uint8_t pressOpacity, engine::Color3B pressColor, bool clickableItems,
                                         bool itemTouchLimited, bool clip, float spacing, bool itemDrag) {
    FyxVScrollLayer* layer = create();
    // The layer is already initialised and autoreleased here, so the caller must retain it or add
    // it to a parent to keep it.
    if (layer)
        layer->initWithItems(items, scrollRect, touchRect, lazyLoad, onClick, pressOpacity, pressColor, clickableItems,
                             itemTouchLimited, clip, spacing, itemDrag);
    return layer;
}

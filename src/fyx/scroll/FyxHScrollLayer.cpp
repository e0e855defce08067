/*
 * Makes autoreleased rows by constructing, running init and deleting on failure, with all layout
 * and scrolling left to the base class.
 */
#include "fyx/scroll/FyxHScrollLayer.h"

// init runs here rather than in the constructor, so its virtual call to isHScrollbox already gets
// this class's answer and unlocks x.
FyxHScrollLayer* FyxHScrollLayer::create() {
    auto* layer = new FyxHScrollLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

FyxHScrollLayer* FyxHScrollLayer::create(engine::Array* items, const engine::Rect& scrollRect,
                                         const engine::Rect* touchRect, bool lazyLoad, const FyxTouchHandler& onClick,
                                         uint8_t pressOpacity, engine::Color3B pressColor, bool clickableItems,
                                         bool itemTouchLimited, bool clip, float spacing, bool itemDrag) {
    FyxHScrollLayer* layer = create();
    if (layer)
        layer->initWithItems(items, scrollRect, touchRect, lazyLoad, onClick, pressOpacity, pressColor, clickableItems,
                             itemTouchLimited, clip, spacing, itemDrag);
    return layer;
}

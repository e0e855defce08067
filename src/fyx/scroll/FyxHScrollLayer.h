#pragma once
/// @file FyxHScrollLayer.h
/// The scroll layer of a row: items from the window's left edge to the right, dragged along x.
/// Everything else is FyxScrollLayer's.

#include "fyx/scroll/FyxScrollLayer.h"

class FyxHScrollLayer : public FyxScrollLayer {
public:
    /// An autoreleased empty row (for initWithItems or initWithSubNodes later); null when init
    /// fails.
    static FyxHScrollLayer* create();
    /// An autoreleased row laid out as FyxScrollLayer::initWithItems says.
    static FyxHScrollLayer* create(engine::Array* items, const engine::Rect& scrollRect,
                                   const engine::Rect* touchRect = nullptr, bool lazyLoad = false,
                                   const FyxTouchHandler& onClick = FyxTouchHandler(), uint8_t pressOpacity = 255,
                                   engine::Color3B pressColor = engine::Color3B::white(), bool clickableItems = true,
                                   bool itemTouchLimited = false, bool clip = true, float spacing = 0.f,
                                   bool itemDrag = false);

    bool isHScrollbox() const override { return true; }

protected:
    FyxHScrollLayer() = default;
};

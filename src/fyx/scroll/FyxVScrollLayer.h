#pragma once
/// @file FyxVScrollLayer.h
/// The scroll layer of a column: items from the window's top edge downwards, dragged along y.
/// Everything else is FyxScrollLayer's.

#include "fyx/scroll/FyxScrollLayer.h"

class FyxVScrollLayer : public FyxScrollLayer {
public:
    /// An autoreleased empty column (for initWithItems or initWithSubNodes later); null when init
    /// fails.
    static FyxVScrollLayer* create();
    /// An autoreleased column laid out as FyxScrollLayer::initWithItems says.
    static FyxVScrollLayer* create(engine::Array* items, const engine::Rect& scrollRect,
                                   const engine::Rect* touchRect = nullptr, bool lazyLoad = false,
                                   const FyxTouchHandler& onClick = FyxTouchHandler(), uint8_t pressOpacity = 255,
                                   engine::Color3B pressColor = engine::Color3B::white(), bool clickableItems = true,
                                   bool itemTouchLimited = false, bool clip = true, float spacing = 0.f,
                                   bool itemDrag = false);

    bool isHScrollbox() const override { return false; }

protected:
    FyxVScrollLayer() = default;
};

#pragma once
/// @file FyxLayerJsonEx.h
/// A layer built from a UI scene file that the player drags with one finger and zooms with two,
/// and that never shows anything outside itself: the park's map is one.
///
///     FyxLayerJsonEx* map = FyxLayerJsonEx::create("game/json/map.json");
///     map->setScaleAble(true);
///     map->setMinScale(0.37f);
///     map->setMaxScale(1.3f);
///
/// Dragging is FyxBase's (move-able, with a will-move-to handler that the owner uses to keep the
/// layer on screen). Zooming replaces FyxBase's two-finger handling: the zoom turns about the
/// midpoint of the two fingers (the layer's anchor is moved there for the gesture, without moving
/// the layer on screen, and put back at (0, 0) when the fingers lift), the scale stays within
/// [minScale, maxScale], and a step that would uncover any part of the visible rectangle is
/// refused, so the layer keeps its last scale.
///
/// Coordinates: the covering test compares the layer's corners, computed from its position in
/// its parent's space, with the visible rectangle of the design canvas. The parent is expected to
/// stand at the world origin without scale (a scene's full-screen layer), as the park's does.
///
/// Ownership: the factory answers an autoreleased node. Game thread only.

#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "fyx/scenefile/FyxLayerJson.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine

class FyxLayerJsonEx : public FyxLayerJson {
public:
    /// Builds the layer from the scene file as FyxLayerJson does. Autoreleased; null (logged)
    /// when the file cannot be built.
    static FyxLayerJsonEx* create(const std::string& fileName);

    /// Whether the layer, at its current position and anchor but at scale, covers the visible
    /// rectangle.
    bool checkSceneAllIn(float scale) const;
    /// Whether node, with its anchor and content size, at position (its parent's space) and at
    /// a uniform scale, covers the visible rectangle: its left edge at or left of the visible
    /// origin x, its right edge at or right of the window width less that x, and likewise
    /// bottom and top.
    static bool coversVisibleRect(const engine::Node* node, engine::Vec2 position, float scale);

    // --- Touch: one tracked finger drags (FyxBase), a second one zooms ---------------------------

    /// Claims the touch as FyxBase does and remembers it as the tracked finger.
    bool touchBegan(engine::Touch* touch) override;
    /// FyxBase's move, then remembers where the tracked finger is.
    void touchMoved(engine::Touch* touch) override;
    /// FyxBase's end; the tracked finger is forgotten.
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;
    /// A finger other than the tracked one starts a zoom gesture (no click).
    void touchesBegan(const std::vector<engine::Touch*>& touches) override;
    /// The zoom step of the first finger that is not the tracked one (see the file comment).
    void touchesMoved(const std::vector<engine::Touch*>& touches) override;
    /// The gesture ends: the anchor goes back to (0, 0) without moving the layer.
    void touchesEnded(const std::vector<engine::Touch*>& touches) override;
    void touchesCancelled(const std::vector<engine::Touch*>& touches) override;

    /// True while a two-finger zoom is in progress.
    bool isZooming() const { return zooming_; }

private:
    void endZoom();

    int trackedId_ = -1;
    engine::Vec2 trackedWorld_;       // the tracked finger's latest location (world)
    bool zooming_ = false;
    double previousDistance_ = 0.0;   // 0 until the gesture's first step
};

#pragma once
/// @file FyxScrollFixture.h
/// The fixture of the scroll-layer suites: a Stage running an empty scene, pictures written
/// into the Stage's data folder, and scroll layers built on one geometry:
/// - a row's window is x 100 .. 500, y 300 .. 400; a column's is x 300 .. 400, y 100 .. 500
///   (both 400 points along the axis, in the scene's space, the layer at (0, 0));
/// - items are 100 × 100 sprites, so four fill a page.
/// "Forward" below is the way the finger goes to bring later content in: left for a row, up
/// for a column.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "engine/textures/Image.h"
#include "engine/textures/TextureCache.h"
#include "engine/touch/Touch.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/scroll/FyxHScrollLayer.h"
#include "fyx/scroll/FyxScrollItem.h"
#include "fyx/scroll/FyxVScrollLayer.h"
#include "fyx/utils/FyxUtils.h"
#include "FyxNodeFixture.h"
#include "support/Stage.h"

namespace fyxscrolltest {

/// Writes down what a scroll layer reports.
class ScrollRecorder : public engine::Object {
public:
    void onClick(engine::Node* n, engine::Touch*) { clicked.push_back(n); }
    void onPageChange(engine::Node*, int now, int old) { pages.emplace_back(now, old); }
    void onStopped(engine::Node*) { ++stopped; }
    bool onDragBegan(engine::Node* n, engine::Touch*) {
        dragBegan.push_back(n);
        return allowDrag;
    }
    void onDragMoving(engine::Node*, FyxTouchEvent* e) { dragMoves.push_back(*e); }
    void onDragEnded(engine::Node* n, FyxTouchEvent*) { dragEnded.push_back(n); }
    void onButton(engine::Node* n, engine::Touch*) { buttons.push_back(n ? n->getTag() : 0); }

    std::vector<engine::Node*> clicked;
    std::vector<std::pair<int, int>> pages;
    int stopped = 0;
    std::vector<engine::Node*> dragBegan;
    std::vector<FyxTouchEvent> dragMoves;
    std::vector<engine::Node*> dragEnded;
    std::vector<int> buttons;
    bool allowDrag = true;
};

/// The framework node fixture (stage, running scene, settings store, writePng) plus scroll helpers.
class FyxScrollTest : public fyxnodetest::FyxNodeTest {
protected:
    static constexpr float kItem = 100.f;
    static constexpr float kWindow = 400.f;

    /// The picture of item i ("items/itemNN.png", 100 × 100), written on first use.
    std::string itemFile(int i) {
        const std::string name = "items/item" + std::to_string(100 + i).substr(1) + ".png";
        if (!std::filesystem::exists(std::filesystem::path(stage.dataDir()) / name))
            writePng(name, static_cast<int>(kItem), static_cast<int>(kItem));
        return name;
    }

    /// n items of length (along either axis) each; load false makes sprites that load later.
    engine::Array* makeItems(int n, float length = kItem, bool load = true) {
        engine::Array* items = engine::Array::create();
        for (int i = 0; i < n; ++i) {
            FyxSprite* s = load ? FyxSprite::create(itemFile(i)) : FyxSprite::spriteWithoutLoad(itemFile(i));
            items->add(FyxScrollItem::create(s, length, length));
        }
        return items;
    }

    static engine::Rect rowWindow() { return engine::Rect(100.f, 300.f, kWindow, 100.f); }
    static engine::Rect columnWindow() { return engine::Rect(300.f, 100.f, 100.f, kWindow); }

    /// A row or column of the given items in the scene, paging as asked, clicks recorded.
    FyxScrollLayer* addLayer(bool horizontal, engine::Array* items, bool paging, bool lazy = false,
                             float spacing = 0.f, bool itemDrag = false, bool clip = true) {
        const FyxTouchHandler click(rec.get(), &ScrollRecorder::onClick);
        FyxScrollLayer* layer = nullptr;
        if (horizontal)
            layer = FyxHScrollLayer::create(items, rowWindow(), nullptr, lazy, click, 255, engine::Color3B::white(),
                                            true, false, clip, spacing, itemDrag);
        else
            layer = FyxVScrollLayer::create(items, columnWindow(), nullptr, lazy, click, 255, engine::Color3B::white(),
                                            true, false, clip, spacing, itemDrag);
        layer->setIsPaging(paging);
        layer->setOnPageChange(rec.get(), &ScrollRecorder::onPageChange);
        layer->setOnScrollStoped(rec.get(), &ScrollRecorder::onStopped);
        layer->setOnDragBegan(rec.get(), &ScrollRecorder::onDragBegan);
        layer->setOnDragMoving(rec.get(), &ScrollRecorder::onDragMoving);
        layer->setOnDragEnded(rec.get(), &ScrollRecorder::onDragEnded);
        scene->addChild(layer);
        return layer;
    }

    /// The layer's position along its axis.
    static float along(FyxScrollLayer* layer) {
        return layer->isHScrollbox() ? layer->getPositionX() : layer->getPositionY();
    }
    /// How far the content has gone forward from its beginning (positive = later content shown).
    static float travelled(FyxScrollLayer* layer) {
        return layer->isHScrollbox() ? -layer->getPositionX() : layer->getPositionY();
    }

    /// A point in the middle of the window, `at` points from its start edge along the axis.
    static engine::Vec2 windowPoint(bool horizontal, float at) {
        return horizontal ? engine::Vec2(100.f + at, 350.f) : engine::Vec2(350.f, 500.f - at);
    }

    /// Drags the finger `forward` points forward (negative: backward) from `at` points into the
    /// window, over seconds.
    void swipe(bool horizontal, float at, float forward, double seconds) {
        const engine::Vec2 a = windowPoint(horizontal, at);
        const engine::Vec2 d = horizontal ? engine::Vec2(-forward, 0.f) : engine::Vec2(0.f, forward);
        stage.drag(a, a + d, seconds);
    }

    engine::Ref<ScrollRecorder> rec = engine::makeRef<ScrollRecorder>();
};

/// The same fixture run once for a row (true) and once for a column (false).
class FyxScrollAxisTest : public FyxScrollTest, public ::testing::WithParamInterface<bool> {
protected:
    bool horizontal() const { return GetParam(); }
};

inline std::string axisName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Row" : "Column"; }

/// Names the cases of an (axis, case) table.
template <class T>
std::string axisAndIndexName(const ::testing::TestParamInfo<std::tuple<bool, T>>& info) {
    return std::string(std::get<0>(info.param) ? "Row" : "Column") + "_" + std::to_string(info.index);
}

}  // namespace fyxscrolltest

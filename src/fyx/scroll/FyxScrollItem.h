#pragma once
/// @file FyxScrollItem.h
/// One entry of a scroll layer's row or column: a framework node and the slot it takes.
///
/// The slot (width × height, points) is the space the item occupies in the row (its width
/// counts) or the column (its height counts); the node is placed inside it by the scroll layer
/// and need not have the same size (a picture that loads later keeps its slot).
///
/// Ownership: the item retains its node. Item arrays made by the helpers below are autoreleased
/// engine::Arrays of autoreleased items; the scroll layer retains the array it is given.
///
/// Sizes: wherever a helper takes a width and a height, a value of 0 or below means "the node's
/// own scaled size". A sprite made without loading shows a placeholder until it loads, so lazily
/// loaded items need an explicit slot size.

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Ref.h"

namespace engine {
class Array;
class Node;
}  // namespace engine

class FyxBase;

class FyxScrollItem : public engine::Object {
public:
    /// An autoreleased item for a framework node (sprite, layer or skeleton) with a slot of
    /// width × height points (0 or below: the node's scaled size). Null, logged, when node is
    /// null or not a framework node.
    static FyxScrollItem* create(engine::Node* node, float width, float height);
    /// An autoreleased item for a framework node whose slot is its scaled content size. Null,
    /// logged, for null.
    static FyxScrollItem* itemWithFyxBase(FyxBase* base);

    /// The framework part of the item's node.
    FyxBase* getContentFyxBase() const { return base_; }
    /// The item's node (owned by the item; also by the scroll layer once added).
    engine::Node* getContentNode() const { return node_.get(); }
    /// The slot, points.
    float getWidth() const { return width_; }
    float getHeight() const { return height_; }
    void setWidth(float width) { width_ = width; }
    void setHeight(float height) { height_ = height; }

    // --- Item arrays ---------------------------------------------------------------------------
    // Every helper answers an autoreleased engine::Array of FyxScrollItem (never null; entries
    // that cannot be made are logged and skipped). With load false the sprites are made without
    // loading (they show the placeholder until the scroll layer loads them).

    /// One FyxSprite per file name (engine::String entries of files).
    static engine::Array* itemsSpriteWithFileArray(engine::Array* files, float width, float height, bool load);
    /// One FyxSprite per file name.
    static engine::Array* itemsSpriteWithFileVector(const std::vector<std::string>& files, float width,
                                                    float height, bool load);
    /// One FyxSprite per ".png" file of folder (relative: through the search folders), sorted by
    /// name.
    static engine::Array* itemsSpriteWithFolder(const std::string& folder, float width, float height, bool load);
    /// As itemsSpriteWithFileArray, each sprite centred in its own FyxLayer of the slot's size.
    static engine::Array* itemsLayerWithFileArray(engine::Array* files, float width, float height, bool load);
    /// As itemsSpriteWithFileVector, each sprite wrapped in its own FyxLayer.
    static engine::Array* itemsLayerWithFileVector(const std::vector<std::string>& files, float width,
                                                   float height, bool load);
    /// As itemsSpriteWithFolder, each sprite wrapped in its own FyxLayer.
    static engine::Array* itemsLayerWithFolder(const std::string& folder, float width, float height, bool load);
    /// One item per framework node of nodes (other entries are skipped), each slot its node's
    /// scaled size.
    static engine::Array* itemsWithFyxBaseArray(engine::Array* nodes);
    /// New items whose nodes are FyxLayers of each given item's slot size holding that item's
    /// node, centred (the node is taken from its parent, if it has one).
    static engine::Array* itemsSpriteToLayer(engine::Array* items);

    /// Wraps node in a new autoreleased FyxLayer of width × height points with the node's box
    /// centred in it (the node is taken from its parent first). Null for null.
    static engine::Node* wrapInLayer(engine::Node* node, float width, float height);

private:
    FyxScrollItem() = default;
    static engine::Array* spriteItems(const std::vector<std::string>& files, float width, float height, bool load,
                                      bool wrap);

    engine::Ref<engine::Node> node_;
    FyxBase* base_ = nullptr;  // the framework part of node_
    float width_ = 0.f;
    float height_ = 0.f;
};

/*
 * Pairs framework nodes with the slots they take in a scroll layer, and builds whole arrays of
 * such pairs from picture files, folders, nodes or existing items. The six file helpers first
 * reduce their input to a list of names and then share spriteItems, which makes the sprites, wraps
 * them in layers if asked, and hands them to create. create is the one place where an item gets
 * its node, its framework part and its slot. wrapInLayer does the centring for both the layer
 * helpers and itemsSpriteToLayer.
 */
#include "fyx/scroll/FyxScrollItem.h"

#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Node.h"
#include "fyx/nodes/FyxLayer.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/touch/FyxBase.h"

using engine::Array;
using engine::Node;

FyxScrollItem* FyxScrollItem::create(Node* node, float width, float height) {
    FyxBase* base = FyxBase::convertToFyxBase(node);
    if (!base) {
        engine::log(engine::LogLevel::Debug, "FyxUtils", "%s: %s", "FyxScrollItem::create",
                    node ? "not a framework node" : "no node");
        return nullptr;
    }
    auto* item = new FyxScrollItem();
    item->node_ = node;
    item->base_ = base;
    // Each missing side is filled in on its own: width 0 and height 80 for a node of scaled size
    // 100 x 60 give a slot of 100 x 80.
    if (width <= 0.f || height <= 0.f) {
        const engine::Size s = base->getContentScaleSize();
        if (width <= 0.f) width = s.width;
        if (height <= 0.f) height = s.height;
    }
    item->width_ = width;
    item->height_ = height;
    item->autorelease();
    return item;
}

FyxScrollItem* FyxScrollItem::itemWithFyxBase(FyxBase* base) {
    if (!base) {
        engine::log(engine::LogLevel::Debug, "FyxUtils", "%s: %s", "itemWithFyxBase", "no node");
        return nullptr;
    }
    return create(base->nodeInstance(), 0.f, 0.f);
}

Node* FyxScrollItem::wrapInLayer(Node* node, float width, float height) {
    if (!node) return nullptr;
    FyxBase* base = FyxBase::convertToFyxBase(node);
    // A plain engine node has no getContentScaleSize, so its content size is multiplied by its
    // scale factors to get the same measure.
    if (width <= 0.f || height <= 0.f) {
        const engine::Size s = base ? base->getContentScaleSize()
                                    : engine::Size(node->getContentSize().width * node->getScaleX(),
                                                   node->getContentSize().height * node->getScaleY());
        if (width <= 0.f) width = s.width;
        if (height <= 0.f) height = s.height;
    }
    FyxLayer* layer = FyxLayer::create();
    if (!layer) return nullptr;
    // Leaving the old parent may drop the last other owner, so this reference keeps the node alive
    // until the new layer has taken it.
    engine::Ref<Node> keep(node);
    node->removeFromParent(false);
    layer->setContentSize(engine::Size(width, height));
    // Centre the node's box whatever its anchor: its anchor sits at the same fraction of the box.
    const engine::Size size = node->getContentSize();
    const float w = size.width * node->getScaleX(), h = size.height * node->getScaleY();
    // A node that ignores its anchor is placed by its corner, which equals an anchor of (0, 0) in
    // the formula below.
    const engine::Vec2 a = node->isIgnoreAnchorPointForPosition() ? engine::Vec2() : node->getAnchorPoint();
    // In a slot 100 wide, a node 40 wide with anchor 0 gets x = 50 - 20 = 30 and covers 30 to 70;
    // with anchor 0.5 it gets x = 50 and covers the same span.
    node->setPosition(width * 0.5f + (a.x - 0.5f) * w, height * 0.5f + (a.y - 0.5f) * h);
    if (base) layer->addChild2(base);
    else layer->addChild(node);
    return layer;
}

// Empty names and sprites that cannot be made are left out, so an item's index may be lower than
// its file's index in the list.
Array* FyxScrollItem::spriteItems(const std::vector<std::string>& files, float width, float height, bool load,
                                  bool wrap) {
    Array* items = Array::create();
    for (const std::string& file : files) {
        if (file.empty()) continue;
        FyxSprite* sprite = load ? FyxSprite::create(file) : FyxSprite::spriteWithoutLoad(file);
        if (!sprite) continue;
        Node* node = wrap ? wrapInLayer(sprite, width, height) : sprite;
        items->add(create(node, width, height));
    }
    return items;
}

namespace {
// Keeps the order of the array and drops entries that are not strings; null gives an empty list.
std::vector<std::string> namesOf(Array* files) {
    std::vector<std::string> names;
    if (!files) return names;
    for (const auto& entry : *files)
        if (auto* s = dynamic_cast<engine::String*>(entry.get())) names.push_back(s->value());
    return names;
}

// Trailing slashes are cut first so that "ui//" and "ui" both give paths such as "ui/a.png", while
// an empty folder gives the bare names.
std::vector<std::string> pngFilesOf(const std::string& folder) {
    std::string dir = folder;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    std::vector<std::string> files;
    for (const std::string& name : engine::FileUtils::shared().listFiles(dir, ".png"))
        files.push_back(dir.empty() ? name : dir + "/" + name);
    return files;
}
}  // namespace

Array* FyxScrollItem::itemsSpriteWithFileArray(Array* files, float width, float height, bool load) {
    return spriteItems(namesOf(files), width, height, load, false);
}

Array* FyxScrollItem::itemsSpriteWithFileVector(const std::vector<std::string>& files, float width, float height,
                                                bool load) {
    return spriteItems(files, width, height, load, false);
}

Array* FyxScrollItem::itemsSpriteWithFolder(const std::string& folder, float width, float height, bool load) {
    return spriteItems(pngFilesOf(folder), width, height, load, false);
}

Array* FyxScrollItem::itemsLayerWithFileArray(Array* files, float width, float height, bool load) {
    return spriteItems(namesOf(files), width, height, load, true);
}

Array* FyxScrollItem::itemsLayerWithFileVector(const std::vector<std::string>& files, float width, float height,
                                               bool load) {
    return spriteItems(files, width, height, load, true);
}

Array* FyxScrollItem::itemsLayerWithFolder(const std::string& folder, float width, float height, bool load) {
    return spriteItems(pngFilesOf(folder), width, height, load, true);
}

Array* FyxScrollItem::itemsWithFyxBaseArray(Array* nodes) {
    Array* items = Array::create();
    if (!nodes) return items;
    for (const auto& entry : *nodes) {
        FyxBase* base = FyxBase::convertToFyxBase(dynamic_cast<Node*>(entry.get()));
        if (base) items->add(itemWithFyxBase(base));
    }
    return items;
}

// The given items are not changed: they still refer to the bare nodes, which now sit inside the
// new layers. A layer takes over the slot size of its item, so the row or column keeps its
// measurements.
Array* FyxScrollItem::itemsSpriteToLayer(Array* items) {
    Array* wrapped = Array::create();
    if (!items) return wrapped;
    for (const auto& entry : *items) {
        auto* item = dynamic_cast<FyxScrollItem*>(entry.get());
        if (!item || !item->getContentNode()) continue;
        Node* layer = wrapInLayer(item->getContentNode(), item->getWidth(), item->getHeight());
        wrapped->add(create(layer, item->getWidth(), item->getHeight()));
    }
    return wrapped;
}

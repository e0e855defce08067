/*
 * Builds a layer from a property list: the root's attributes first, then sub-sprites, then
 * rectangles.
 */
#include "fyx/plistnode/FyxLayerPList.h"

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/io/PlistReader.h"

FyxLayerPList::FyxLayerPList() = default;

FyxLayerPList* FyxLayerPList::create(const std::string& file, bool lazy) {
    auto* layer = new FyxLayerPList();
    if (!layer->init() || !layer->initFromPListFile(file, lazy)) {
        // Deleted directly, as it has not been given to the autorelease pool yet.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool FyxLayerPList::initFromPListFile(const std::string& file, bool lazy) {
    plistFile_ = file;
    // Children go first: clearSubNodeKeys lets go of the menu only once it is no longer under this
    // layer.
    removeAllChildren(true);
    clearSubNodeKeys();
    // As for FyxSpritePList: an empty root means a missing, malformed or empty file.
    const engine::Ref<engine::Dictionary> root = engine::PlistReader::parseDictionary(file);
    if (root->empty()) {
        engine::log(engine::LogLevel::Warning, "FyxUtils", "%s: %s", "FyxLayerPList::initFromPListFile",
                    (file + ": nothing to read; no layer is made").c_str());
        return false;
    }
    setAttributesFromDict(this, root.get());
    // A failure in the rectangles also takes away the sub-sprites already added.
    if (!loadSpritesFromDict(root.get(), lazy) || !loadRectsFromDict(root.get())) {
        removeAllChildren(true);
        clearSubNodeKeys();
        return false;
    }
    return true;
}

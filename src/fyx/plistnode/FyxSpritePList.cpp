#include "fyx/plistnode/FyxSpritePList.h"

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/io/PlistReader.h"

FyxSpritePList::FyxSpritePList() = default;

FyxSpritePList* FyxSpritePList::create(const std::string& file, bool lazy) {
    auto* sprite = new FyxSpritePList();
    sprite->initWithTexture(nullptr, engine::Rect(), false);
    if (!sprite->initFromPListFile(file, lazy)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool FyxSpritePList::initFromPListFile(const std::string& file, bool lazy) {
    plistFile_ = file;
    clearSubNodeKeys();
    // The reader answers an empty dictionary for a missing or malformed file (and logs why);
    // a node file always says something, so empty means there is nothing to build.
    const engine::Ref<engine::Dictionary> root = engine::PlistReader::parseDictionary(file);
    if (root->empty()) {
        engine::log(engine::LogLevel::Warning, "FyxUtils", "%s: %s", "FyxSpritePList::initFromPListFile",
                    (file + ": nothing to read; no sprite is made").c_str());
        return false;
    }
    loadSpriteFromDict(this, root.get(), lazy);
    if (!loadSpritesFromDict(root.get(), lazy) || !loadRectsFromDict(root.get())) {
        removeAllChildren(true);
        clearSubNodeKeys();
        return false;
    }
    return true;
}

void FyxSpritePList::loadVisibleSpriteTexture(bool async) {
    if (isVisible() && !getSpriteFileName().empty()) loadSpriteTexture(async);
    FyxNodePList::loadVisibleSpriteTexture(async);
}

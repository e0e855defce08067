/*
 * Ties names from a property list to child nodes and rectangles. A key's position in subNodeKeys_
 * is the sub-node's index, and the node carries that index as its tag, either directly under the
 * instance or, once converted, inside the shared menu_. Lookups by key turn the key into an index
 * and then search by tag, so a sub-node's tag must not be changed from outside. Loading sizes the
 * lists first and then fills the slots, which leaves a gap with an empty key wherever an entry was
 * skipped.
 */
#include "fyx/plistnode/FyxNodePList.h"

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/utils/FyxUtils.h"

using engine::Dictionary;
using engine::Node;
using engine::Vec2;

namespace {

void warn(const char* function, const std::string& message) {
    engine::log(engine::LogLevel::Warning, "FyxUtils", "%s: %s", function, message.c_str());
}

/// The text of a String entry, "" when missing or not a String.
std::string text(Dictionary* dict, const char* key) { return dict ? dict->textForKey(key) : std::string(); }

Vec2 point(const std::string& value) {
    // The zeros stand if the parser leaves x and y untouched.
    float x = 0.f, y = 0.f;
    FyxUtils::parsePositionCString(value, x, y);
    return Vec2(x, y);
}

}  // namespace

FyxNodePList::FyxNodePList() = default;
FyxNodePList::~FyxNodePList() = default;

void FyxNodePList::clearSubNodeKeys() {
    subNodeKeys_.clear();
    // A menu still attached to the instance is kept for later conversions. A detached one is let
    // go, so that the next conversion makes and adds a new one. The rectangles are not touched
    // here; loadRectsFromDict clears them itself.
    if (menu_ && menu_->getParent() != getNodeInstance()) menu_ = nullptr;
}

// --- Lookup ------------------------------------------------------------------------------------

int FyxNodePList::getIndexByKey(const std::vector<std::string>& keys, const std::string& key) {
    // The first match wins, so a key added twice through addSubNode finds its earlier index. The
    // answer -1 can go straight into getSubNodeByIndex, which turns it into null.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) return static_cast<int>(i);
    }
    return -1;
}

Node* FyxNodePList::getSubNodeByIndex(int index) {
    // Checked first: untagged children (the menu itself among them) carry the invalid tag -1.
    if (index < 0 || index >= getSubNodeCount()) return nullptr;
    Node* instance = getNodeInstance();
    if (!instance) return nullptr;
    // Direct children come before menu items, so a converted key reaches its item only because the
    // sprite was taken out.
    if (Node* child = instance->getChildByTag(index)) return child;
    return menu_ ? menu_->getChildByTag(index) : nullptr;
}

Node* FyxNodePList::getSubNodeByKey(const std::string& key) { return getSubNodeByIndex(getSubNodeIndexByKey(key)); }

// Null also for an index whose node is something else, such as the menu item made by
// convertSpriteToMenuItem.
FyxSprite* FyxNodePList::getSubSpriteByIndex(int index) { return dynamic_cast<FyxSprite*>(getSubNodeByIndex(index)); }

FyxSprite* FyxNodePList::getSubSpriteByKey(const std::string& key) {
    return dynamic_cast<FyxSprite*>(getSubNodeByKey(key));
}

std::string FyxNodePList::getSubKeyByIndex(int index) const {
    // An empty answer has two causes: the index is out of range, or the entry in that slot was
    // skipped while loading.
    if (index < 0 || index >= getSubNodeCount()) return "";
    return subNodeKeys_[static_cast<size_t>(index)];
}

std::string FyxNodePList::getSubKeyByNode(Node* node) {
    // The tag alone proves nothing, since an unrelated node may carry tag 2 as well. Only if
    // looking up index 2 leads back to this same node is it a sub-node.
    if (!node || getSubNodeByIndex(node->getTag()) != node) return "";
    return getSubKeyByIndex(node->getTag());
}

std::optional<engine::Rect> FyxNodePList::getRectByIndex(int index) const {
    // Only an index out of range gives no value; a slot whose entry was skipped answers a default
    // rectangle.
    if (index < 0 || index >= getRectsCount()) return std::nullopt;
    return rects_[static_cast<size_t>(index)];
}

std::string FyxNodePList::getRectKeyByIndex(int index) const {
    if (index < 0 || index >= getRectsCount()) return "";
    return rectKeys_[static_cast<size_t>(index)];
}

// --- Changing sub-nodes ------------------------------------------------------------------------

void FyxNodePList::setSubNode(int index, Node* node) {
    if (index < 0 || index >= getSubNodeCount()) {
        warn("FyxNodePList::setSubNode", plistFile_ + ": index " + std::to_string(index) + " is not a sub-node");
        return;
    }
    Node* instance = getNodeInstance();
    if (!instance) return;
    // Keeps node alive while the old sub-node is removed, in case the old one held the last
    // reference to it.
    const engine::Ref<Node> keep(node);
    // The old node leaves before the new one arrives, so two children never share the tag through
    // this call. With a null node the slot is emptied but its key stays.
    if (Node* old = getSubNodeByIndex(index); old && old != node) old->removeFromParent(true);
    if (node && node->getParent() != instance) instance->addChild(node, index, index);
}

void FyxNodePList::addSubNode(const std::string& key, Node* node) {
    // Taken before the key is appended: with three keys present the new one gets index, z-order
    // and tag 3. A null node only reserves the key.
    const int index = getSubNodeCount();
    subNodeKeys_.push_back(key);
    if (node) {
        if (Node* instance = getNodeInstance()) instance->addChild(node, index, index);
    }
}

void FyxNodePList::setSubNode(const std::string& key, Node* node) {
    const int index = getSubNodeIndexByKey(key);
    if (index < 0) addSubNode(key, node);
    else setSubNode(index, node);
}

void FyxNodePList::setSubSpriteOnClick(const std::string& key, const FyxTouchHandler& handler, int priority,
                                       const std::string& selectedSuffix, const std::string& selectedName) {
    // A key already converted to a menu item ends in the warning below, because its node is no
    // longer a FyxSprite.
    FyxSprite* sprite = getSubSpriteByKey(key);
    if (!sprite) {
        warn("FyxNodePList::setSubSpriteOnClick", plistFile_ + ": \"" + key + "\" names no sub-sprite");
        return;
    }
    sprite->setOnClick(handler);
    sprite->setClickAble(true);
    sprite->setSwallowsTouches(true);
    sprite->setNewTouchPriority(priority);
    sprite->setSelectedSpriteSuffix(selectedSuffix, selectedName, false);
}

void FyxNodePList::convertSpriteToMenuItem(const std::string& key, bool withSelected, bool withDisabled,
                                           const MenuItemHandler& handler, int priority) {
    FyxSprite* sprite = getSubSpriteByKey(key);
    Node* instance = getNodeInstance();
    if (!sprite || !instance) return;
    // Holds the sprite until the method returns, past its removal from the parent further down.
    const engine::Ref<FyxSprite> keep(sprite);

    const std::string normal = sprite->getSpriteFileName();
    engine::Sprite* selected = nullptr;
    engine::Sprite* disabled = nullptr;
    // The pressed and disabled looks are named after the picture: "ok.png" → "ok_selected.png".
    // check-assets: ignore
    if (withSelected) selected = engine::Sprite::create(FyxUtils::replace(normal, ".png", "_selected.png"));
    // check-assets: ignore
    if (withDisabled) disabled = engine::Sprite::create(FyxUtils::replace(normal, ".png", "_disabled.png"));

    // The menu is made on the first conversion and shared by the later ones, so only the first
    // call's priority takes effect.
    if (!menu_) {
        menu_ = engine::Menu::createWithPriority(priority);
        menu_->ignoreAnchorPointForPosition(false);
        menu_->setAnchorPoint(Vec2(0.f, 0.f));
        // With anchor and position at zero the menu's space matches the instance's, so the
        // sprite's position can be copied to the item unchanged.
        menu_->setPosition(Vec2(0.f, 0.f));
        instance->addChild(menu_.get());
    }

    engine::MenuItemSprite* item =
        engine::MenuItemSprite::create(engine::Sprite::create(normal), selected, disabled, handler);
    item->setScaleX(sprite->getScaleX());
    item->setScaleY(sprite->getScaleY());
    item->setRotation(sprite->getRotation());
    item->setAnchorPoint(sprite->getAnchorPoint());
    item->setPosition(sprite->getPosition());
    // Inside the menu this orders the items only among themselves; against other sub-nodes the
    // menu's own z-order counts.
    const int z = sprite->getZOrder();
    const int tag = sprite->getTag();

    setSubNode(key, nullptr);  // the key keeps its index
    // The item takes over the sprite's tag. A sprite at index 3 becomes an item with tag 3 in the
    // menu, so getSubNodeByKey answers the item while getSubSpriteByKey answers null.
    menu_->addChild(item, z, tag);
}

// --- Loading -----------------------------------------------------------------------------------

void FyxNodePList::setAttributesFromDict(Node* node, Dictionary* dict) {
    // Each entry is tested as text first, so a missing or empty one leaves the node's present
    // value alone. The order of the steps matters where one uses the result of another, as
    // newAnchorPoint does with position.
    if (!node || !dict) return;
    if (const std::string v = text(dict, "position"); !v.empty()) node->setPosition(point(v));
    if (const std::string v = text(dict, "scale"); !v.empty()) node->setScale(dict->floatForKey("scale"));
    if (const std::string v = text(dict, "anchorPoint"); !v.empty()) node->setAnchorPoint(point(v));
    if (const std::string v = text(dict, "newAnchorPoint"); !v.empty()) {
        // The position read so far is where the node's centre goes.
        const Vec2 anchor = point(v);
        const engine::Size size = node->getContentSize();
        node->setAnchorPoint(anchor);
        // Moves the node so that its centre stays on the position read. For size 100 x 40,
        // position (200, 100) and anchor (0, 0) the shift is (-50, -20), which gives (150, 80).
        // The size is the unscaled content size at this moment, before any "contentSize" below.
        node->setPosition(node->getPosition() +
                          Vec2(-(0.5f - anchor.x) * size.width, -(0.5f - anchor.y) * size.height));
    }
    if (const std::string v = text(dict, "rotation"); !v.empty()) node->setRotation(dict->floatForKey("rotation"));
    if (const std::string v = text(dict, "visible"); !v.empty()) {
        if (!dict->boolForKey("visible", true)) node->setVisible(false);  // true leaves the node as it is
    }
    if (const std::string v = text(dict, "contentSize"); !v.empty()) {
        const Vec2 size = point(v);
        node->setContentSize(engine::Size(size.x, size.y));
    }
    if (const std::string v = text(dict, "opacity"); !v.empty()) {
        if (auto* sprite = dynamic_cast<FyxSprite*>(node)) {
            // Wraps into 0..255 for negative numbers too: 300 becomes 44 and -1 becomes 255.
            const int opacity = ((dict->intForKey("opacity") % 256) + 256) % 256;
            sprite->setOpacity2(static_cast<uint8_t>(opacity));
        }
    }
    // Saved last, so that the remembered values are the laid-out ones. Nodes that are not
    // framework nodes have nothing to save.
    if (FyxBase* base = FyxBase::convertToFyxBase(node)) {
        base->saveCurrentPosition();
        base->saveCurrentRotate();
        base->saveCurrentScale();
        base->saveCurrentZOrder();
    }
}

void FyxNodePList::loadSpriteFromDict(FyxSprite* sprite, Dictionary* dict, bool lazy) {
    if (!sprite) return;
    const std::string file = text(dict, "filename");
    if (file.empty()) {
        // The sprite's earlier name is kept here; only the placeholder is shown.
        sprite->loadLazySpriteTexture();
    } else if (lazy) {
        // The name waits on the sprite until loadSpriteTexture or loadVisibleSpriteTexture asks
        // for the picture.
        sprite->setSpriteFileName(file);
        sprite->loadLazySpriteTexture();
    } else {
        sprite->initWithFile(file);
    }
    // Comes after the picture, because newAnchorPoint reads the content size and a "contentSize"
    // entry has to outlast the size the picture brings.
    setAttributesFromDict(sprite, dict);
}

int FyxNodePList::entryIndex(Dictionary* entry, const std::string& key, int position, int count,
                             const std::vector<bool>& taken, const char* what) const {
    const std::string given = text(entry, "index");
    // An index in the entry wins over its place in the dictionary. With three entries, if entry 0
    // asks for index 2 and the others give none, entry 1 takes slot 1, entry 2 finds its slot
    // taken and is skipped, and slot 0 stays empty.
    const int index = given.empty() ? position : entry->intForKey("index");
    // The range is checked before taken is read, so a wild index never reaches the vector.
    if (index < 0 || index >= count || taken[static_cast<size_t>(index)]) {
        warn("FyxNodePList::initFromPListFile",
             plistFile_ + ": " + what + " \"" + key + "\" has index " + std::to_string(index) +
                 (index >= 0 && index < count ? ", already taken" : ", outside 0.." + std::to_string(count - 1)) +
                 "; skipped");
        return -1;
    }
    return index;
}

bool FyxNodePList::loadSpritesFromDict(Dictionary* dict, bool lazy) {
    engine::Object* value = dict ? dict->objectForKey("subSprite") : nullptr;
    // Having no sub-sprites is fine; only an entry of the wrong type makes the load fail.
    if (!value) return true;
    auto* sprites = dynamic_cast<Dictionary*>(value);
    if (!sprites) {
        warn("FyxNodePList::initFromPListFile", plistFile_ + ": \"subSprite\" is not a dictionary");
        return false;
    }
    Node* instance = getNodeInstance();
    const int count = static_cast<int>(sprites->count());
    // Sized up front, because indexes from the file may fill the slots in any order. Skipped
    // entries leave an empty key and no node.
    subNodeKeys_.assign(static_cast<size_t>(count), std::string());
    std::vector<bool> taken(static_cast<size_t>(count), false);
    for (int i = 0; i < count; ++i) {
        const std::string& key = sprites->keyAt(static_cast<size_t>(i));
        auto* entry = dynamic_cast<Dictionary*>(sprites->objectAt(static_cast<size_t>(i)));
        if (!entry) {
            warn("FyxNodePList::initFromPListFile", plistFile_ + ": sub-sprite \"" + key + "\" is not a dictionary; skipped");
            continue;
        }
        const int index = entryIndex(entry, key, i, count, taken, "sub-sprite");
        if (index < 0) continue;
        taken[static_cast<size_t>(index)] = true;
        // Starts with the placeholder, so that loadSpriteFromDict alone decides whether the real
        // picture is loaded now.
        FyxSprite* sprite = FyxSprite::spriteWithoutLoad(text(entry, "filename"));
        // Added before the attributes are read, so the z-order they save is already the index.
        instance->addChild(sprite, index, index);
        subNodeKeys_[static_cast<size_t>(index)] = key;
        loadSpriteFromDict(sprite, entry, lazy);
    }
    return true;
}

bool FyxNodePList::loadRectsFromDict(Dictionary* dict) {
    // Cleared before anything can return, so a file without "rects" does not keep the rectangles
    // of the one before.
    rects_.clear();
    rectKeys_.clear();
    engine::Object* value = dict ? dict->objectForKey("rects") : nullptr;
    if (!value) return true;
    auto* rects = dynamic_cast<Dictionary*>(value);
    if (!rects) {
        warn("FyxNodePList::initFromPListFile", plistFile_ + ": \"rects\" is not a dictionary");
        return false;
    }
    const int count = static_cast<int>(rects->count());
    // Both lists get the same length here, which lets getRectKeyByIndex check its index against
    // the rectangle count.
    rects_.assign(static_cast<size_t>(count), engine::Rect());
    rectKeys_.assign(static_cast<size_t>(count), std::string());
    std::vector<bool> taken(static_cast<size_t>(count), false);
    for (int i = 0; i < count; ++i) {
        const std::string& key = rects->keyAt(static_cast<size_t>(i));
        auto* entry = dynamic_cast<Dictionary*>(rects->objectAt(static_cast<size_t>(i)));
        if (!entry) {
            warn("FyxNodePList::initFromPListFile", plistFile_ + ": rectangle \"" + key + "\" is not a dictionary; skipped");
            continue;
        }
        const int index = entryIndex(entry, key, i, count, taken, "rectangle");
        if (index < 0) continue;
        taken[static_cast<size_t>(index)] = true;
        const Vec2 origin = point(text(entry, "position"));
        const Vec2 size = point(text(entry, "size"));
        rectKeys_[static_cast<size_t>(index)] = key;
        rects_[static_cast<size_t>(index)] = engine::Rect(origin.x, origin.y, size.x, size.y);
    }
    return true;
}

void FyxNodePList::loadVisibleSpriteTexture(bool async) {
    for (int i = 0; i < getSubNodeCount(); ++i) {
        FyxSprite* sprite = getSubSpriteByIndex(i);
        // Menu items and empty slots give no sprite and are passed over. A nameless sprite is left
        // out because loadSpriteTexture would mark it loaded without a picture. Sprites already
        // loaded return at once, so this can be called again after more of them are shown.
        if (sprite && sprite->isVisible() && !sprite->getSpriteFileName().empty()) sprite->loadSpriteTexture(async);
    }
}

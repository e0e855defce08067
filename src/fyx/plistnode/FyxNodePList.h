#pragma once
/// @file FyxNodePList.h
/// The mixin behind the property-list nodes (FyxSpritePList, FyxLayerPList): a node whose own
/// attributes, named child sprites and named rectangles come from one XML property list.
///
/// ## The file (read with engine::PlistReader; every leaf is text)
///
///     filename      the root's picture (FyxSpritePList only)
///     <attributes>  the root's attributes (below)
///     subSprite     dict: sub-sprite key → {filename, index, <attributes>}
///     rects         dict: rectangle key → {index, position "{x,y}", size "{w,h}"}
///
/// Attributes, applied in this order, each only when present and not empty: position "{x,y}";
/// scale; anchorPoint "{x,y}" (the node does not move); newAnchorPoint "{x,y}" (the position
/// read before is taken as the centre's: the node moves by (-(0.5 - ax) × width,
/// -(0.5 - ay) × height) of its unscaled content size); rotation (degrees); visible (only
/// "false" is applied: it hides); contentSize "{w,h}"; opacity (framework sprites only, modulo
/// 256). The node then saves its position, rotation, scale and z-order (FyxBase) so a dragged node
/// can be put back.
///
/// ## Indices
///
/// Sub-sprite i is the child of the node instance with tag and z-order i (or, once turned into
/// a menu item, the menu's child with tag i), and its key is entry i of the key list. An entry's
/// "index" is its position in the file unless given; an index outside 0 … n - 1 (n entries) or
/// already taken is refused at load (logged, the entry is skipped), and every lookup by index or
/// tag checks the range, so no lookup reads outside the lists. Rectangles are indexed the same
/// way. Keys are compared exactly; the first equal key wins.
///
/// Ownership: the key lists own their texts; sub-nodes belong to the node tree; the menu is a
/// child of the node instance (also retained here). Game thread only.

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Handler.h"
#include "engine/base/Ref.h"
#include "engine/math/Rect.h"
#include "engine/nodes/MenuItem.h"
#include "fyx/touch/FyxBase.h"

namespace engine {
class Dictionary;
class Menu;
class Node;
}  // namespace engine

class FyxSprite;

class FyxNodePList {
public:
    /// A handler of a converted menu item: (the item).
    using MenuItemHandler = engine::MenuItem::Callback;

    FyxNodePList();
    FyxNodePList(const FyxNodePList&) = delete;
    FyxNodePList& operator=(const FyxNodePList&) = delete;

    /// The node that holds the sub-nodes (both node classes answer themselves).
    virtual engine::Node* getNodeInstance() = 0;
    virtual ~FyxNodePList();
    /// Loads the picture (loadSpriteTexture(async)) of every visible sub-sprite that names one,
    /// in index order.
    virtual void loadVisibleSpriteTexture(bool async);

    // --- Lookup ----------------------------------------------------------------------------------

    /// The position of the first text in keys equal to key, or -1.
    static int getIndexByKey(const std::vector<std::string>& keys, const std::string& key);
    /// The index of the sub-node key, or -1.
    int getSubNodeIndexByKey(const std::string& key) const { return getIndexByKey(subNodeKeys_, key); }
    /// The sub-node of key or index: the node instance's child with that tag, else the menu's;
    /// null for an unknown key or an index outside 0 … count - 1.
    engine::Node* getSubNodeByKey(const std::string& key);
    engine::Node* getSubNodeByIndex(int index);
    /// The same when it is a framework sprite, else null.
    FyxSprite* getSubSpriteByKey(const std::string& key);
    FyxSprite* getSubSpriteByIndex(int index);
    /// The key at index (a node's index is its tag); "" outside 0 … count - 1.
    std::string getSubKeyByIndex(int index) const;
    std::string getSubKeyByTag(int tag) const { return getSubKeyByIndex(tag); }
    /// The key of node: its tag's key, when node is the sub-node at that index; else "".
    std::string getSubKeyByNode(engine::Node* node);
    /// Number of sub-node keys (empty ones included).
    int getSubNodeCount() const { return static_cast<int>(subNodeKeys_.size()); }

    int getRectsCount() const { return static_cast<int>(rects_.size()); }
    /// The rectangle at index, or nullopt when index is negative or not below the count.
    std::optional<engine::Rect> getRectByIndex(int index) const;
    int getRectIndexByKey(const std::string& key) const { return getIndexByKey(rectKeys_, key); }
    std::optional<engine::Rect> getRectByKey(const std::string& key) const { return getRectByIndex(getRectIndexByKey(key)); }
    /// The key of the rectangle at index; "" outside the range.
    std::string getRectKeyByIndex(int index) const;

    // --- Changing sub-nodes ----------------------------------------------------------------------

    /// Removes the sub-node at index (with clean-up) and puts node there (added to the node
    /// instance with z-order and tag index); null just removes. The keys are unchanged. An index
    /// outside 0 … count - 1 does nothing (logged).
    void setSubNode(int index, engine::Node* node);
    /// Appends key and adds node (when not null) at the new index.
    void addSubNode(const std::string& key, engine::Node* node);
    /// addSubNode for a new key, else setSubNode at its index.
    void setSubNode(const std::string& key, engine::Node* node);

    /// Wires a click on the sub-sprite of key: the click handler (which makes it click-able),
    /// swallowing, the touch priority and the selected picture suffix and name (not async).
    /// Nothing for a key that names no sub-sprite (logged).
    void setSubSpriteOnClick(const std::string& key, const FyxTouchHandler& handler, int priority,
                             const std::string& selectedSuffix = "", const std::string& selectedName = "");
    template <class T, class M>
    void setSubSpriteOnClick(const std::string& key, T* target, void (M::*handler)(engine::Node*, engine::Touch*),
                             int priority, const std::string& selectedSuffix = "",
                             const std::string& selectedName = "") {
        static_assert(std::is_base_of_v<M, T>, "the handler must be a member of the target's class");
        setSubSpriteOnClick(key, target && handler ? FyxTouchHandler(static_cast<M*>(target), handler) : FyxTouchHandler(),
                            priority, selectedSuffix, selectedName);
    }

    /// Turns the sub-sprite of key into an engine menu item with the same look and place: normal
    /// picture the sprite's file name; with withSelected its first ".png" becomes
    /// "_selected.png" for the pressed picture, with withDisabled "_disabled.png" for the
    /// disabled one. The menu (anchor (0, 0) counted, at (0, 0), touch priority priority; made on
    /// first use, later calls keep its priority) holds the item with the sprite's z-order and
    /// tag, and the key keeps its index. Nothing for a key that names no sub-sprite.
    void convertSpriteToMenuItem(const std::string& key, bool withSelected, bool withDisabled,
                                 const MenuItemHandler& handler, int priority);
    template <class T, class M>
    void convertSpriteToMenuItem(const std::string& key, bool withSelected, bool withDisabled, T* target,
                                 void (M::*handler)(engine::MenuItem*), int priority) {
        static_assert(std::is_base_of_v<M, T>, "the handler must be a member of the target's class");
        convertSpriteToMenuItem(key, withSelected, withDisabled,
                                target && handler ? MenuItemHandler(static_cast<M*>(target), handler) : MenuItemHandler(),
                                priority);
    }
    /// The menu of converted items, or null before the first conversion.
    engine::Menu* getMenu() const { return menu_.get(); }

    // --- Loading steps ---------------------------------------------------------------------------

    /// Applies the attributes of dict to node (see the file comment).
    void setAttributesFromDict(engine::Node* node, engine::Dictionary* dict);
    /// The picture of dict's "filename" on sprite: empty shows the placeholder; lazy shows the
    /// placeholder and remembers the name; otherwise the picture now. Then the attributes.
    void loadSpriteFromDict(FyxSprite* sprite, engine::Dictionary* dict, bool lazy);
    /// Makes the sub-sprites of dict's "subSprite" (missing or empty: none). False when
    /// "subSprite" is not a dictionary.
    bool loadSpritesFromDict(engine::Dictionary* dict, bool lazy);
    /// Reads the rectangles of dict's "rects" (missing or empty: none). False when "rects" is
    /// not a dictionary.
    bool loadRectsFromDict(engine::Dictionary* dict);

protected:
    /// Empties the key list, and forgets the menu once it has left the node instance.
    void clearSubNodeKeys();
    /// The file being read, for log lines.
    std::string plistFile_;

private:
    /// The index an entry at file position i asks for: its "index" when given, else i. -1 (logged)
    /// when that lies outside 0 … count - 1 or is taken already.
    int entryIndex(engine::Dictionary* entry, const std::string& key, int position, int count,
                   const std::vector<bool>& taken, const char* what) const;

    std::vector<std::string> subNodeKeys_;
    std::vector<std::string> rectKeys_;
    std::vector<engine::Rect> rects_;
    engine::Ref<engine::Menu> menu_;
};

#pragma once
/// @file FyxLayerJson.h
/// A framework layer built from a UI scene file: the whole node tree the file describes, a
/// registry from each node's name to the node, and the file's keyframe animations.
///
///     FyxLayerJson* dialog = FyxLayerJson::create("game/json/pause.json");
///     dialog->setSubNodeOnClick("resume", this, &PBase::onClickPauseGamePrompt, 1, -1000, true);
///     dialog->getSubSpriteByKey("image")->loadSpriteTexture("game/help/course001.png", false);
///
/// ## The file (JSON; every key is matched ignoring letter case, the first of equal keys wins)
///
///     textures      array of strings  sprite-sheet property lists, relative to the file's folder
///     texturesPng   array of strings  their pictures, same order (relative to the file's folder)
///     widgetTree    object            the root widget, read into this layer itself
///     animation     object            "actionlist": the keyframe animations (FyxJsonAnimation.h)
///
/// When both sheet arrays have the same non-zero length the sheets are added to the sprite-frame
/// cache and every picture named by a widget is a frame name; otherwise pictures are files.
///
/// A widget is {"classname", "options", "children"}: the kind (JsonNodeType.h), its options and
/// the widgets drawn on it, in order. Options of every kind (type, default):
///   name (string: the registry key), x, y (0), ZOrder (0), scaleX, scaleY (1), anchorPointX,
///   anchorPointY (0.5), rotation (0, degrees clockwise), tag (0), visible (true), flipX, flipY
///   (false), ignoreSize (true), width, height (0).
/// Options by kind:
///   - Panel → FyxLayer: content size width × height; clipAble (false) clips the drawing to
///     (0, 0, width, height); no press effect.
///   - ImageView → FyxSprite: fileNameData {"path"}; colorR/G/B (255), opacity (255); flips;
///     with ignoreSize false the content size is width × height; no press effect.
///   - Button → FyxButton, click-able and swallowing: normalData, pressedData (a pressed picture
///     switches the tint/opacity press effect off), disabledData; with a "text", a title of it in
///     textColorR/G/B (255), fontSize (20) and fontName; colours, opacity, flips, size as an
///     ImageView.
///   - Label → engine::LabelTTF: text, fontName, fontSize (20), areaWidth × areaHeight (the text
///     box when both are non-zero), hAlignment (1: 0 left, 1 centre, 2 right), vAlignment (1:
///     0 top, 1 centre, 2 bottom), colours, opacity, flips.
///   - YolSpineView → FyxSkeletonAnimation: customProperty, the text of a JSON object with
///     JsonFile and AtlasFile (both required, else the widget is skipped), Skin, Animation (played
///     on track 0) and AniLoop (false); with ignoreSize false the touch size is width × height;
///     no press effect.
///   - LabelBMFont → engine::LabelBMFont: fileNameData (the .fnt), text, colours, opacity; with
///     ignoreSize false the content size is width × height.
///   - ScrollView, ListView, PageView → FyxHScrollLayer, or FyxVScrollLayer for direction 1
///     (default 2): content size width × height; editorClipAble (false) clips; a PageView pages.
///     The children become the scroll layer's items once the scroll layer stands in its parent
///     (its window and start position are taken from there).
///   - any other class name: nothing is made; the widget and its subtree are skipped (logged).
///
/// Placement: a child's x, y are measured from its parent's anchor point: the child is moved by
/// the parent's content size × anchor after it is added. The root is this layer (never
/// registered; it keeps engine::Layer's bottom-left positioning). Framework nodes save their
/// position, rotation, scale and z-order as placed (FyxBase), so they can be put back.
///
/// Touch: buttons swallow the touches they take. Panels and pictures are left not swallowing:
/// a swallowing framework node that is neither click-able nor move-able blocks every touch that
/// lands on it (FyxBase), and a scene file's backgrounds must not take touches from what is drawn
/// on them. Nodes the game makes click-able choose their swallowing (setSubNodeOnClick).
///
/// ## Registry
///
/// Every node made is registered under its "name" ("" when it has none), depth first, a parent
/// before its children, so a lookup by a key used twice finds the first in that order. Keys are
/// compared exactly. The registry and the animations retain their nodes, so a node removed from
/// the tree by other means (FyxActionRemove, removeFromParent) stays safe to look up and to
/// animate: the registry holds it until `removeSubNode` or `replaceSubNode` drops it, the
/// animations until `replaceSubNode` puts another node in its place, both at most as long as this
/// layer.
///
/// Bad data degrades: a missing or malformed file gives an empty layer (init still answers
/// false, so the factory answers null); a widget of an unknown kind, a skeleton without files,
/// an option of the wrong type (its default is used), a picture that cannot be loaded are logged
/// with the file and the widget's name, and everything else is built. Game thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "fyx/nodes/FyxLayer.h"
#include "fyx/scenefile/FyxJsonAnimation.h"
#include "fyx/scenefile/JsonNodeType.h"

namespace engine {
class LabelBMFont;
class LabelTTF;
class Node;
}  // namespace engine

namespace yol {
struct Json;
}

class FyxButton;
class FyxScrollLayer;
class FyxSkeletonAnimation;
class FyxSprite;

class FyxLayerJson : public FyxLayer {
public:
    /// An autoreleased layer built from the scene file (relative names through the engine's file
    /// access); null (logged) when the file cannot be read or is not JSON.
    static FyxLayerJson* create(const std::string& fileName);
    FyxLayerJson();
    /// Releases the registry and the animations (nodes go with the tree).
    ~FyxLayerJson() override;

    /// Clears this layer (children, registry, animations) and builds it from the file. Answers
    /// false when the file cannot be read or parsed (the layer is left empty).
    virtual bool initFromJsonFile(const std::string& fileName);
    /// The file last given to initFromJsonFile.
    const std::string& getJsonFileName() const { return jsonFileName_; }
    /// True when the file's pictures are sprite-sheet frame names.
    bool isUsingSpriteSheets() const { return usesSheets_; }

    /// Makes the node of a widget kind (autoreleased), or null for JsonNodeTypeOther. Subclasses
    /// override it to make their own nodes. For JsonNodeTypeSpineView the skeleton comes from the
    /// skeleton data cache when it holds skeletonJsonFile; otherwise the first skeleton of a file
    /// met while reading a scene file is loaded from its files (scale 1) and every later one is a
    /// clone of it. horizontal picks FyxHScrollLayer over FyxVScrollLayer for the scroll kinds.
    virtual engine::Node* createJsonNodeByType(int type, const std::string& skeletonJsonFile,
                                               const std::string& atlasFile, bool horizontal);
    /// The kind named by the "classname" of a widget or options object (JsonNodeType).
    static int getJsonNodeType(const yol::Json* json);

    // --- Registry --------------------------------------------------------------------------------

    /// Number of registered entries.
    int getSubNodeCount() const { return static_cast<int>(entries_.size()); }
    /// The index of the first entry whose key equals key exactly, or -1.
    int getSubNodeIndexByKey(const std::string& key) const;
    /// The node of entry i, or null out of range.
    engine::Node* getSubNodeByIndex(int i) const;
    /// The key of entry i, or "" out of range.
    std::string getSubKeyByIndex(int i) const;
    /// The key of the first entry holding node, or "" when node is not registered.
    std::string getSubKeyByNode(const engine::Node* node) const;
    /// The node of the first entry with key, or null.
    engine::Node* getSubNodeByKey(const std::string& key) const;
    /// The same, only when the node is of the asked class (or derives from it); else null.
    FyxSprite* getSubSpriteByKey(const std::string& key) const;
    FyxLayer* getSubLayerByKey(const std::string& key) const;
    FyxButton* getSubButtonByKey(const std::string& key) const;
    engine::LabelTTF* getSubLabelByKey(const std::string& key) const;
    FyxSkeletonAnimation* getSubSkeletonByKey(const std::string& key) const;
    engine::LabelBMFont* getSubLabelBMFontByKey(const std::string& key) const;
    FyxScrollLayer* getSubScrollLayerByKey(const std::string& key) const;

    /// Wires a click on the framework node of key: the handler (which makes the node
    /// click-able); click effect mode 0 switches the press effect off (noClickMoveEffect), 1 sets
    /// the default one (defaultClickMoveEffect), any other value leaves it; then the swallow flag
    /// and the touch priority (applied to a live registration too). Nothing for a key not
    /// registered or a node that is not a framework node (logged).
    void setSubNodeOnClick(const std::string& key, const FyxTouchHandler& handler, int clickEffectMode,
                           int touchPriority, bool swallowsTouches);
    template <class T, class M>
    void setSubNodeOnClick(const std::string& key, T* target, void (M::*handler)(engine::Node*, engine::Touch*),
                           int clickEffectMode, int touchPriority, bool swallowsTouches) {
        FyxBase* node = frameworkNodeForClick(key);
        if (!node) return;
        node->setOnClick(target, handler);
        applyClickSettings(node, clickEffectMode, touchPriority, swallowsTouches);
    }

    /// Appends an entry (node retained; it is not added to the tree). This layer itself is refused.
    void addSubNode(const std::string& key, engine::Node* node);
    /// Puts node in the place of the first entry of key when that is another node: with
    /// keepTransform node takes the old node's position, scale and rotation; node joins the old
    /// node's parent with its z-order and tag; the old node is removed with cleanup; the entry and
    /// every animation of the old node now hold node. Nothing for an unknown key (logged).
    void replaceSubNode(const std::string& key, engine::Node* node, bool keepTransform);
    /// Removes the node of the first entry of key from its parent (with or without cleanup) and
    /// deletes the entry. Animations keep the node (retained) and play it wherever it is.
    void removeSubNode(const std::string& key, bool cleanup);

    // --- Animations (a name no animation has: nothing, 0, false) ---------------------------------

    /// Plays the animation (see FyxJsonAnimation::playAnimation).
    void playAnimation(const std::string& name, bool stopAllActions);
    /// Plays every animation.
    void playAllAnimation(bool stopAllActions);
    void stopAnimation(const std::string& name);
    void stopAllAnimation();
    /// Seconds.
    float getAnimationDuration(const std::string& name) const;
    bool isAnimationLoop(const std::string& name) const;
    bool isAnimationPlaying(const std::string& name) const;
    /// The animation of that name (owned by this layer), or null.
    FyxJsonAnimation* getAnimation(const std::string& name) const;
    /// The names of the animations, sorted.
    std::vector<std::string> getAnimationNames() const;

protected:
    /// Builds the widget: makes its node (or uses into, for the root), applies its options,
    /// registers it and reads its children. Answers the node, or null when the widget is skipped.
    virtual engine::Node* readWidget(const yol::Json* widget, engine::Node* into);

private:
    struct Entry {
        std::string key;
        engine::Ref<engine::Node> node;
    };

    FyxBase* frameworkNodeForClick(const std::string& key) const;
    static void applyClickSettings(FyxBase* node, int clickEffectMode, int touchPriority, bool swallowsTouches);
    void clearContent();
    void loadSpriteSheets(const yol::Json* root);
    void readAnimations(const yol::Json* root);
    void applyCommonOptions(engine::Node* node, const yol::Json* options, const std::string& where);
    void applyKindOptions(engine::Node* node, int type, const yol::Json* options, bool ignoreSize,
                          const std::string& where);
    void setPicture(FyxSprite* sprite, const std::string& path, const std::string& where);
    void readChildren(const yol::Json* widget, engine::Node* parent, int type);
    /// "<file> widget \"<name>\"" for log lines.
    std::string describe(const yol::Json* options) const;

    std::string jsonFileName_;
    bool usesSheets_ = false;
    std::vector<Entry> entries_;
    std::map<std::string, std::unique_ptr<FyxJsonAnimation>> animations_;
    /// While a file is read: skeleton JSON file → the first skeleton node made from it.
    std::map<std::string, engine::Ref<engine::Node>> skeletonTemplates_;
    /// While a file is read: scroll layers waiting for their place, with their clip flag.
    std::map<engine::Node*, bool> pendingScrolls_;
    bool reading_ = false;
};

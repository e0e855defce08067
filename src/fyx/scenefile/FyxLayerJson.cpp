/*
 * Builds a node tree from a scene file and keeps a registry of its nodes by key. Sprite sheets
 * load first because pictures may be frame names, widgets are then made depth first, and
 * animations are read last because they find their nodes through the registry. A widget is
 * created, given its options, registered and filled with its children before its parent attaches
 * and shifts it. Registry entries hold their own reference, so a node that leaves the tree lives
 * on until its entry goes. Skeleton templates and pending scrolls serve a single load and are
 * emptied at its end.
 */
#include "fyx/scenefile/FyxLayerJson.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/labels/LabelBMFont.h"
#include "engine/labels/LabelTTF.h"
#include "engine/math/Color.h"
#include "engine/textures/SpriteFrameCache.h"
#include "fyx/nodes/FyxButton.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/scenefile/FyxJsonReader.h"
#include "fyx/scroll/FyxHScrollLayer.h"
#include "fyx/scroll/FyxScrollLayer.h"
#include "fyx/scroll/FyxVScrollLayer.h"
#include "fyx/skeleton/FyxSkeletonAnimation.h"
#include "fyx/skeleton/FyxSkeletonDataCache.h"
#include "fyx/utils/FyxUtils.h"
#include "yol/json/Json.h"

using engine::Node;
using engine::Vec2;

namespace {

/// The class names of JsonNodeType 1..9, in order.
constexpr const char* kKindNames[] = {"Panel",        "ImageView",  "Button",   "Label",   "YolSpineView",
                                      "LabelBMFont",  "ScrollView", "ListView", "PageView"};

/// What a skeleton widget's customProperty says.
struct SpineProperties {
    // Both file names are required: readWidget skips the widget and its children when either is
    // empty.
    std::string jsonFile;
    std::string atlasFile;
    // An empty skin or animation means the matching call on the skeleton is not made.
    std::string skin;
    std::string animation;
    bool loop = false;
};

/// Reads customProperty: the text of a JSON object (an object itself is taken too).
SpineProperties readSpineProperties(const yol::Json* options, const std::string& where) {
    SpineProperties p;
    const yol::Json* item = yol::Json_getItem(options, "customProperty");
    // Owns the tree parsed from the text form. props may point into it, so it has to live until
    // the last read below; the results are copied into strings before it goes.
    yol::JsonPtr parsed;
    const yol::Json* props = nullptr;
    if (item && item->type == yol::Json_String) {
        parsed.reset(yol::Json_create(item->valueString));
        props = parsed.get();
        if (!props) FyxJsonReader::warn("FyxLayerJson", where, "customProperty is not JSON");
    } else if (item && item->type == yol::Json_Object) {
        props = item;
    } else if (item) {
        FyxJsonReader::warn("FyxLayerJson", where, "customProperty should be the text of a JSON object");
    }
    // A missing, mistyped or unparsable property leaves here with empty file names, which
    // readWidget then reports as a skeleton it cannot make.
    if (!props) return p;
    const std::string at = where + " customProperty";
    p.jsonFile = FyxJsonReader::getString(props, "JsonFile", "", at);
    p.atlasFile = FyxJsonReader::getString(props, "AtlasFile", "", at);
    p.skin = FyxJsonReader::getString(props, "Skin", "", at);
    p.animation = FyxJsonReader::getString(props, "Animation", "", at);
    p.loop = FyxJsonReader::getBool(props, "AniLoop", false, at);
    return p;
}

// Clamps before narrowing, since the cast alone would wrap: 300 becomes 255 instead of 44, and -5
// becomes 0 instead of 251. A missing member counts as 255, so a widget without colour members is
// white and one without opacity is opaque.
uint8_t channel(const yol::Json* options, const char* key, const std::string& where) {
    return static_cast<uint8_t>(std::clamp(FyxJsonReader::getInt(options, key, 255, where), 0, 255));
}

engine::Color3B color(const yol::Json* options, const char* r, const char* g, const char* b, const std::string& where) {
    return engine::Color3B{channel(options, r, where), channel(options, g, where), channel(options, b, where)};
}

// These three kinds share their node classes and the delayed setup through pendingScrolls_; they
// differ in paging and in the list's overhang step.
bool isScrollKind(int type) {
    return type == JsonNodeTypeScrollView || type == JsonNodeTypeListView || type == JsonNodeTypePageView;
}

engine::Size widgetSize(const yol::Json* options, const std::string& where) {
    return engine::Size(FyxJsonReader::getFloat(options, "width", 0.f, where),
                        FyxJsonReader::getFloat(options, "height", 0.f, where));
}

}  // namespace

// --- Making ------------------------------------------------------------------------------------

FyxLayerJson::FyxLayerJson() = default;
FyxLayerJson::~FyxLayerJson() = default;

// A failed layer is deleted directly because it is not in the autorelease pool yet. After success
// the caller must retain it or add it to a parent to keep it. A file that parses but has no
// widgetTree still succeeds, with an empty layer.
FyxLayerJson* FyxLayerJson::create(const std::string& fileName) {
    auto* layer = new FyxLayerJson();
    if (!layer->init() || !layer->initFromJsonFile(fileName)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Drops whatever an earlier load left, so initFromJsonFile can run again on the same layer. Nodes
// registered through addSubNode lose their entries too, and pointers from getAnimation become
// invalid.
void FyxLayerJson::clearContent() {
    removeAllChildren(true);
    entries_.clear();
    animations_.clear();
    skeletonTemplates_.clear();
    pendingScrolls_.clear();
    usesSheets_ = false;
}

bool FyxLayerJson::initFromJsonFile(const std::string& fileName) {
    // Set before anything else, because the warnings and the sprite-sheet folder are built from
    // it.
    jsonFileName_ = fileName;
    // Clearing comes before the file is read, so a failed load leaves an empty layer and not the
    // previous content.
    clearContent();

    size_t length = 0;
    char* text = yol::_Util_readFile(fileName.c_str(), &length);
    if (!text) {
        FyxJsonReader::warn("FyxLayerJson::initFromJsonFile", fileName, "cannot be read; the layer is empty");
        return false;
    }
    yol::JsonPtr root(yol::Json_create(text, length));
    // Freed ahead of the root check, so the failing and the succeeding path both release the text.
    yol::_free(text);
    if (!root || root->type != yol::Json_Object) {
        FyxJsonReader::warn("FyxLayerJson::initFromJsonFile", fileName, "is not a JSON object; the layer is empty");
        return false;
    }

    // Must run before the widgets: setPicture looks at usesSheets_ to choose between frame names
    // and files, and the frames have to be in the cache by then.
    loadSpriteSheets(root.get());
    if (const yol::Json* tree = FyxJsonReader::getObject(root.get(), "widgetTree", fileName)) {
        // While this is set, createJsonNodeByType may store and clone skeleton templates. Outside
        // a load it takes cached data or parses the file anew.
        reading_ = true;
        // Passing this layer as the target applies the root widget's options to the layer itself,
        // so the root adds no extra node and gets no registry entry.
        readWidget(tree, this);
        reading_ = false;
    } else {
        FyxJsonReader::warn("FyxLayerJson::initFromJsonFile", fileName, "has no widgetTree; the layer is empty");
    }
    // Releases the templates' references; the skeletons in the tree are held by their parents and
    // the registry.
    skeletonTemplates_.clear();
    pendingScrolls_.clear();  // a scroll widget as the root is never placed
    // Needs the finished registry, since an animation entry whose key is not registered yet would
    // be skipped.
    readAnimations(root.get());
    return true;
}

void FyxLayerJson::loadSpriteSheets(const yol::Json* root) {
    const yol::Json* sheets = FyxJsonReader::getArray(root, "textures", jsonFileName_);
    const yol::Json* pictures = FyxJsonReader::getArray(root, "texturesPng", jsonFileName_);
    const int count = yol::Json_getSize(sheets);
    // Sheets and pictures are paired by index, so both lists must have the same nonzero length.
    // With two sheets and one picture none is loaded, and the widgets' pictures are opened as
    // files.
    if (count == 0 || count != yol::Json_getSize(pictures)) return;  // pictures are files
    usesSheets_ = true;
    const std::string folder = FyxUtils::getFilePath(jsonFileName_);
    for (int i = 0; i < count; ++i) {
        const yol::Json* sheet = yol::Json_getItemAt(sheets, i);
        const yol::Json* picture = yol::Json_getItemAt(pictures, i);
        if (sheet->type != yol::Json_String || picture->type != yol::Json_String) {
            FyxJsonReader::warn("FyxLayerJson::initFromJsonFile", jsonFileName_,
                                "sheet " + std::to_string(i) + " is not a pair of paths; skipped");
            continue;
        }
        // The paths are joined without adding a separator, so the folder text has to bring its
        // own.
        engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(folder + sheet->valueString,
                                                                    folder + picture->valueString);
    }
}

void FyxLayerJson::readAnimations(const yol::Json* root) {
    const yol::Json* animation = FyxJsonReader::getObject(root, "animation", jsonFileName_);
    const yol::Json* list = FyxJsonReader::getArray(animation, "actionlist", jsonFileName_);
    if (!list) return;
    // Goes through the registry, where the first entry of a key wins: when two widgets share a
    // name, an animation of that name moves the one read first.
    const FyxJsonAnimation::NodeLookup lookup = [this](const std::string& key) { return getSubNodeByKey(key); };
    for (const yol::Json* entry = list->child; entry; entry = entry->next) {
        std::unique_ptr<FyxJsonAnimation> made = FyxJsonAnimation::createFromJson(entry, lookup);
        if (!made) continue;
        const std::string name = made->getName();
        animations_[name] = std::move(made);  // a later animation of the same name wins
    }
}

int FyxLayerJson::getJsonNodeType(const yol::Json* json) {
    const char* name = yol::Json_getString(json, "classname", nullptr);
    // The class name may stand on the widget or inside its options; the widget's own one is
    // preferred.
    if (!name) name = yol::Json_getString(yol::Json_getItem(json, "options"), "classname", nullptr);
    if (!name) return JsonNodeTypeOther;
    for (int i = 0; i < static_cast<int>(sizeof(kKindNames) / sizeof(kKindNames[0])); ++i) {
        // The type is the table index plus one, so "ImageView" at index 1 gives 2. The order of
        // kKindNames therefore has to follow the type numbers. The comparison is case-sensitive,
        // unlike the lookup of keys.
        if (std::strcmp(name, kKindNames[i]) == 0) return i + 1;
    }
    return JsonNodeTypeOther;
}

Node* FyxLayerJson::createJsonNodeByType(int type, const std::string& skeletonJsonFile, const std::string& atlasFile,
                                         bool horizontal) {
    switch (type) {
        case JsonNodeTypePanel: return FyxLayer::create();
        case JsonNodeTypeImageView: return FyxSprite::create();
        case JsonNodeTypeButton: return FyxButton::create();
        case JsonNodeTypeLabel: return engine::LabelTTF::create();
        case JsonNodeTypeLabelBMFont: return engine::LabelBMFont::create();
        case JsonNodeTypeScrollView:
        case JsonNodeTypeListView:
        case JsonNodeTypePageView:
            if (horizontal) return FyxHScrollLayer::create();
            return FyxVScrollLayer::create();
        case JsonNodeTypeSpineView: {
            // Data already in the shared cache comes first, so neither a template nor another
            // parse is needed.
            if (engine::Ref<FyxSkeletonData> data = FyxSkeletonDataCache::getInstance()->getSkeletonData(skeletonJsonFile))
                return FyxSkeletonAnimation::createWithData(data.get());
            // One parse per skeleton file and scene file: the rest are clones sharing its data.
            if (reading_) {
                auto found = skeletonTemplates_.find(skeletonJsonFile);
                if (found != skeletonTemplates_.end()) {
                    if (FyxBase* base = FyxBase::convertToFyxBase(found->second.get())) {
                        // A template that is not a framework node, or a clone that fails, falls
                        // through to a fresh parse below.
                        if (FyxBase* copy = base->clone(false, false)) return copy->nodeInstance();
                    }
                }
            }
            FyxSkeletonAnimation* node = FyxSkeletonAnimation::createWithFile(skeletonJsonFile, atlasFile, 1.f);
            // emplace keeps a template that is already there, so a parse after a failed clone does
            // not replace it.
            if (reading_) skeletonTemplates_.emplace(skeletonJsonFile, engine::Ref<Node>(node));
            return node;
        }
        default: return nullptr;
    }
}

// --- Reading widgets ---------------------------------------------------------------------------

std::string FyxLayerJson::describe(const yol::Json* options) const {
    const char* name = yol::Json_getString(options, "name", "");
    return jsonFileName_ + " widget \"" + name + "\"";
}

// Makes one widget and its subtree, or fills the given node when it is the root. Null means the
// widget was skipped, and its children are then not read. The returned node has no parent yet;
// readChildren attaches it and moves it to its final position.
Node* FyxLayerJson::readWidget(const yol::Json* widget, Node* into) {
    const yol::Json* options = yol::Json_getItem(widget, "options");
    const std::string where = describe(options);
    if (options && options->type != yol::Json_Object) {
        FyxJsonReader::warn("FyxLayerJson::readWidget", where, "options should be an object; defaults used");
        options = nullptr;
    }
    const int type = getJsonNodeType(widget);
    SpineProperties spine;
    // Read ahead of creation because making the node needs both file names.
    if (type == JsonNodeTypeSpineView) spine = readSpineProperties(options, where);

    Node* node = into;
    if (!node) {
        if (type == JsonNodeTypeOther) {
            const char* kind = yol::Json_getString(widget, "classname", "");
            FyxJsonReader::warn("FyxLayerJson::readWidget", where,
                                std::string("kind \"") + kind + "\" is unknown; skipped with its children");
            return nullptr;
        }
        if (type == JsonNodeTypeSpineView && (spine.jsonFile.empty() || spine.atlasFile.empty())) {
            FyxJsonReader::warn("FyxLayerJson::readWidget", where,
                                "a skeleton needs JsonFile and AtlasFile; skipped with its children");
            return nullptr;
        }
        // Scroll kinds: direction 1 is a column, anything else a row.
        const bool horizontal = !isScrollKind(type) || FyxJsonReader::getInt(options, "direction", 2, where) != 1;
        // The direction matters for scroll kinds alone; other kinds pass true and it is ignored. A
        // scroll widget without a direction member gets 2 and so becomes a row.
        node = createJsonNodeByType(type, spine.jsonFile, spine.atlasFile, horizontal);
        if (!node) {
            FyxJsonReader::warn("FyxLayerJson::readWidget", where, "no node was made; skipped with its children");
            return nullptr;
        }
    } else if (type != JsonNodeTypePanel) {
        FyxJsonReader::warn("FyxLayerJson::readWidget", where, "the root should be a Panel; only its placement is read");
    }
    engine::Ref<Node> keep(node);  // autoreleased until it joins the tree

    const bool ignoreSize = FyxJsonReader::getBool(options, "ignoreSize", true, where);
    // A root that is not a Panel skips this step, because the layer was not made as the kind the
    // file names.
    if (into == nullptr || type == JsonNodeTypePanel) applyKindOptions(node, type, options, ignoreSize, where);
    if (auto* skeleton = dynamic_cast<FyxSkeletonAnimation*>(node); skeleton && type == JsonNodeTypeSpineView) {
        skeleton->noClickMoveEffect();
        if (!spine.skin.empty()) skeleton->setSkin(spine.skin);
        if (!spine.animation.empty()) skeleton->playAnimation(spine.animation, spine.loop, 0);
    }
    applyCommonOptions(node, options, where);
    if (auto* skeleton = dynamic_cast<FyxSkeletonAnimation*>(node); skeleton && type == JsonNodeTypeSpineView) {
        // A clone comes with the first skeleton's touch size; each widget has its own.
        if (ignoreSize) skeleton->cancelCustomizeTouchRect();
        else skeleton->setTouchAbleSize(widgetSize(options, where));
    }
    // Records the values applyCommonOptions has just set. The position is still relative to the
    // parent's anchor point here, so readChildren saves it again after shifting it.
    if (FyxBase* base = FyxBase::convertToFyxBase(node)) {
        base->saveCurrentPosition();
        base->saveCurrentRotate();
        base->saveCurrentScale();
        base->saveCurrentZOrder();
    }
    // The layer is left out because an entry holding a reference to its own owner would keep it
    // from being freed. Registering before the children are read puts a parent ahead of them: a
    // panel with two labels yields indexes 0, 1 and 2.
    if (node != this) entries_.push_back(Entry{yol::Json_getString(options, "name", ""), keep});

    // Content size and anchor point must be final by now, since the children's offset is computed
    // from them.
    readChildren(widget, node, type);
    if (isScrollKind(type)) {
        // The scroll layer takes its window and start position from where it stands, so it is
        // built from its children once its parent has placed it (readChildren).
        if (auto* scroll = dynamic_cast<FyxScrollLayer*>(node))
            pendingScrolls_[scroll] = FyxJsonReader::getBool(options, "editorClipAble", false, where);
    }
    return node;
}

void FyxLayerJson::readChildren(const yol::Json* widget, Node* parent, int type) {
    const yol::Json* children = FyxJsonReader::getArray(widget, "children", describe(yol::Json_getItem(widget, "options")));
    if (!children) return;
    // The editor measures a child's position from its parent's anchor point.
    const engine::Size size = parent->getContentSize();
    // A 200 by 100 parent with anchor (0.5, 0.5) gives an offset of (100, 50), so a child the file
    // puts at (-30, 10) ends at (70, 60), measured from the parent's lower left corner.
    const Vec2 offset(size.width * parent->getAnchorPoint().x, size.height * parent->getAnchorPoint().y);
    std::vector<Node*> added;
    for (const yol::Json* child = children->child; child; child = child->next) {
        Node* node = readWidget(child, nullptr);
        // A skipped child does not stop its siblings from being read.
        if (!node) continue;
        parent->addChild(node);
        node->setPosition(node->getPosition() + offset);
        // Replaces the position readWidget saved, which lacked the offset.
        if (FyxBase* base = FyxBase::convertToFyxBase(node)) base->saveCurrentPosition();
        added.push_back(node);
        if (auto pending = pendingScrolls_.find(node); pending != pendingScrolls_.end()) {
            // The scroll layer already has its own children, added while readWidget recursed.
            // Nested scroll widgets are therefore built from the inside out: the inner one is
            // initialised before the outer one is placed.
            dynamic_cast<FyxScrollLayer*>(node)->initWithSubNodes(pending->second);
            pendingScrolls_.erase(pending);
        }
    }

    // A vertical list starts at its top: when the first item reaches above the view, every item
    // moves down by the overhang.
    auto* scroll = dynamic_cast<FyxScrollLayer*>(parent);
    // Runs before the list itself is initialised, which its own parent does later, so the shifted
    // items are the layout it starts from.
    if (type == JsonNodeTypeListView && scroll && !scroll->isHScrollbox() && !added.empty()) {
        const Node* first = added.front();
        // Only the first item is measured. In a view 300 high, an item at y 280 with height 60 and
        // anchor 0.5 has its top at 310, so the overhang is 10 and all items move down by 10. A
        // top at or below 300 moves nothing.
        const float top = first->getPositionY() + first->getContentSize().height * (1.f - first->getAnchorPoint().y);
        const float overhang = top - size.height;
        if (overhang > 0.f) {
            for (Node* node : added) {
                node->setPositionY(node->getPositionY() - overhang);
                if (FyxBase* base = FyxBase::convertToFyxBase(node)) base->saveCurrentPosition();
            }
        }
    }
}

// With sheets in use the path is taken as a frame name, otherwise as a file. A failure is logged
// and the widget stays in the tree, so its key and children remain usable.
void FyxLayerJson::setPicture(FyxSprite* sprite, const std::string& path, const std::string& where) {
    const bool shown = usesSheets_ ? sprite->initWithSpriteFrameName(path) : sprite->initWithFile(path);
    if (!shown) FyxJsonReader::warn("FyxLayerJson::readWidget", where, "picture \"" + path + "\" cannot be shown");
}

void FyxLayerJson::applyKindOptions(Node* node, int type, const yol::Json* options, bool ignoreSize,
                                    const std::string& where) {
    // The flips are read before the kind is known, so a mistyped one is logged even for a kind
    // that does not use it.
    const bool flipX = FyxJsonReader::getBool(options, "flipX", false, where);
    const bool flipY = FyxJsonReader::getBool(options, "flipY", false, where);
    switch (type) {
        case JsonNodeTypePanel: {
            const engine::Size size = widgetSize(options, where);
            // Panels take the file's size whatever ignoreSize says, since they have no picture to
            // get one from and their children are placed relative to it.
            node->setContentSize(size);
            if (auto* layer = dynamic_cast<FyxLayer*>(node)) {
                if (FyxJsonReader::getBool(options, "clipAble", false, where))
                    layer->setClipArea(engine::Rect(0.f, 0.f, size.width, size.height), false);
                layer->noClickMoveEffect();
            }
            break;
        }
        case JsonNodeTypeImageView:
        case JsonNodeTypeButton: {
            auto* sprite = dynamic_cast<FyxSprite*>(node);
            if (!sprite) break;
            if (type == JsonNodeTypeImageView) {
                const std::string picture = FyxJsonReader::getResourcePath(options, "fileNameData", where);
                if (!picture.empty()) setPicture(sprite, picture, where);
                sprite->noClickMoveEffect();
            } else if (auto* button = dynamic_cast<FyxButton*>(sprite)) {
                const std::string normal = FyxJsonReader::getResourcePath(options, "normalData", where);
                const std::string pressed = FyxJsonReader::getResourcePath(options, "pressedData", where);
                const std::string disabled = FyxJsonReader::getResourcePath(options, "disabledData", where);
                if (!normal.empty()) {
                    setPicture(button, normal, where);
                    button->setNormalFileName(normal);
                }
                if (!pressed.empty()) {
                    button->setSelectedFileName(pressed);
                    button->noClickMoveEffect();  // the pressed picture is the press effect
                }
                if (!disabled.empty()) button->setDisabledFileName(disabled);
                // The presence of the member decides, not its content: an empty text still sets
                // the font size, colour and title, while a button without the member gets no title
                // calls at all.
                if (yol::Json_getItem(options, "text")) {
                    const std::string font = FyxJsonReader::getString(options, "fontName", "", where);
                    if (!font.empty()) button->setTitleFont(font);
                    button->setTitleFontSize(FyxJsonReader::getFloat(options, "fontSize", 20.f, where));
                    button->setTitleColor(color(options, "textColorR", "textColorG", "textColorB", where));
                    button->setTitle(FyxJsonReader::getString(options, "text", "", where));
                }
                button->setClickAble(true);
                // Starting values for each button read from a file; setSubNodeOnClick later
                // overwrites the swallow setting with its own argument.
                button->setSwallowsTouches(true);
            }
            sprite->setColor2(color(options, "colorR", "colorG", "colorB", where));
            sprite->setOpacity2(channel(options, "opacity", where));
            sprite->setFlipX(flipX);
            sprite->setFlipY(flipY);
            // Comes after the picture is loaded, so that the size from the file is the last one
            // set.
            if (!ignoreSize) sprite->setContentSize(widgetSize(options, where));
            break;
        }
        case JsonNodeTypeLabel: {
            auto* label = dynamic_cast<engine::LabelTTF*>(node);
            if (!label) break;
            const std::string font = FyxJsonReader::getString(options, "fontName", "", where);
            if (!font.empty()) label->setFontName(font);
            label->setFontSize(FyxJsonReader::getFloat(options, "fontSize", 20.f, where));
            const float areaWidth = FyxJsonReader::getFloat(options, "areaWidth", 0.f, where);
            const float areaHeight = FyxJsonReader::getFloat(options, "areaHeight", 0.f, where);
            // Both sides must be nonzero for the text area to apply: 200 by 0 leaves the
            // dimensions untouched.
            if (areaWidth != 0.f && areaHeight != 0.f) label->setDimensions(engine::Size(areaWidth, areaHeight));
            const int h = FyxJsonReader::getInt(options, "hAlignment", 1, where);
            const int v = FyxJsonReader::getInt(options, "vAlignment", 1, where);
            // 0 and 2 select the two edges; any other value, including the default 1, centres the
            // text. The vertical setting below follows the same scheme, with 0 as top and 2 as
            // bottom.
            label->setHorizontalAlignment(h == 0   ? engine::TextHAlignment::Left
                                          : h == 2 ? engine::TextHAlignment::Right
                                                   : engine::TextHAlignment::Center);
            label->setVerticalAlignment(v == 0   ? engine::TextVAlignment::Top
                                        : v == 2 ? engine::TextVAlignment::Bottom
                                                 : engine::TextVAlignment::Center);
            label->setString(FyxJsonReader::getString(options, "text", "", where));
            label->setColor(color(options, "colorR", "colorG", "colorB", where));
            label->setOpacity(channel(options, "opacity", where));
            label->setFlipX(flipX);
            label->setFlipY(flipY);
            break;
        }
        case JsonNodeTypeLabelBMFont: {
            auto* label = dynamic_cast<engine::LabelBMFont*>(node);
            if (!label) break;
            const std::string font = FyxJsonReader::getResourcePath(options, "fileNameData", where);
            if (!font.empty()) label->setFntFile(font);
            label->setString(FyxJsonReader::getString(options, "text", "", where));
            label->setColor(color(options, "colorR", "colorG", "colorB", where));
            label->setOpacity(channel(options, "opacity", where));
            if (!ignoreSize) label->setContentSize(widgetSize(options, where));
            break;
        }
        case JsonNodeTypeScrollView:
        case JsonNodeTypeListView:
        case JsonNodeTypePageView: {
            // Set regardless of ignoreSize, because this is the visible window: readChildren
            // places the items by it and measures a list's overhang against its height.
            node->setContentSize(widgetSize(options, where));
            if (auto* scroll = dynamic_cast<FyxScrollLayer*>(node)) scroll->setIsPaging(type == JsonNodeTypePageView);
            break;
        }
        default: break;  // skeletons are set up by readWidget; unknown kinds never get here
    }
}

void FyxLayerJson::applyCommonOptions(Node* node, const yol::Json* options, const std::string& where) {
    node->setZOrder(FyxJsonReader::getInt(options, "ZOrder", 0, where));
    // Still measured from the parent's anchor point; for every widget but the root, readChildren
    // adds the offset afterwards.
    node->setPosition(Vec2(FyxJsonReader::getFloat(options, "x", 0.f, where),
                           FyxJsonReader::getFloat(options, "y", 0.f, where)));
    node->setScaleX(FyxJsonReader::getFloat(options, "scaleX", 1.f, where));
    node->setScaleY(FyxJsonReader::getFloat(options, "scaleY", 1.f, where));
    // Has to be set before the widget's children are read, as their offset depends on it. A
    // missing anchor means the centre.
    node->setAnchorPoint(Vec2(FyxJsonReader::getFloat(options, "anchorPointX", 0.5f, where),
                              FyxJsonReader::getFloat(options, "anchorPointY", 0.5f, where)));
    node->setRotation(FyxJsonReader::getFloat(options, "rotation", 0.f, where));
    node->setTag(FyxJsonReader::getInt(options, "tag", 0, where));
    node->setVisible(FyxJsonReader::getBool(options, "visible", true, where));
}

// --- Registry ----------------------------------------------------------------------------------

int FyxLayerJson::getSubNodeIndexByKey(const std::string& key) const {
    // The first match wins, so later entries with the same key can be reached by index but not by
    // key.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].key == key) return static_cast<int>(i);
    }
    return -1;
}

Node* FyxLayerJson::getSubNodeByIndex(int i) const {
    // The negative test comes before the cast to an unsigned index and also catches the -1 of a
    // failed key search.
    if (i < 0 || i >= getSubNodeCount()) return nullptr;
    return entries_[static_cast<size_t>(i)].node.get();
}

std::string FyxLayerJson::getSubKeyByIndex(int i) const {
    if (i < 0 || i >= getSubNodeCount()) return "";
    return entries_[static_cast<size_t>(i)].key;
}

// Compares pointers, not names. An empty answer can mean an unregistered node or one registered
// under an empty key.
std::string FyxLayerJson::getSubKeyByNode(const Node* node) const {
    if (!node) return "";
    for (const Entry& e : entries_) {
        if (e.node.get() == node) return e.key;
    }
    return "";
}

// An unknown key becomes index -1, which getSubNodeByIndex turns into null, so the typed getters
// below need no check of their own.
Node* FyxLayerJson::getSubNodeByKey(const std::string& key) const { return getSubNodeByIndex(getSubNodeIndexByKey(key)); }

FyxSprite* FyxLayerJson::getSubSpriteByKey(const std::string& key) const {
    // Null for an unknown key and for a node of another class alike. Buttons derive from
    // FyxSprite, so this finds them too.
    return dynamic_cast<FyxSprite*>(getSubNodeByKey(key));
}
FyxLayer* FyxLayerJson::getSubLayerByKey(const std::string& key) const {
    return dynamic_cast<FyxLayer*>(getSubNodeByKey(key));
}
FyxButton* FyxLayerJson::getSubButtonByKey(const std::string& key) const {
    return dynamic_cast<FyxButton*>(getSubNodeByKey(key));
}
engine::LabelTTF* FyxLayerJson::getSubLabelByKey(const std::string& key) const {
    return dynamic_cast<engine::LabelTTF*>(getSubNodeByKey(key));
}
FyxSkeletonAnimation* FyxLayerJson::getSubSkeletonByKey(const std::string& key) const {
    return dynamic_cast<FyxSkeletonAnimation*>(getSubNodeByKey(key));
}
engine::LabelBMFont* FyxLayerJson::getSubLabelBMFontByKey(const std::string& key) const {
    return dynamic_cast<engine::LabelBMFont*>(getSubNodeByKey(key));
}
FyxScrollLayer* FyxLayerJson::getSubScrollLayerByKey(const std::string& key) const {
    return dynamic_cast<FyxScrollLayer*>(getSubNodeByKey(key));
}

// Null means the caller must stop; the log line tells an unknown key from a node that has no
// framework side.
FyxBase* FyxLayerJson::frameworkNodeForClick(const std::string& key) const {
    Node* node = getSubNodeByKey(key);
    FyxBase* base = FyxBase::convertToFyxBase(node);
    if (!base) {
        FyxJsonReader::warn("FyxLayerJson::setSubNodeOnClick", jsonFileName_,
                            "\"" + key + (node ? "\" is not a framework node" : "\" is not registered"));
    }
    return base;
}

void FyxLayerJson::applyClickSettings(FyxBase* node, int clickEffectMode, int touchPriority, bool swallowsTouches) {
    // Modes other than 0 and 1 leave the current effect alone, so a button with a pressed picture
    // keeps the setting it got when it was read.
    if (clickEffectMode == 0) node->noClickMoveEffect();
    else if (clickEffectMode == 1) node->defaultClickMoveEffect();
    node->setSwallowsTouches(swallowsTouches);
    node->setNewTouchPriority(touchPriority);
}

void FyxLayerJson::setSubNodeOnClick(const std::string& key, const FyxTouchHandler& handler, int clickEffectMode,
                                     int touchPriority, bool swallowsTouches) {
    FyxBase* node = frameworkNodeForClick(key);
    if (!node) return;
    node->setOnClick(handler);
    applyClickSettings(node, clickEffectMode, touchPriority, swallowsTouches);
}

void FyxLayerJson::addSubNode(const std::string& key, Node* node) {
    // Registering the layer in itself would make it hold its own reference and never be freed.
    if (!node || node == this) {
        FyxJsonReader::warn("FyxLayerJson::addSubNode", jsonFileName_,
                            "\"" + key + "\": " + (node ? "the layer cannot register itself" : "no node"));
        return;
    }
    // This registers the node without adding it to the tree. A key already in use gets a second
    // entry, and lookups by key go on finding the first.
    entries_.push_back(Entry{key, engine::Ref<Node>(node)});
}

void FyxLayerJson::replaceSubNode(const std::string& key, Node* node, bool keepTransform) {
    const int index = getSubNodeIndexByKey(key);
    if (index < 0) {
        FyxJsonReader::warn("FyxLayerJson::replaceSubNode", jsonFileName_, "\"" + key + "\" is not registered");
        return;
    }
    // Needed because the steps below drop both the tree's and the registry's hold on the old node,
    // while the animations are still to be told which node to replace.
    const engine::Ref<Node> old = entries_[static_cast<size_t>(index)].node;  // alive until the end
    // A null node or the one already registered is ignored without a log line.
    if (!node || node == old.get()) return;
    if (node == this) {
        FyxJsonReader::warn("FyxLayerJson::replaceSubNode", jsonFileName_, "the layer cannot register itself");
        return;
    }
    const engine::Ref<Node> keep(node);
    if (keepTransform) {
        node->setPosition(old->getPosition());
        node->setScaleX(old->getScaleX());
        node->setScaleY(old->getScaleY());
        node->setRotation(old->getRotation());
    }
    if (Node* parent = old->getParent()) {
        // Draw order and tag pass to the new node even when keepTransform is false; that flag
        // covers position, scale and rotation.
        parent->addChild(node, old->getZOrder(), old->getTag());
        old->removeFromParent(true);
    } else {
        FyxJsonReader::warn("FyxLayerJson::replaceSubNode", jsonFileName_,
                            "\"" + key + "\" is not in the tree; the new node is registered but not placed");
    }
    entries_[static_cast<size_t>(index)].node = node;
    // Animations hold their own references and would otherwise go on driving the old node. A
    // running action on it is stopped, so the animation has to be played again to move the new
    // one.
    for (auto& [name, animation] : animations_) animation->replaceNode(old.get(), node);
}

void FyxLayerJson::removeSubNode(const std::string& key, bool cleanup) {
    const int index = getSubNodeIndexByKey(key);
    if (index < 0) return;
    // Keeps the node alive between erasing its entry and detaching it. Animations are not touched,
    // so one that uses this node still holds it.
    const engine::Ref<Node> node = entries_[static_cast<size_t>(index)].node;
    entries_.erase(entries_.begin() + index);
    node->removeFromParent(cleanup);
}

// --- Animations --------------------------------------------------------------------------------

FyxJsonAnimation* FyxLayerJson::getAnimation(const std::string& name) const {
    // The layer owns the result, which is valid until the layer is destroyed or loads a file
    // again.
    auto found = animations_.find(name);
    return found == animations_.end() ? nullptr : found->second.get();
}

std::vector<std::string> FyxLayerJson::getAnimationNames() const {
    std::vector<std::string> names;
    for (const auto& [name, animation] : animations_) names.push_back(name);
    return names;
}

void FyxLayerJson::playAnimation(const std::string& name, bool stopAllActions) {
    // An unknown name is ignored without a log line, and the same goes for stopAnimation.
    if (FyxJsonAnimation* animation = getAnimation(name)) animation->playAnimation(stopAllActions);
}

void FyxLayerJson::playAllAnimation(bool stopAllActions) {
    // With stopAllActions true, two animations that share a node do not run on it together: the
    // later one stops the earlier one's action there.
    for (const std::string& name : getAnimationNames()) playAnimation(name, stopAllActions);
}

void FyxLayerJson::stopAnimation(const std::string& name) {
    if (FyxJsonAnimation* animation = getAnimation(name)) animation->stopAnimation();
}

void FyxLayerJson::stopAllAnimation() {
    for (const std::string& name : getAnimationNames()) stopAnimation(name);
}

float FyxLayerJson::getAnimationDuration(const std::string& name) const {
    const FyxJsonAnimation* animation = getAnimation(name);
    // For a looping animation this is the length of one round. An unknown name gives 0, the same
    // as an animation without length.
    return animation ? animation->getDuration() : 0.f;
}

bool FyxLayerJson::isAnimationLoop(const std::string& name) const {
    const FyxJsonAnimation* animation = getAnimation(name);
    return animation && animation->isLoop();
}

bool FyxLayerJson::isAnimationPlaying(const std::string& name) const {
    const FyxJsonAnimation* animation = getAnimation(name);
    return animation && animation->isAnimationPlaying();
}

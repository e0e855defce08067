#pragma once
/// @file SceneFile.h
/// A scene file (game/json/*.json) read as the game's scene-file loader reads it, so that the asset
/// checks look nodes up the way the game does: by the key the loader registers them under.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace assettest {

/// options[key] as a number, or fallback when the key is absent.
float number(const rapidjson::Value& options, const char* key, float fallback = 0.f);

/// One registered node of a scene file. Points into its SceneFile, so it lives no longer.
struct Widget {
    std::string kind;                          ///< its "classname" ("ImageView", "Button", ...)
    const rapidjson::Value* widget = nullptr;  ///< the widget object in the file
    std::vector<std::string> ancestors;        ///< the registered nodes above it, outermost first

    /// The widget's "options" object.
    const rapidjson::Value& options() const { return (*widget)["options"]; }
    /// The picture of an ImageView ("fileNameData" path), "" for none.
    std::string picture() const;
    /// False only when "visible" is given and false.
    bool visible() const;
    /// options()[key] as a number, or fallback when absent.
    float number(const char* key, float fallback = 0.f) const { return assettest::number(options(), key, fallback); }
    /// options()[key] as an integer, or fallback when absent (the value must be written as one).
    int integer(const char* key, int fallback = 0) const;
    /// The widget's direct children in file order, registered or not.
    std::vector<const rapidjson::Value*> children() const;
};

/// A picture placed directly on a scene file's root.
struct PlacedPicture {
    const rapidjson::Value* options = nullptr;  ///< the child's "options" (in the SceneFile)
    std::string path;                           ///< its picture, under assets/
};

/// A scene file's registry, built as the loader builds it: every named widget of a known kind
/// below the root, depth first; a widget of another kind is skipped with its subtree, and of two
/// equal names the first wins.
class SceneFile {
public:
    /// Reads assets/<rel>; loaded() says whether it is a scene file.
    explicit SceneFile(const std::string& rel);
    SceneFile(const SceneFile&) = delete;
    SceneFile& operator=(const SceneFile&) = delete;

    /// True when the file parsed and has a "widgetTree".
    bool loaded() const { return root_.widget != nullptr; }
    /// The root widget (not registered; its kind and options are read as for any node).
    const Widget& root() const { return root_; }
    /// Every registered node by key.
    const std::map<std::string, Widget>& nodes() const { return nodes_; }
    /// The node registered under key, or null.
    const Widget* find(const std::string& key) const;
    /// The pictures on the root: its children that show an image's ("fileNameData") or a
    /// button's ("normalData") picture, in file order. Bitmap-font labels, which name their font
    /// file there, are left out.
    std::vector<PlacedPicture> rootPictures() const;
    /// Where a child of the root stands in the root: the root's middle plus its x, y.
    void placeInRoot(const Widget& w, float& x, float& y) const;

private:
    void walk(const rapidjson::Value& w, bool isRoot, std::vector<std::string> above);

    rapidjson::Document doc_;
    Widget root_;
    std::map<std::string, Widget> nodes_;
};

/// Passes when file registers key as a node of one of kinds (of any kind when kinds is empty), as
/// a lookup that accepts only those kinds needs.
::testing::AssertionResult registers(const SceneFile& file, const std::string& key, const std::set<std::string>& kinds);

}  // namespace assettest

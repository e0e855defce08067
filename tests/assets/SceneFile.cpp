/*
 * Parses a scene file into a JSON document and indexes its named widgets in one recursive pass, so
 * that later lookups are plain map searches. Each widget record keeps a pointer into that document
 * and reads its options on demand, falling back to a default when a key is absent. A file that
 * fails to parse leaves the root without a widget and the index empty.
 */
#include "assets/SceneFile.h"

#include "assets/AssetFiles.h"

namespace assettest {

float number(const rapidjson::Value& options, const char* key, float fallback) {
    return options.HasMember(key) ? options[key].GetFloat() : fallback;
}

std::string Widget::picture() const {
    const rapidjson::Value& o = options();
    return o.HasMember("fileNameData") ? o["fileNameData"]["path"].GetString() : "";
}

bool Widget::visible() const { return !options().HasMember("visible") || options()["visible"].GetBool(); }

int Widget::integer(const char* key, int fallback) const {
    return options().HasMember(key) ? options()[key].GetInt() : fallback;
}

std::vector<const rapidjson::Value*> Widget::children() const {
    std::vector<const rapidjson::Value*> out;
    // The null test lets an unloaded file's root answer with an empty list; the option readers
    // have no such guard.
    if (widget && widget->HasMember("children"))
        for (const auto& c : (*widget)["children"].GetArray()) out.push_back(&c);
    return out;
}

SceneFile::SceneFile(const std::string& rel) {
    doc_.Parse(readText(asset(rel)).c_str());
    if (doc_.HasParseError() || !doc_.IsObject() || !doc_.HasMember("widgetTree")) return;
    const rapidjson::Value& tree = doc_["widgetTree"];
    root_ = Widget{tree["classname"].GetString(), &tree, {}};
    walk(tree, true, {});
}

const Widget* SceneFile::find(const std::string& key) const {
    auto it = nodes_.find(key);
    return it == nodes_.end() ? nullptr : &it->second;
}

std::vector<PlacedPicture> SceneFile::rootPictures() const {
    std::vector<PlacedPicture> out;
    for (const rapidjson::Value* child : root_.children()) {
        const rapidjson::Value& o = (*child)["options"];
        // An image's picture wins when both keys are present.
        const char* image = o.HasMember("fileNameData") ? "fileNameData" : o.HasMember("normalData") ? "normalData" : nullptr;
        if (!image || std::string((*child)["classname"].GetString()) == "LabelBMFont") continue;
        out.push_back({&o, o[image]["path"].GetString()});
    }
    return out;
}

// Needs a loaded file. With a root 1000 wide, a child at x = -100 lands at 500 - 100 = 400.
void SceneFile::placeInRoot(const Widget& w, float& x, float& y) const {
    x = root_.number("width") / 2 + w.number("x");
    y = root_.number("height") / 2 + w.number("y");
}

// The path is passed by value, so a name added here reaches this widget's descendants but not its
// siblings.
void SceneFile::walk(const rapidjson::Value& w, bool isRoot, std::vector<std::string> above) {
    static const std::set<std::string> known = {"Panel", "ImageView", "Button", "Label", "YolSpineView",
                                                "LabelBMFont", "ScrollView", "ListView", "PageView"};
    const std::string kind = w["classname"].GetString();
    // This applies to the root too: one of another kind leaves the index empty although loaded()
    // is true.
    if (!known.count(kind)) return;
    const rapidjson::Value& options = w["options"];
    if (!isRoot && options.HasMember("name")) {
        const std::string name = options["name"].GetString();
        // emplace keeps the earlier entry on a repeated name, yet the later widget's children are
        // still walked.
        nodes_.emplace(name, Widget{kind, &w, above});
        above.push_back(name);
    }
    if (w.HasMember("children"))
        for (const auto& c : w["children"].GetArray()) walk(c, false, above);
}

::testing::AssertionResult registers(const SceneFile& file, const std::string& key, const std::set<std::string>& kinds) {
    const Widget* w = file.find(key);
    if (!w) return ::testing::AssertionFailure() << key << " is not registered";
    if (!kinds.empty() && !kinds.count(w->kind)) return ::testing::AssertionFailure() << key << " is a " << w->kind;
    return ::testing::AssertionSuccess();
}

}  // namespace assettest

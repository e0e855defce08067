// The game's JSON reader (yol::Json) against RapidJSON on the same text in the same run: a scene
// file of about 200 KB shaped like the UI editor's output (sheets, a widget tree four levels deep
// with the options every kind carries, keyframe animations), plus the scene reader's access
// pattern (about twenty case-insensitive option lookups per widget).

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "yol/json/Json.h"

namespace {

// Builds a synthetic scene file in memory and times yol::Json and RapidJSON on it, first parsing
// alone, then parsing plus reading the options of every widget. appendWidget and appendAnimation
// write JSON text into one string, makeSceneFile joins the pieces and sceneFile keeps the result,
// so both parsers get the same bytes. appendWidget calls itself down to depth 3 with four children
// per level, so one call at depth 0 writes 1 + 4 + 16 + 64 = 85 widgets, numbered through the
// shared serial. The two readWidgets overloads walk that tree in the same order.
void appendWidget(std::string& out, int depth, int& serial) {
    static const char* kKinds[] = {"ImageView", "Button", "Label", "LabelBMFont"};
    char buffer[1024];
    int id = serial++;
    const char* kind = depth == 0 ? "Panel" : kKinds[id % 4];
    // snprintf cuts off what does not fit, which would leave broken JSON, so a longer template may
    // need a larger buffer. The doubled backslashes keep the unicode escapes in the text, leaving
    // their decoding to the parsers.
    std::snprintf(buffer, sizeof buffer,
                  "{\"classname\":\"%s\",\"options\":{\"classname\":\"%s\",\"name\":\"node%04d\","
                  "\"flipX\":false,\"flipY\":false,\"ignoreSize\":%s,\"width\":%d.5,\"height\":%d,"
                  "\"ZOrder\":%d,\"x\":%d.25,\"y\":-%d.75,\"scaleX\":1,\"scaleY\":0.85,\"anchorPointX\":0.5,"
                  "\"anchorPointY\":0.5,\"rotation\":%d,\"tag\":%d,\"visible\":true,\"colorR\":255,"
                  "\"colorG\":%d,\"colorB\":200,\"opacity\":255,\"fileNameData\":{\"path\":\"game/map/ui/picture%03d.png\"},"
                  "\"text\":\"Caf\\u00e9 n\\u00b0%d \\u2605\",\"fontSize\":24,\"fontName\":\"Arial Rounded MT Bold\","
                  "\"hAlignment\":1,\"vAlignment\":1,\"customProperty\":\"\"},\"children\":[",
                  kind, kind, id, id % 3 ? "true" : "false", 40 + id % 300, 30 + id % 200, id % 20, id % 1024,
                  id % 768, (id * 7) % 360, id, id % 256, id % 500, id);
    out += buffer;
    if (depth < 3) {
        for (int i = 0; i < 4; ++i) {
            if (i) out += ",";
            appendWidget(out, depth + 1, serial);
        }
    }
    // Closes the children array and the widget object that the template left open, so this must
    // follow the recursion.
    out += "]}";
}

void appendAnimation(std::string& out, int index) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "{\"name\":\"ani%02d\",\"loop\":%s,\"unittime\":0.1,\"actionnodelist\":[",
                  index, index % 2 ? "true" : "false");
    out += buffer;
    for (int n = 0; n < 6; ++n) {
        if (n) out += ",";
        // The names run node0000, node0005 up to node0025, all of which occur among the 85 widgets
        // of the first tree.
        std::snprintf(buffer, sizeof buffer, "{\"name\":\"node%04d\",\"ActionTag\":%d,\"actionframelist\":[", n * 5, 1000 + n);
        out += buffer;
        for (int f = 0; f < 5; ++f) {
            if (f) out += ",";
            // Frame 3, for example, gets frameid 30, position 36.5 and -21, rotation 45, scalex
            // 1.3 and opacity 135. Five frames keep opacity positive, with 95 as the lowest.
            std::snprintf(buffer, sizeof buffer,
                          "{\"frameid\":%d,\"positionx\":%d.5,\"positiony\":%d,\"rotation\":%d,\"scalex\":1.%d,"
                          "\"scaley\":1,\"opacity\":%d,\"tweenType\":%d,\"tweenParameter\":[0,0,0.25,0.1,0.25,1,1,1]}",
                          f * 10, f * 12, -f * 7, f * 15, f, 255 - f * 40, f == 2 ? -1 : f);
            out += buffer;
        }
        out += "]}";
    }
    out += "]}";
}

/// A deterministic scene file of at least minBytes.
std::string makeSceneFile(size_t minBytes) {
    std::string out = "{\"textures\":[\"sheet1.plist\",\"sheet2.plist\"],\"texturesPng\":[\"sheet1.png\",\"sheet2.png\"],"
                      "\"widgetTree\":{\"classname\":\"Panel\",\"options\":{\"classname\":\"Panel\",\"width\":1024,"
                      "\"height\":768},\"children\":[";
    int serial = 0;
    // Widgets fill the first nine tenths, 184,320 of 204,800 bytes for the 200 KB file. The size
    // is tested only between whole trees, so the text can overshoot; if it already reaches
    // minBytes, the animation list stays empty but the JSON is still valid.
    for (int i = 0; out.size() < minBytes * 9 / 10; ++i) {
        if (i) out += ",";
        appendWidget(out, 0, serial);
    }
    out += "]},\"animation\":{\"actionlist\":[";
    for (int i = 0; out.size() < minBytes; ++i) {
        if (i) out += ",";
        appendAnimation(out, i);
    }
    out += "]}}";
    return out;
}

const std::string& sceneFile() {
    // Built on the first call and then reused. The benchmarks call this ahead of their timed
    // loops, so generating the text is not measured.
    static const std::string text = makeSceneFile(200 * 1024);
    return text;
}

// Each widget from appendWidget has all 21 keys. The outer Panel written by makeSceneFile has only
// width and height of them, so its other 19 lookups miss.
const char* const kOptionKeys[] = {"name", "flipX", "flipY", "ignoreSize", "width", "height", "ZOrder",
                                   "x", "y", "scaleX", "scaleY", "anchorPointX", "anchorPointY", "rotation",
                                   "tag", "visible", "colorR", "colorG", "colorB", "opacity", "text"};

size_t gAllocations = 0;
void* countingAllocate(size_t size) {
    ++gAllocations;
    return std::malloc(size);
}

void BM_YolJsonParse(benchmark::State& state) {
    const std::string& text = sceneFile();
    // One allocation count on the side, outside the timed loop.
    yol::_setMalloc(&countingAllocate);
    gAllocations = 0;
    yol::Json_dispose(yol::Json_create(text.data(), text.size()));
    // The hook applies beyond this one parse, so it is removed before the loop to keep the counter
    // out of the timing.
    yol::_setMalloc(nullptr);
    state.counters["blocks"] = static_cast<double>(gAllocations);
    for (auto _ : state) {
        yol::Json* root = yol::Json_create(text.data(), text.size());
        if (!root) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
        // Freeing the tree is part of the measured time, matching the RapidJSON side, where the
        // Document is destroyed in each iteration.
        yol::Json_dispose(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["KB"] = static_cast<double>(text.size()) / 1024.0;
}
BENCHMARK(BM_YolJsonParse);

template <unsigned Flags>
void BM_RapidJsonParse(benchmark::State& state) {
    const std::string& text = sceneFile();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse<Flags>(text.data(), text.size());
        if (document.HasParseError()) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
// Default flags: no UTF-8 check. Validated: checks UTF-8 as yol::Json always does.
BENCHMARK_TEMPLATE(BM_RapidJsonParse, rapidjson::kParseDefaultFlags)->Name("BM_RapidJsonParse");
BENCHMARK_TEMPLATE(BM_RapidJsonParse, rapidjson::kParseValidateEncodingFlag)->Name("BM_RapidJsonParseValidated");

/// Visits every widget and reads its options the way the scene reader does.
double readWidgets(const yol::Json* widget) {
    double sum = 0;
    const yol::Json* options = yol::Json_getItem(widget, "options");
    // 1.0 is the default for a missing key; the RapidJSON overload has to use the same value for
    // the two to do like work.
    for (const char* key : kOptionKeys) sum += yol::Json_getFloat(options, key, 1.0f);
    const yol::Json* children = yol::Json_getItem(widget, "children");
    // Children form a linked list through next. A widget without a children item gives a null
    // start, and the loop does not run.
    for (const yol::Json* child = children ? children->child : nullptr; child; child = child->next) sum += readWidgets(child);
    return sum;
}

double readWidgets(const rapidjson::Value& widget) {
    double sum = 0;
    // Relies on options being present, as it is in each widget object of the generated text; the
    // iterator is not compared with MemberEnd.
    auto options = widget.FindMember("options");
    for (const char* key : kOptionKeys) {
        auto member = options->value.FindMember(key);
        // The end test must come first, as member may only be followed when the key was found.
        // Strings and booleans such as name, text and visible are found but count as 1.0.
        sum += member != options->value.MemberEnd() && member->value.IsNumber() ? member->value.GetDouble() : 1.0;
    }
    auto children = widget.FindMember("children");
    if (children != widget.MemberEnd())
        for (const auto& child : children->value.GetArray()) sum += readWidgets(child);
    return sum;
}

void BM_YolJsonParseAndReadOptions(benchmark::State& state) {
    const std::string& text = sceneFile();
    for (auto _ : state) {
        yol::JsonPtr root(yol::Json_create(text.data(), text.size()));
        // Using the sum keeps the compiler from dropping the lookups. root owns the tree until the
        // end of the iteration, so freeing it is timed here too.
        benchmark::DoNotOptimize(readWidgets(yol::Json_getItem(root.get(), "widgetTree")));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_YolJsonParseAndReadOptions);

// RapidJSON's lookups are case-sensitive; the scene reader's are not, so this side does less.
void BM_RapidJsonParseAndReadOptions(benchmark::State& state) {
    const std::string& text = sceneFile();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        // Indexing by name requires the member to exist, which makeSceneFile ensures by always
        // writing widgetTree.
        benchmark::DoNotOptimize(readWidgets(document["widgetTree"]));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RapidJsonParseAndReadOptions);

}  // namespace

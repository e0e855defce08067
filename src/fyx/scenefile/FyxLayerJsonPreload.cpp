/*
 * Finds the pictures and skeletons a scene file or a single skeleton needs, and loads them step by
 * step between a worker thread and the game thread. The scan functions only read files and fill a
 * plain value, so they run without touching the request table. A request enters that table in
 * start, then passes through onScanned, onImageLoaded once per picture, onImagesLoaded and finish,
 * which removes it and calls back. The steps hand on the request's id and look the entry up again,
 * so one that finds no entry does nothing. Pictures come before skeleton data, and either stage is
 * passed over when it has nothing to load.
 */
#include "fyx/scenefile/FyxLayerJsonPreload.h"

#include <utility>

#include "engine/base/WorkerThread.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "fyx/scenefile/FyxJsonReader.h"
#include "fyx/scenefile/FyxLayerJson.h"
#include "fyx/skeleton/FyxSkeletonDataCache.h"
#include "fyx/utils/FyxUtils.h"
#include "yol/json/Json.h"

namespace {

/// Walks one widget and its children, adding what building them will load. The root is the
/// layer itself, which loads nothing whatever its kind; any other widget of an unknown kind is
/// skipped with its children, as the loader skips it.
void scanWidget(const yol::Json* widget, bool isRoot, bool usesSheets, PreloadJsonResourceInfo& info,
                const std::string& file) {
    // Treating the root as a panel keeps an unknown class name there from ending the walk: its
    // children are still scanned, while the same name further down drops its whole subtree.
    const int type = isRoot ? JsonNodeTypePanel : FyxLayerJson::getJsonNodeType(widget);
    if (type == JsonNodeTypeOther) return;
    const yol::Json* options = yol::Json_getItem(widget, "options");
    const std::string where = file + " widget \"" + yol::Json_getString(options, "name", "") + "\"";
    // With sheets in use a widget's picture path is a frame name rather than a file, so asking for
    // it as an image would fail. The sheet pictures were already added by scanSceneFile.
    if (!usesSheets) {
        switch (type) {
            case JsonNodeTypeImageView:
                info.addImage(FyxJsonReader::getResourcePath(options, "fileNameData", where));
                break;
            case JsonNodeTypeButton:
                info.addImage(FyxJsonReader::getResourcePath(options, "normalData", where));
                info.addImage(FyxJsonReader::getResourcePath(options, "pressedData", where));
                info.addImage(FyxJsonReader::getResourcePath(options, "disabledData", where));
                break;
            case JsonNodeTypeLabelBMFont: {
                std::string page = FyxJsonReader::getResourcePath(options, "fileNameData", where);
                // The font's picture is assumed to sit beside it under the same name:
                // "font/num.fnt" asks for "font/num.png". A path without ".fnt" adds nothing.
                if (FyxUtils::replace(&page, ".fnt", ".png")) info.addImage(page);
                break;
            }
            default: break;
        }
    }
    if (type == JsonNodeTypeSpineView) {
        // The text of a JSON object, as the editor writes it (an object itself is taken too).
        const yol::Json* property = yol::Json_getItem(options, "customProperty");
        // Owns the tree parsed from the text. props may point into it, so it has to live until
        // both file names are copied out.
        yol::JsonPtr parsed;
        if (property && property->type == yol::Json_String) parsed.reset(yol::Json_create(property->valueString));
        const yol::Json* props = parsed ? parsed.get() : property;
        const std::string json = yol::Json_getString(props, "JsonFile", "");
        const std::string atlas = yol::Json_getString(props, "AtlasFile", "");
        if (!json.empty() && !atlas.empty()) {
            FyxLayerJsonPreload::addAtlasPages(info, atlas);
            // emplace keeps the first atlas when several widgets name the same skeleton JSON. The
            // pages of a differing later atlas have been added by then all the same.
            info.skeletons.emplace(json, atlas);
        }
    }
    const yol::Json* children = yol::Json_getItem(widget, "children");
    if (!children || children->type != yol::Json_Array) return;
    for (const yol::Json* child = children->child; child; child = child->next)
        scanWidget(child, false, usesSheets, info, file);
}

}  // namespace

// --- Scanning (any thread) ---------------------------------------------------------------------

void FyxLayerJsonPreload::addAtlasPages(PreloadJsonResourceInfo& info, const std::string& atlasFile) {
    const std::string text = engine::FileUtils::shared().getStringFromFile(atlasFile);  // logs a miss
    const std::string folder = FyxUtils::getFilePath(atlasFile);
    // For the lines "", "a.png", "size: 64,64", "", "b.png" the flag is true at "a.png" and
    // "b.png" only, so those two are added and the size line is passed over.
    bool afterEmptyLine = true;  // the first page may start the file
    size_t start = 0;
    // The bound includes text.size(), so an empty text or one ending in a line feed gives one last
    // empty line, which adds nothing. A last line without a line feed ends at text.size(), and the
    // next start lies beyond it, ending the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            afterEmptyLine = true;
        } else {
            if (afterEmptyLine) info.addImage(folder + line);
            afterEmptyLine = false;
        }
        start = end + 1;
    }
}

PreloadJsonResourceInfo FyxLayerJsonPreload::scanSkeleton(const std::string& skeletonJsonFile,
                                                          const std::string& atlasFile) {
    PreloadJsonResourceInfo info;
    addAtlasPages(info, atlasFile);
    info.skeletons.emplace(skeletonJsonFile, atlasFile);
    return info;
}

PreloadJsonResourceInfo FyxLayerJsonPreload::scanSceneFile(const std::string& jsonFile) {
    PreloadJsonResourceInfo info;
    size_t length = 0;
    char* text = yol::_Util_readFile(jsonFile.c_str(), &length);
    if (!text) {
        FyxJsonReader::warn("FyxLayerJsonPreload", jsonFile, "cannot be read; nothing to preload");
        return info;
    }
    yol::JsonPtr root(yol::Json_create(text, length));
    // Released before the parse result is checked, so the buffer is freed on the failing path too.
    yol::_free(text);
    if (!root) {
        FyxJsonReader::warn("FyxLayerJsonPreload", jsonFile, "is not JSON; nothing to preload");
        return info;
    }
    const yol::Json* sheets = yol::Json_getItem(root.get(), "textures");
    const yol::Json* pictures = yol::Json_getItem(root.get(), "texturesPng");
    const int count = sheets && sheets->type == yol::Json_Array ? yol::Json_getSize(sheets) : 0;
    // Both arrays must match in length: two sheets with one picture count as no sheets, and the
    // widgets' own paths are then collected as files.
    const bool usesSheets = count > 0 && pictures && pictures->type == yol::Json_Array &&
                            yol::Json_getSize(pictures) == count;
    if (usesSheets) {
        const std::string folder = FyxUtils::getFilePath(jsonFile);
        for (const yol::Json* p = pictures->child; p; p = p->next) {
            // An entry that is not a string still counted towards the length above but adds no
            // picture.
            if (p->type == yol::Json_String) info.addImage(folder + p->valueString);
        }
    }
    if (const yol::Json* tree = yol::Json_getItem(root.get(), "widgetTree")) scanWidget(tree, true, usesSheets, info, jsonFile);
    return info;
}

// --- Requests (game thread) --------------------------------------------------------------------

FyxLayerJsonPreload* FyxLayerJsonPreload::getInstance() {
    static FyxLayerJsonPreload* instance = new FyxLayerJsonPreload();  // never destroyed
    return instance;
}

FyxLayerJsonPreload::FyxLayerJsonPreload() : worker_(std::make_unique<engine::WorkerThread>("FyxLayerJsonPreload")) {}

FyxLayerJsonPreload::~FyxLayerJsonPreload() = default;

void FyxLayerJsonPreload::waitForWorker() { worker_->waitIdle(); }

// Each entry is held by its own unique_ptr, so the returned pointer stays valid while other
// requests come and go, until finish takes this one out.
FyxLayerJsonPreload::Pending* FyxLayerJsonPreload::find(uint64_t id) {
    auto found = pending_.find(id);
    return found == pending_.end() ? nullptr : found->second.get();
}

void FyxLayerJsonPreload::asyncPreload(const std::string& jsonFile, void* userData, FyxPreloadCallback callback) {
    PreloadInfo info;
    info.jsonFile = jsonFile;
    info.userData = userData;
    info.callback = std::move(callback);
    start(std::move(info));
}

void FyxLayerJsonPreload::asyncPreloadSpine(const std::string& skeletonJsonFile, const std::string& atlasFile,
                                            void* userData, FyxPreloadCallback callback) {
    PreloadInfo info;
    info.jsonFile = skeletonJsonFile;
    info.atlasFile = atlasFile;
    info.userData = userData;
    info.callback = std::move(callback);
    start(std::move(info));
}

void FyxLayerJsonPreload::start(PreloadInfo info) {
    // Ids start at 1 and are not reused, so a late completion cannot reach a newer request.
    const uint64_t id = ++nextId_;
    // Copied before info is moved away. The job captures these copies because pending_ belongs to
    // the game thread. An empty atlasFile selects the scene file scan, a filled one the skeleton
    // scan.
    const std::string jsonFile = info.jsonFile;
    const std::string atlasFile = info.atlasFile;
    auto pending = std::make_unique<Pending>();
    pending->info = std::move(info);
    pending_.emplace(id, std::move(pending));

    // The worker fills a plain value; the game thread takes it over when the job is done.
    auto scanned = std::make_shared<PreloadJsonResourceInfo>();
    worker_->post(
        [scanned, jsonFile, atlasFile] {
            *scanned = atlasFile.empty() ? scanSceneFile(jsonFile) : scanSkeleton(jsonFile, atlasFile);
        },
        [this, id, scanned] { onScanned(id, std::move(*scanned)); });
}

void FyxLayerJsonPreload::onScanned(uint64_t id, PreloadJsonResourceInfo result) {
    Pending* p = find(id);
    if (!p) return;
    p->result = std::move(result);
    // Linked only after the result has been moved in, since that assignment would overwrite the
    // pointer. Both ends live in the same Pending, whose address does not change.
    p->result.request = &p->info;
    p->info.result = &p->result;
    // Without pictures no completion would ever arrive to move the request on, so it goes to the
    // next stage directly.
    if (p->result.images.empty()) {
        onImagesLoaded(id);
        return;
    }
    // Copied: a completion can arrive while the loop still runs (a cached picture completes on a
    // later frame, but nothing promises that).
    const std::set<std::string> images = p->result.images;
    for (const std::string& image : images) {
        engine::TextureCache::shared()->addImageAsync(
            image, engine::Handler<void(engine::Texture2D*)>([this, id](engine::Texture2D* t) { onImageLoaded(id, t); }));
    }
}

void FyxLayerJsonPreload::onImageLoaded(uint64_t id, engine::Texture2D* texture) {
    Pending* p = find(id);
    if (!p) return;
    // A picture that failed is counted but not held: with three pictures and one missing,
    // imagesCompleted reaches 3 while textures holds 2. Counting only successes would leave the
    // request waiting forever.
    if (texture) p->textures.emplace_back(texture);
    // The equality holds for one completion only, the last, so the next stage is queued once.
    if (++p->imagesCompleted == p->result.images.size()) {
        // The rest runs on the next frame, after every completion of this frame.
        engine::Director::getInstance()->runOnGameThread([this, id] { onImagesLoaded(id); });
    }
}

void FyxLayerJsonPreload::onImagesLoaded(uint64_t id) {
    Pending* p = find(id);
    if (!p) return;
    if (p->result.skeletons.empty()) {
        finish(id);  // already a later frame than the request: the scan went through the worker
        return;
    }
    // Second pass: parse the skeletons on the worker. Only their names travel; the pictures stay
    // held here on the game thread.
    const std::map<std::string, std::string> skeletons = p->result.skeletons;
    worker_->post(
        [skeletons] {
            for (const auto& [json, atlas] : skeletons) FyxSkeletonDataCache::getInstance()->addSkeletonData(json, atlas);
        },
        [this, id] { finish(id); });
}

void FyxLayerJsonPreload::finish(uint64_t id) {
    auto found = pending_.find(id);
    if (found == pending_.end()) return;
    // Taking ownership keeps the texture references and the strings passed to the callback alive
    // until this function returns, although the table no longer lists the request. During the
    // callback pendingCount therefore already leaves it out.
    std::unique_ptr<Pending> p = std::move(found->second);
    pending_.erase(found);  // before the callback, which may preload again
    p->result.done = true;
    if (p->info.callback) p->info.callback(p->info.jsonFile, p->info.userData);
}

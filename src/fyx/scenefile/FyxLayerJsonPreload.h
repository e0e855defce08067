#pragma once
/// @file FyxLayerJsonPreload.h
/// Brings what a scene file (or a skeleton) needs into the engine's caches before it is built,
/// so that building it later reads no file and decodes no picture.
///
///     FyxLayerJsonPreload::getInstance()->asyncPreload("game/json/map.json", nullptr,
///         FyxPreloadCallback(this, &Park::onMapPreloaded));
///
/// A request goes through two passes:
/// 1. On the preloader's worker thread the file is read and walked (scanSceneFile or
///    scanSkeleton): the sheet pictures of a file with sprite sheets; otherwise the pictures of
///    ImageView, Button (normal, pressed, disabled) and LabelBMFont (the .fnt path with ".png"
///    in place of ".fnt") widgets; with or without sheets, the page pictures of every skeleton
///    widget's atlas, and its JSON → atlas pair. Widgets of unknown kinds are skipped with their
///    children, as the loader skips them.
/// 2. On the game thread every picture is loaded through TextureCache::addImageAsync (decoded on
///    the cache's workers, made into textures on the game thread). Once all have completed
///    (missing ones count too), the skeletons are parsed on the worker into the skeleton data
///    cache (FyxSkeletonDataCache::addSkeletonData: parsing only, no texture), and then the
///    callback runs on the game thread. A request with nothing to load still calls back, on a
///    later frame: never inside asyncPreload.
///
/// The preloader holds every texture it loaded until the request calls back, so a purge of
/// unused textures between the passes cannot undo the work; afterwards the texture cache keeps
/// them (until the next purge finds them unused).
///
/// Threads: asyncPreload, asyncPreloadSpine and the callbacks belong to the game thread. The
/// worker (one engine::WorkerThread, whose queue and wake-up share one mutex) only reads files,
/// parses and fills plain values; the results cross to the game thread through the director's
/// queue. It never touches the release pool, GL, textures or nodes.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "fyx/scenefile/PreloadInfo.h"
#include "fyx/scenefile/PreloadJsonResourceInfo.h"

namespace engine {
class Texture2D;
class WorkerThread;
}  // namespace engine

class FyxLayerJsonPreload {
public:
    /// The preloader (made on first use, with its worker thread; never destroyed).
    static FyxLayerJsonPreload* getInstance();

    /// Preloads the pictures and skeletons of the scene file (relative names through the
    /// engine's file access), then calls callback(jsonFile, userData). Game thread.
    void asyncPreload(const std::string& jsonFile, void* userData, FyxPreloadCallback callback);
    /// Preloads the skeleton: its atlas page pictures, then its data into the skeleton data
    /// cache; then callback(skeletonJsonFile, userData). Game thread.
    void asyncPreloadSpine(const std::string& skeletonJsonFile, const std::string& atlasFile, void* userData,
                           FyxPreloadCallback callback);

    /// Requests made and not yet called back. Game thread.
    size_t pendingCount() const { return pending_.size(); }
    /// Blocks until the worker has finished every job queued so far (their game-thread parts
    /// then wait for the next frame). For tests and shutdown; the game never blocks on it.
    void waitForWorker();

    /// What a scene file needs (see the file comment). A file that cannot be read or parsed
    /// needs nothing (logged). Any thread.
    static PreloadJsonResourceInfo scanSceneFile(const std::string& jsonFile);
    /// What a skeleton needs: its atlas pages and the JSON → atlas pair. Any thread.
    static PreloadJsonResourceInfo scanSkeleton(const std::string& skeletonJsonFile, const std::string& atlasFile);
    /// Adds the page pictures of the atlas file to info: the atlas's folder + each page line. A
    /// page line is a non-empty line at the start of the file or after an empty line (a carriage
    /// return before a line feed is dropped). Any thread.
    static void addAtlasPages(PreloadJsonResourceInfo& info, const std::string& atlasFile);

private:
    /// A request between asyncPreload and its callback. Game thread only.
    struct Pending {
        PreloadInfo info;
        PreloadJsonResourceInfo result;
        /// Held from their load until the callback.
        std::vector<engine::Ref<engine::Texture2D>> textures;
        size_t imagesCompleted = 0;
    };

    FyxLayerJsonPreload();
    ~FyxLayerJsonPreload();

    void start(PreloadInfo info);
    void onScanned(uint64_t id, PreloadJsonResourceInfo result);
    void onImageLoaded(uint64_t id, engine::Texture2D* texture);
    void onImagesLoaded(uint64_t id);
    void finish(uint64_t id);
    Pending* find(uint64_t id);

    std::unordered_map<uint64_t, std::unique_ptr<Pending>> pending_;
    uint64_t nextId_ = 0;
    std::unique_ptr<engine::WorkerThread> worker_;
};

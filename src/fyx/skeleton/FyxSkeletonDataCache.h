#pragma once
/// @file FyxSkeletonDataCache.h
/// Loaded skeletons by skeleton JSON file name, so every node of one skeleton shares one parse.
///
/// The map is guarded by one lock; parsing runs outside it. A file is loaded at most once at a
/// time: a caller that asks for a file another thread is loading waits for that load and answers
/// its result, and a load that finishes after someone else stored the same file keeps the stored
/// entry (the newer parse is dropped), so an entry is never replaced while nodes use it.
///
/// Threads: getSkeletonData and both addSkeletonData run on any thread (the scene preloader fills
/// the cache from its worker). What they load is parsed only: page textures are made on the game
/// thread, when a node is created from the data (FyxSkeletonAnimation::createWithData) or by
/// addSkeletonDataAsync before its call-back. removeUnusedSkeletonData and addSkeletonDataAsync
/// belong to the game thread, because dropping data releases its page textures.
///
/// Ownership: the cache holds one reference to each entry. removeUnusedSkeletonData drops the
/// entries that nobody else holds; destroying the cache drops all of its references (nodes keep
/// the data they use alive on their own).

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Handler.h"
#include "engine/base/Ref.h"
#include "fyx/skeleton/FyxSkeletonData.h"

namespace engine {
class WorkerThread;
}

class FyxSkeletonDataCache {
public:
    /// Called on the game thread when an asynchronous load is over (loaded or not): the skeleton
    /// JSON file, the atlas file and the user data given with the request.
    using AsyncCallback = engine::Handler<void(const std::string& skeletonDataFile, const std::string& atlasFile,
                                               void* userData)>;
    /// Loads one skeleton (parse only; any thread), or answers null. Replaceable so that tests can
    /// count and pace loads.
    using Loader =
        std::function<engine::Ref<FyxSkeletonData>(const std::string& skeletonDataFile, const std::string& atlasFile)>;

    /// The process's cache (made on first use, never destroyed, so nodes torn down at exit never
    /// outlive it).
    static FyxSkeletonDataCache* getInstance();

    FyxSkeletonDataCache();
    /// Finishes an asynchronous load in progress, then drops every reference the cache holds.
    ~FyxSkeletonDataCache();
    FyxSkeletonDataCache(const FyxSkeletonDataCache&) = delete;
    FyxSkeletonDataCache& operator=(const FyxSkeletonDataCache&) = delete;

    /// The data cached under the skeleton JSON file name, or null. Any thread.
    engine::Ref<FyxSkeletonData> getSkeletonData(const std::string& skeletonDataFile) const;
    /// The cached data for the file, or, when absent, the data loaded from both files (scale 1)
    /// and stored. Waits for a load of the same file already in progress on another thread. Null
    /// (logged) when the files cannot be read; nothing is stored then. Any thread.
    engine::Ref<FyxSkeletonData> addSkeletonData(const std::string& skeletonDataFile, const std::string& atlasFile);
    /// Stores data already loaded (wrapped in a FyxSkeletonData) under the file name. False when
    /// the name is cached already or data is null (nothing changes). Any thread.
    bool addSkeletonData(const std::string& skeletonDataFile, skeleton::SkeletonData* data, skeleton::Atlas* atlas);
    /// Loads the files on the cache's worker thread (addSkeletonData), then on the game thread
    /// decodes the page images in the background, gives the pages their textures and calls
    /// callback (also when the load failed). Game thread.
    void addSkeletonDataAsync(const std::string& skeletonDataFile, const std::string& atlasFile, void* userData,
                              AsyncCallback callback);
    /// Drops every entry whose data nobody but the cache holds. Game thread.
    void removeUnusedSkeletonData();

    /// The number of entries.
    size_t count() const;
    /// Callers blocked until another caller's load of the same file ends (for tests and
    /// diagnostics).
    size_t waitingLoads() const;
    /// Blocks until every asynchronous load queued so far has been parsed on the worker (its
    /// game-thread part then waits for the next frame). For tests and shutdown.
    void waitForAsyncLoads();
    /// Replaces the loader (null restores FyxSkeletonData::load at scale 1). Any thread.
    void setLoader(Loader loader);

private:
    mutable std::mutex mutex_;
    /// Signalled whenever a load ends.
    std::condition_variable loadEnded_;
    std::unordered_map<std::string, engine::Ref<FyxSkeletonData>> entries_;
    /// Files being loaded now, outside the lock.
    std::unordered_set<std::string> loading_;
    size_t waiting_ = 0;
    Loader loader_;
    /// Made by the first asynchronous request. Last, so it is joined before the rest goes.
    std::unique_ptr<engine::WorkerThread> worker_;
};

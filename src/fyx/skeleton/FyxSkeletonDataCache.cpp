/*
 * Keeps parsed skeletons in a map by file name and makes sure that concurrent requests for one
 * file share a single parse. A request either finds the entry, waits for the load in progress, or
 * marks the file as loading and parses it with the lock released. The asynchronous form runs that
 * same request on a worker, then hands the result to the game thread for its page images before
 * calling back. The mutex guards the map, the set of files in progress, the waiter count and the
 * loader.
 */
#include "fyx/skeleton/FyxSkeletonDataCache.h"

#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/WorkerThread.h"

FyxSkeletonDataCache* FyxSkeletonDataCache::getInstance() {
    static FyxSkeletonDataCache* instance = new FyxSkeletonDataCache;
    return instance;
}

FyxSkeletonDataCache::FyxSkeletonDataCache() = default;

FyxSkeletonDataCache::~FyxSkeletonDataCache() {
    // The worker's job may be inside addSkeletonData: let it finish before the map goes.
    worker_.reset();
    // Swapped out under the lock but destroyed after it is released, so no skeleton is torn down
    // while the mutex is held.
    std::unordered_map<std::string, engine::Ref<FyxSkeletonData>> entries;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        entries.swap(entries_);
    }
}

engine::Ref<FyxSkeletonData> FyxSkeletonDataCache::getSkeletonData(const std::string& skeletonDataFile) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(skeletonDataFile);
    // The returned Ref is built while the lock is still held, so the entry cannot be dropped
    // between finding it and retaining it.
    return it == entries_.end() ? nullptr : it->second;
}

engine::Ref<FyxSkeletonData> FyxSkeletonDataCache::addSkeletonData(const std::string& skeletonDataFile,
                                                                    const std::string& atlasFile) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The lookup starts over after each wake-up, because the wake-up may concern another file or
    // be spurious. If the awaited load failed there is no entry, so one waiter leaves the loop and
    // loads the file itself while the others wait again.
    for (;;) {
        auto it = entries_.find(skeletonDataFile);
        if (it != entries_.end()) return it->second;
        if (loading_.count(skeletonDataFile) == 0) break;
        // Someone else is parsing this file: wait for their result rather than parse it twice.
        ++waiting_;
        loadEnded_.wait(lock);
        --waiting_;
    }
    loading_.insert(skeletonDataFile);
    // Copied under the lock, so setLoader can replace the member while this load is still running
    // the old one.
    Loader loader = loader_;
    lock.unlock();

    engine::Ref<FyxSkeletonData> loaded =
        loader ? loader(skeletonDataFile, atlasFile) : FyxSkeletonData::load(skeletonDataFile, atlasFile, 1.f);

    lock.lock();
    // The mark is removed and the result stored under one hold of the lock; a waiter therefore
    // never finds a successful load both finished and absent.
    loading_.erase(skeletonDataFile);
    auto it = entries_.find(skeletonDataFile);
    if (it != entries_.end()) {
        // Stored meanwhile (addSkeletonData with data in memory): nodes may already use that one.
        loaded = it->second;
    } else if (loaded) {
        entries_.emplace(skeletonDataFile, loaded);
    }
    // One condition variable serves all files, so waking a single waiter could pick one that wants
    // a different file.
    loadEnded_.notify_all();
    return loaded;
}

bool FyxSkeletonDataCache::addSkeletonData(const std::string& skeletonDataFile, skeleton::SkeletonData* data,
                                           skeleton::Atlas* atlas) {
    if (!data) return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (entries_.count(skeletonDataFile)) return false;
    }
    // Wrapped outside the lock; the check is repeated before storing.
    engine::Ref<FyxSkeletonData> wrapped = FyxSkeletonData::make(data, atlas, skeletonDataFile, "");
    std::lock_guard<std::mutex> lock(mutex_);
    // emplace leaves an existing entry untouched and answers false, which covers a name stored
    // since the first check.
    return entries_.emplace(skeletonDataFile, std::move(wrapped)).second;
}

void FyxSkeletonDataCache::addSkeletonDataAsync(const std::string& skeletonDataFile, const std::string& atlasFile,
                                                void* userData, AsyncCallback callback) {
    if (!worker_) worker_ = std::make_unique<engine::WorkerThread>("skeleton data");
    // Carries the loaded data from the worker to the game thread.
    auto result = std::make_shared<engine::Ref<FyxSkeletonData>>();
    // The first function runs on the worker and fills the shared slot; the second runs afterwards
    // on the game thread and empties it.
    worker_->post(
        [this, result, skeletonDataFile, atlasFile] { *result = addSkeletonData(skeletonDataFile, atlasFile); },
        [result, skeletonDataFile, atlasFile, userData, callback] {
            engine::Ref<FyxSkeletonData> data = std::move(*result);
            auto finish = [skeletonDataFile, atlasFile, userData, callback] {
                callback(skeletonDataFile, atlasFile, userData);
            };
            if (data) {
                data->preloadPageImages(finish);
            } else {
                finish();
            }
        });
}

void FyxSkeletonDataCache::removeUnusedSkeletonData() {
    std::vector<engine::Ref<FyxSkeletonData>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end();) {
            // A count of 1 is the cache's own reference. Handing out another from the map needs
            // this mutex, so the cache cannot give the entry to a new user during the scan.
            if (it->second->referenceCount() == 1) {
                dropped.push_back(std::move(it->second));
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (!dropped.empty()) {
        engine::log(engine::LogLevel::Debug, "FyxUtils", "%s: %s %d", "removeUnusedSkeletonData", "dropped",
                    int(dropped.size()));
    }
    // The data (and its page textures) are released here, outside the lock.
}

size_t FyxSkeletonDataCache::count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

size_t FyxSkeletonDataCache::waitingLoads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return waiting_;
}

void FyxSkeletonDataCache::waitForAsyncLoads() {
    if (worker_) worker_->waitIdle();
}

void FyxSkeletonDataCache::setLoader(Loader loader) {
    std::lock_guard<std::mutex> lock(mutex_);
    loader_ = std::move(loader);
}

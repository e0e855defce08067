// The skeleton data cache: one parse per file shared by every node, loads on worker threads
// that leave textures and the release pool to the game thread, concurrent loads of one file
// parsed once, stores that are never overwritten, dropping unused data, asynchronous loads.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "FyxSkeletonFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/WeakRef.h"
#include "engine/textures/TextureCache.h"
#include "support/ScratchFolder.h"

namespace fyxskeletontest {
namespace {

/// Polls pred (another thread changes what it reads) until it holds or 10 s of real time pass.
template <class Pred>
bool eventually(Pred pred) {
    // The steady clock is monotonic, so a change of the system time can neither cut the wait short
    // nor stretch it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the deadline, so one that already holds returns at once. It
    // runs over and over on the calling thread, so whatever it reads has to do its own locking, as
    // calls() does.
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

/// A loader that counts its calls and holds the first one until released.
class GatedLoader {
public:
    // The returned function keeps a bare this, so the GatedLoader has to outlive every load the
    // cache may start with it; the tests join their threads before the gate goes out of scope.
    FyxSkeletonDataCache::Loader loader() {
        return [this](const std::string& json, const std::string& atlas) {
            {
                // The lock covers the counting and the waiting but not the parse below, so a
                // second load can run, and be counted, while another one is parsing.
                std::unique_lock<std::mutex> lock(mutex_);
                // The number is taken under the lock, so exactly one call sees 1 even when two
                // threads arrive together.
                const int call = ++calls_;
                // Waiting gives the mutex up, which is what lets calls() and release() in
                // meanwhile. The predicate absorbs spurious wake-ups and lets the first call
                // straight through when release() came earlier.
                if (call == 1) opened_.wait(lock, [this] { return open_; });
            }
            return FyxSkeletonData::load(json, atlas);
        };
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex_);
        // The gate is never closed again, so calls made after this do not wait.
        open_ = true;
        opened_.notify_all();
    }
    int calls() {
        // The test thread polls this while a loader thread may be incrementing the count, so the
        // read needs the same lock.
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    int calls_ = 0;
    bool open_ = false;
};

class FyxSkeletonDataCacheTest : public FyxSkeletonTest {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with an empty cache and
    // without a loader set by another one.
    FyxSkeletonDataCache cache;
};

TEST_F(FyxSkeletonDataCacheTest, OneFileGivesTheSameDataToEveryNode) {
    // A lookup does not load: the name gives null until an add has stored it.
    EXPECT_FALSE(cache.getSkeletonData(kTwoBoneJson));
    engine::Ref<FyxSkeletonData> first = cache.addSkeletonData(kTwoBoneJson, kTwoBoneAtlas);
    ASSERT_TRUE(first);
    // Pointers are compared, because a second parse of the same file would give equal contents in
    // a different object.
    EXPECT_EQ(cache.addSkeletonData(kTwoBoneJson, kTwoBoneAtlas).get(), first.get());
    EXPECT_EQ(cache.getSkeletonData(kTwoBoneJson).get(), first.get());
    EXPECT_EQ(cache.count(), 1u);

    FyxSkeletonAnimation* a = FyxSkeletonAnimation::createWithData(first.get());
    FyxSkeletonAnimation* b = FyxSkeletonAnimation::createWithData(first.get());
    EXPECT_EQ(a->getData(), b->getData());
    EXPECT_EQ(a->getData(), first->getSkeletonData());
    EXPECT_EQ(a->getSharedSkeletonData(), first.get());
    // The parsed data belongs to the shared object; a node that counted it as its own would
    // compete with the other node for it.
    EXPECT_FALSE(a->isOwnsSkeletonData());
    EXPECT_EQ(a->getSkeletonDataFile(), kTwoBoneJson);
    EXPECT_EQ(a->getAtlasFile(), kTwoBoneAtlas);
}

TEST_F(FyxSkeletonDataCacheTest, WorkerLoadsParseOnlyAndGameThreadNodesDraw) {
    ASSERT_TRUE(stage.enableRendering()) << "no headless GL context";
    // Taken before the worker starts, so the comparison below sees just what the load added to the
    // pool.
    const size_t pooled = engine::AutoreleasePool::shared().size();
    engine::Ref<FyxSkeletonData> loaded;
    std::thread worker([&] { loaded = cache.addSkeletonData(kTwoBoneJson, kTwoBoneAtlas); });
    // Joining first makes the worker's write to loaded visible here, so the reads below need no
    // lock.
    worker.join();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(engine::AutoreleasePool::shared().size(), pooled) << "nothing made on the worker was autoreleased";
    // One reference is the cache's and one is the variable loaded; a third would mean that
    // something else still holds the object.
    EXPECT_EQ(loaded->referenceCount(), 2u) << "held by the cache and by this test only";
    EXPECT_FALSE(loaded->getAtlas()->page(0).texture) << "no texture is made off the game thread";

    FyxSkeletonAnimation* node = FyxSkeletonAnimation::createWithData(loaded.get());
    node->setPosition(kOrigin);
    scene->addChild(node);
    // The page is filled in on the shared object itself, so nodes made later from the cached data
    // find the texture there.
    EXPECT_TRUE(loaded->getAtlas()->page(0).texture) << "made when the game thread made a node";
    FyxSkeletonAnimation* second = FyxSkeletonAnimation::createWithData(cache.getSkeletonData(kTwoBoneJson).get());
    EXPECT_EQ(second->getData(), node->getData());
    // Point (20, 20) is the middle of the red piece, x 10..30 and y 16..24, so this shows that the
    // late texture is really drawn.
    EXPECT_TRUE(colorNear(pixelAt(*shot(), 20, 20), kRed));
}

TEST_F(FyxSkeletonDataCacheTest, ConcurrentLoadsOfOneFileLoadItOnce) {
    GatedLoader gate;
    // Set before a thread starts, so that both loads go through the gate.
    cache.setLoader(gate.loader());
    engine::Ref<FyxSkeletonData> a, b;
    std::thread first([&] { a = cache.addSkeletonData(kTwoBoneJson, kTwoBoneAtlas); });
    // The second thread starts only once the first is held inside the loader, which makes the
    // overlap certain instead of a matter of timing. The result is kept and asserted after the
    // joins, because leaving the test with a joinable std::thread would end the process.
    const bool firstLoading = eventually([&] { return gate.calls() == 1; });
    std::thread second([&] { b = cache.addSkeletonData(kTwoBoneJson, kTwoBoneAtlas); });
    // The second caller either waits for the first load or (wrongly) starts its own.
    const bool secondArrived = eventually([&] { return cache.waitingLoads() == 1 || gate.calls() >= 2; });
    // This has to come before the joins: the first load sleeps until the gate opens, and the
    // second caller may be waiting for that load.
    gate.release();
    first.join();
    second.join();

    ASSERT_TRUE(firstLoading && secondArrived);
    EXPECT_EQ(gate.calls(), 1) << "the file was parsed twice";
    // Checked before the comparison, since two null results would compare equal.
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.waitingLoads(), 0u);
}

TEST_F(FyxSkeletonDataCacheTest, ALoadFinishingAfterAStoreKeepsTheStoredData) {
    GatedLoader gate;
    cache.setLoader(gate.loader());
    engine::Ref<FyxSkeletonData> loaded;
    std::thread loader([&] { loaded = cache.addSkeletonData(kTwoBoneJson, kTwoBoneAtlas); });
    const bool loading = eventually([&] { return gate.calls() == 1; });

    // Meanwhile the game thread stores data of its own under the same name, and a node uses it.
    engine::Ref<FyxSkeletonData> mine = FyxSkeletonData::load(kTwoBoneJson, kTwoBoneAtlas);
    // The load for mine calls FyxSkeletonData::load directly and so passes by the gate. This store
    // must return while the other load is still held; if it waited for that load, release() below
    // would never be reached.
    const bool stored = mine && cache.addSkeletonData(kTwoBoneJson, mine->getSkeletonData(), mine->getAtlas());
    gate.release();
    loader.join();

    ASSERT_TRUE(loading && stored);
    ASSERT_TRUE(loaded);
    // The parsed data is compared and not the Ref, because the store was given the parts of mine
    // and not the object itself.
    EXPECT_EQ(loaded->getSkeletonData(), mine->getSkeletonData()) << "the late load answers what was stored";
    EXPECT_EQ(cache.getSkeletonData(kTwoBoneJson)->getSkeletonData(), mine->getSkeletonData()) << "not overwritten";
}

TEST_F(FyxSkeletonDataCacheTest, DataInMemoryIsStoredOnce) {
    GatedLoader gate;
    // Opened in advance, so an unwanted load would run through and be counted instead of hanging
    // the test.
    gate.release();
    cache.setLoader(gate.loader());
    engine::Ref<FyxSkeletonData> data = FyxSkeletonData::load(kTwoBoneJson, kTwoBoneAtlas);
    ASSERT_TRUE(data);
    EXPECT_TRUE(cache.addSkeletonData("memory.json", data->getSkeletonData(), data->getAtlas()));
    // A taken name is refused even when the very same data is offered again.
    EXPECT_FALSE(cache.addSkeletonData("memory.json", data->getSkeletonData(), data->getAtlas()));
    // Null data is refused and leaves no entry behind, so the count stays at 1.
    EXPECT_FALSE(cache.addSkeletonData("nothing.json", nullptr, nullptr));
    EXPECT_EQ(cache.count(), 1u);
    // The name alone decides the hit: no file is behind "memory.json", and the atlas path given
    // here was not part of the store.
    engine::Ref<FyxSkeletonData> cached = cache.addSkeletonData("memory.json", kTwoBoneAtlas);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->getSkeletonData(), data->getSkeletonData());
    EXPECT_EQ(gate.calls(), 0) << "a cached name is never loaded";
}

TEST_F(FyxSkeletonDataCacheTest, RemoveUnusedKeepsDataANodeStillUses) {
    engine::Ref<FyxSkeletonData> twoBone = cache.addSkeletonData(kTwoBoneJson, kTwoBoneAtlas);
    engine::Ref<FyxSkeletonData> arm = cache.addSkeletonData(kArmJson, kArmAtlas);
    ASSERT_TRUE(twoBone && arm);
    // Made while the Refs still hold the objects; a weak reference reads null once its object is
    // destroyed, without keeping it alive.
    engine::WeakRef<FyxSkeletonData> weakTwoBone(twoBone.get()), weakArm(arm.get());
    FyxSkeletonAnimation* node = FyxSkeletonAnimation::createWithData(twoBone.get());
    scene->addChild(node);
    // The test's own references would count as use, so both are dropped, leaving the cache and the
    // node on one and the cache alone on the other.
    twoBone = nullptr;
    arm = nullptr;
    stage.frame();  // the node's pending autorelease is done

    cache.removeUnusedSkeletonData();
    EXPECT_TRUE(cache.getSkeletonData(kTwoBoneJson)) << "still used by a node";
    EXPECT_FALSE(cache.getSkeletonData(kArmJson));
    EXPECT_FALSE(weakArm.get()) << "released, not just forgotten";

    node->removeFromParent();
    stage.frame();
    EXPECT_TRUE(weakTwoBone.get()) << "the cache still holds it";
    // Entries go only when this is called: the data became unused when the node left, yet it
    // stayed until now.
    cache.removeUnusedSkeletonData();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_FALSE(weakTwoBone.get());
}

TEST_F(FyxSkeletonDataCacheTest, AMissingFileLogsAndStoresNothing) {
    enginetest::LogCapture log;
    EXPECT_FALSE(cache.addSkeletonData("skeleton/nope.json", "skeleton/nope.atlas"));
    // Here the JSON exists and only the atlas is missing; half a success must not leave an entry
    // either.
    EXPECT_FALSE(cache.addSkeletonData(kTwoBoneJson, "skeleton/nope.atlas"));
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_TRUE(log.has({"FyxUtils", "nope.atlas", "nope.json"})) << log.dump();
}

/// Receives asynchronous load call-backs.
class LoadRecorder : public engine::Object {
public:
    // The names are copied into the record, so they can be checked long after the call-back's
    // arguments are gone.
    struct Call {
        std::string json, atlas;
        void* userData;
        bool pageLoaded;
    };
    void onLoaded(const std::string& json, const std::string& atlas, void* userData) {
        // Looked up during the call, so pageLoaded tells the state at that moment; a texture
        // arriving later cannot make it true. A failed load gives null here and records false.
        engine::Ref<FyxSkeletonData> data = cache->getSkeletonData(json);
        calls.push_back({json, atlas, userData, data && data->getAtlas()->page(0).texture});
    }
    FyxSkeletonDataCache* cache = nullptr;
    std::vector<Call> calls;
};

TEST_F(FyxSkeletonDataCacheTest, AsyncLoadsCallBackOnTheGameThreadWithPagesLoaded) {
    // A texture left in the shared cache would be found at once, and the wait for the page image
    // would not be tested.
    engine::TextureCache::shared()->removeTextureForKey(fixture("twobone.png"));  // decoded for this test
    auto recorder = engine::makeRef<LoadRecorder>();
    recorder->cache = &cache;
    // Just the addresses of these two matter: they come back as userData and tell the two requests
    // apart.
    int loadedMark = 0, missingMark = 0;
    cache.addSkeletonDataAsync(kTwoBoneJson, kTwoBoneAtlas, &loadedMark,
                               FyxSkeletonDataCache::AsyncCallback(recorder.get(), &LoadRecorder::onLoaded));
    cache.addSkeletonDataAsync("skeleton/nope.json", "skeleton/nope.atlas", &missingMark,
                               FyxSkeletonDataCache::AsyncCallback(recorder.get(), &LoadRecorder::onLoaded));
    EXPECT_TRUE(recorder->calls.empty()) << "never from inside the request";

    // The order of the next steps matters: the parse must be finished before a frame can hand over
    // its page image, and only after that frame is there a decode to wait for.
    cache.waitForAsyncLoads();
    stage.frame();  // the game-thread part: page images go to the texture cache's workers
    engine::TextureCache::shared()->waitForDecodes();
    stage.frame();  // decoded pictures become textures
    stage.frame();

    // The failed request is answered too, once. The assert also guards the indexing below.
    ASSERT_EQ(recorder->calls.size(), 2u);
    // The two loads may finish in either order, so the records are matched by their userData.
    const auto& loaded = recorder->calls[0].userData == &loadedMark ? recorder->calls[0] : recorder->calls[1];
    const auto& missing = recorder->calls[0].userData == &loadedMark ? recorder->calls[1] : recorder->calls[0];
    EXPECT_EQ(loaded.json, kTwoBoneJson);
    EXPECT_EQ(loaded.atlas, kTwoBoneAtlas);
    EXPECT_TRUE(loaded.pageLoaded) << "the page has its texture when the call-back runs";
    EXPECT_EQ(missing.userData, &missingMark);
    EXPECT_EQ(missing.json, "skeleton/nope.json");
    EXPECT_FALSE(cache.getSkeletonData("skeleton/nope.json"));
}

}  // namespace
}  // namespace fyxskeletontest

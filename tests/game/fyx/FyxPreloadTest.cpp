// The scene-file preloader: what a file needs, and the two passes that load it with the
// callback on the game thread, for files with and without pictures and for skeletons.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FyxSceneFileFixture.h"
#include "engine/textures/TextureCache.h"
#include "fyx/scenefile/FyxLayerJsonPreload.h"
#include "fyx/skeleton/FyxSkeletonDataCache.h"

namespace fyxscenetest {
namespace {

// Checks the preloader in two halves: scans that list the pictures and skeletons a file needs, and
// requests that load them and report back later. A request only queues work; runUntilCalls then
// waits for the worker and the decoders and runs a frame, over and over, until the callbacks have
// come and left their entries in calls. The preloader and the caches are shared between tests, so
// pending counts are compared with the value taken beforehand, and SetUp drops skeleton data left
// unused.
const std::string kSkeletonJson = "game/skeleton/123/123.json";
const std::string kSkeletonAtlas = "game/skeleton/123/123.atlas";
// The atlas names the page without a folder; the scan puts the atlas's own folder in front, which
// gives this path.
const std::string kSkeletonPage = "game/skeleton/123/123.png";

/// What one callback saw.
struct Call {
    std::string file;
    // Compared by address alone: it shows which request a call belongs to.
    void* userData = nullptr;
    std::thread::id thread;
    // The director's frame count at the call, held against the count when the request was made.
    unsigned frame = 0;
};

class FyxPreloadTest : public FyxSceneFileTest {
protected:
    void SetUp() override {
        FyxSceneFileTest::SetUp();
        // Must follow the base SetUp. Skeleton data left from an earlier test would make a load
        // look successful that never happened.
        FyxSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    }

    FyxLayerJsonPreload* preloader() { return FyxLayerJsonPreload::getInstance(); }

    /// A callback that writes down each call.
    FyxPreloadCallback recorder() {
        // Holds this, so a request made with it must not outlive the test; the tests wait for
        // their calls before they end.
        return FyxPreloadCallback([this](const std::string& file, void* userData) {
            calls.push_back(Call{file, userData, std::this_thread::get_id(), stage.director().getTotalFrames()});
        });
    }

    /// Frames until `count` callbacks came (the worker and the decoders are waited for, never
    /// slept on). Answers whether they came.
    bool runUntilCalls(size_t count, int bound = 40) {
        // A round waits first and runs the frame afterwards, so finished background work is there
        // for the frame to pick up. The bound ends the loop when a callback never comes, and the
        // test then fails instead of hanging.
        for (int i = 0; i < bound && calls.size() < count; ++i) {
            preloader()->waitForWorker();
            engine::TextureCache::shared()->waitForDecodes();
            stage.frame();
            // Runs between two frames, which is where the purge test needs it. An unset hook is
            // empty and must not be called.
            if (afterEachFrame) afterEachFrame();
        }
        // At least, not exactly: one frame may deliver several callbacks.
        return calls.size() >= count;
    }

    std::vector<Call> calls;
    std::function<void()> afterEachFrame;
};

// --- What a file needs -------------------------------------------------------------------------

TEST_F(FyxPreloadTest, ASceneFileNeedsThePicturesAndSkeletonsItsWidgetsLoad) {
    const PreloadJsonResourceInfo info = FyxLayerJsonPreload::scanSceneFile("scenefiles/widgets.json");
    const std::set<std::string> images = {
        "button/home.png",   "button/back.png",
        "button/camera.png",             // the button's normal, pressed and disabled pictures
        "game/common/number/score.png",  // the bitmap font's .fnt as .png
        kSkeletonPage,                   // the skeleton atlas's page
    };
    EXPECT_EQ(info.images, images);
    // Maps the skeleton's JSON to its atlas, as both are needed to load it.
    EXPECT_EQ(info.skeletons, (std::map<std::string, std::string>{{kSkeletonJson, kSkeletonAtlas}}));
    // A scan only lists; marking the entry done is left to later steps.
    EXPECT_FALSE(info.done);
}

TEST_F(FyxPreloadTest, WithSheetsOnlyTheSheetPicturesAreNeeded) {
    const PreloadJsonResourceInfo info = FyxLayerJsonPreload::scanSceneFile("scenefiles/sheets.json");
    EXPECT_EQ(info.images, (std::set<std::string>{"scenefiles/sheet.png"}));
    EXPECT_TRUE(info.skeletons.empty());
}

TEST_F(FyxPreloadTest, ShortAbsoluteAndRepeatedPathsAndSkippedWidgetsAddNothing) {
    // Left out are the path starting with "/", the one with a drive letter, the one-letter one,
    // and back.png, because a Slider's children are not visited. A nested Panel is entered, which
    // gives camera.png, and home.png, named by two widgets, appears once in the set.
    writeText("scenefiles/paths.json", R"({"widgetTree": {"classname": "Panel", "children": [
        {"classname": "ImageView", "options": {"fileNameData": {"path": "/abs/picture.png"}}},
        {"classname": "ImageView", "options": {"fileNameData": {"path": "C:picture.png"}}},
        {"classname": "ImageView", "options": {"fileNameData": {"path": "a"}}},
        {"classname": "ImageView", "options": {"fileNameData": {"path": "button/home.png"}}},
        {"classname": "Button", "options": {"normalData": {"path": "button/home.png"}}},
        {"classname": "Slider", "children": [
          {"classname": "ImageView", "options": {"fileNameData": {"path": "button/back.png"}}}]},
        {"classname": "Panel", "children": [
          {"classname": "ImageView", "options": {"fileNameData": {"path": "button/camera.png"}}}]}]}})");
    const PreloadJsonResourceInfo info = FyxLayerJsonPreload::scanSceneFile("scenefiles/paths.json");
    EXPECT_EQ(info.images, (std::set<std::string>{"button/camera.png", "button/home.png"}));
}

TEST_F(FyxPreloadTest, AtlasPagesFollowEmptyLinesOrStartTheFile) {
    // Mixes "\r\n" with "\n" and ends without a size line. one.png starts the file, two.png
    // follows one empty line and three.png follows two; "region" and "xy" come after lines with
    // text, so they are not pages.
    writeText("atlases/two.atlas",
              "one.png\r\nsize: 8,8\r\nregion\r\n  xy: 0, 0\r\n\r\ntwo.png\r\nsize: 8,8\r\n\n\nthree.png\n");
    PreloadJsonResourceInfo info;
    FyxLayerJsonPreload::addAtlasPages(info, "atlases/two.atlas");
    EXPECT_EQ(info.images,
              (std::set<std::string>{"atlases/one.png", "atlases/three.png", "atlases/two.png"}));

    // The shipped skeleton's atlas: one page.
    const PreloadJsonResourceInfo shipped = FyxLayerJsonPreload::scanSkeleton(kSkeletonJson, kSkeletonAtlas);
    EXPECT_EQ(shipped.images, (std::set<std::string>{kSkeletonPage}));
    EXPECT_EQ(shipped.skeletons.at(kSkeletonJson), kSkeletonAtlas);
}

TEST_F(FyxPreloadTest, AFileThatCannotBeReadNeedsNothing) {
    enginetest::LogCapture logs;
    EXPECT_TRUE(FyxLayerJsonPreload::scanSceneFile("scenefiles/none.json").images.empty());
    EXPECT_TRUE(FyxLayerJsonPreload::scanSceneFile("scenefiles/malformed.json").images.empty());
    EXPECT_TRUE(logs.has({"scenefiles/none.json", "nothing to preload"})) << logs.dump();
}

// --- Loading -----------------------------------------------------------------------------------

TEST_F(FyxPreloadTest, LoadsEverythingAndCallsBackOnTheGameThreadOnALaterFrame) {
    enginetest::LogCapture logs;
    int marker = 0;
    // Taken before the request, so that the strict comparison below proves at least one frame in
    // between.
    const unsigned askedAt = stage.director().getTotalFrames();
    const size_t pendingBefore = preloader()->pendingCount();
    preloader()->asyncPreload("scenefiles/widgets.json", &marker, recorder());
    EXPECT_TRUE(calls.empty());  // never inside the call
    EXPECT_EQ(preloader()->pendingCount(), pendingBefore + 1);

    ASSERT_TRUE(runUntilCalls(1));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].file, "scenefiles/widgets.json");
    EXPECT_EQ(calls[0].userData, &marker);
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
    EXPECT_GT(calls[0].frame, askedAt);
    EXPECT_EQ(preloader()->pendingCount(), pendingBefore);

    for (const char* image : {"button/home.png", "button/back.png", "button/camera.png",
                              "game/common/number/score.png", "game/skeleton/123/123.png"})
        EXPECT_NE(engine::TextureCache::shared()->textureForKey(image), nullptr) << image;
    // The data is stored under the JSON path, so later code finds it without knowing the atlas.
    EXPECT_NE(FyxSkeletonDataCache::getInstance()->getSkeletonData(kSkeletonJson), nullptr);
    // The worker made no engine object through the release pool.
    EXPECT_FALSE(logs.has({"off the game thread"})) << logs.dump();
}

TEST_F(FyxPreloadTest, AFileWithoutPicturesStillCallsBackOnALaterFrame) {
    writeText("scenefiles/bare.json", R"({"widgetTree": {"classname": "Panel"}})");
    const unsigned askedAt = stage.director().getTotalFrames();
    preloader()->asyncPreload("scenefiles/bare.json", nullptr, recorder());
    // Failure is not reported apart from success: callers waiting for their callback get it even
    // when the file is missing.
    preloader()->asyncPreload("scenefiles/none.json", nullptr, recorder());  // unreadable: the same
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(runUntilCalls(2));
    // The callbacks come in the order in which the requests were made.
    EXPECT_EQ(calls[0].file, "scenefiles/bare.json");
    EXPECT_EQ(calls[1].file, "scenefiles/none.json");
    EXPECT_GT(calls[0].frame, askedAt);
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
}

TEST_F(FyxPreloadTest, ASkeletonRequestFillsTheSkeletonDataCache) {
    // Without this the check at the end would also pass for data that was cached before.
    ASSERT_EQ(FyxSkeletonDataCache::getInstance()->getSkeletonData(kSkeletonJson), nullptr);
    int marker = 0;
    preloader()->asyncPreloadSpine(kSkeletonJson, kSkeletonAtlas, &marker, recorder());
    ASSERT_TRUE(runUntilCalls(1));
    EXPECT_EQ(calls[0].file, kSkeletonJson);
    EXPECT_EQ(calls[0].userData, &marker);
    EXPECT_NE(FyxSkeletonDataCache::getInstance()->getSkeletonData(kSkeletonJson), nullptr);
    EXPECT_NE(engine::TextureCache::shared()->textureForKey(kSkeletonPage), nullptr);
}

TEST_F(FyxPreloadTest, APurgeBetweenThePassesDoesNotUndoThePictures) {
    // Purging unused textures after every frame (as the loading scene does) must not drop a
    // picture the request has loaded but not yet reported.
    afterEachFrame = [] { engine::TextureCache::shared()->removeUnusedTextures(); };
    bool pageCachedAtCallback = false;
    // The lambda looks at the cache inside the callback, because the purge after that same frame
    // may drop the picture again. It refers to a local of this test, which is still alive while
    // runUntilCalls waits.
    preloader()->asyncPreloadSpine(kSkeletonJson, kSkeletonAtlas, nullptr,
                                   FyxPreloadCallback([&](const std::string& file, void*) {
                                       pageCachedAtCallback =
                                           engine::TextureCache::shared()->textureForKey(kSkeletonPage) != nullptr;
                                       calls.push_back(Call{file, nullptr, std::this_thread::get_id(), 0});
                                   }));
    ASSERT_TRUE(runUntilCalls(1));
    EXPECT_TRUE(pageCachedAtCallback);
}

TEST_F(FyxPreloadTest, ManyRequestsAtOnceAllCallBack) {
    // Requests queued back to back, while the worker is busy and while it waits: none is lost.
    writeText("scenefiles/bare.json", R"({"widgetTree": {"classname": "Panel"}})");
    // The address of each element serves as a request's name. The vector gets its full size at
    // once, so the addresses do not move.
    std::vector<int> markers(24);
    for (int i = 0; i < 24; ++i) {
        // Every third request, starting with 0, takes registry.json: 8 of the 24, the other 16
        // take bare.json.
        preloader()->asyncPreload(i % 3 ? "scenefiles/bare.json" : "scenefiles/registry.json",
                                  &markers[static_cast<size_t>(i)], recorder());
        // Frames run after requests 0, 5, 10, 15 and 20, so some requests arrive in a burst and
        // others with a frame just before them.
        if (i % 5 == 0) stage.frame();
    }
    ASSERT_TRUE(runUntilCalls(24, 100));
    std::set<void*> seen;
    for (const Call& c : calls) seen.insert(c.userData);
    // A count of calls alone could hide one lost request behind one answered twice; 24 different
    // addresses cannot.
    EXPECT_EQ(seen.size(), 24u);
    for (int& m : markers) EXPECT_EQ(seen.count(&m), 1u);
}

// The counter is static because the object is gone by the time it is read.
struct DyingTarget : engine::Object {
    void onDone(const std::string&, void*) { ++calls; }
    static int calls;
};
int DyingTarget::calls = 0;

TEST_F(FyxPreloadTest, ACallbackWhoseTargetDiedIsSkipped) {
    const size_t pendingBefore = preloader()->pendingCount();
    DyingTarget::calls = 0;
    {
        // Holds the only reference, which ends with this block. The request is still queued then,
        // so the callback must notice the death and must not have kept the target alive.
        engine::Ref<DyingTarget> target = engine::makeRef<DyingTarget>();
        preloader()->asyncPreload("scenefiles/registry.json", nullptr,
                                  FyxPreloadCallback(target.get(), &DyingTarget::onDone));
    }
    // Callbacks keep their order, so once this one has come, the request before it has been dealt
    // with and a count of 0 means skipped, not late.
    preloader()->asyncPreload("scenefiles/registry.json", nullptr, recorder());  // a witness behind it
    ASSERT_TRUE(runUntilCalls(1));
    EXPECT_EQ(DyingTarget::calls, 0);
    // A skipped callback still ends its request, so nothing stays pending.
    EXPECT_EQ(preloader()->pendingCount(), pendingBefore);
}

}  // namespace
}  // namespace fyxscenetest

// The texture cache: loading once per path, failures that complete, asynchronous completions in
// the order asked, keyed in-memory textures and the purge of unused textures.
#include "engine/textures/TextureCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TextureFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

namespace test {
namespace {

using engine::Image;
using engine::Ref;
using engine::Texture2D;

/// The built-in decode, for decoders that count or pace it.
Ref<Image> plainDecode(const std::string& path) {
    // Each call makes its own image and shares no state, so decoders can use it on the workers and
    // on the game thread alike. A file that cannot be read gives an empty Ref, which the cache has
    // to treat as a failed load.
    Ref<Image> image = engine::makeRef<Image>();
    return image->initWithFile(path) ? image : nullptr;
}

/// Holds decodes until opened; opens itself when the test ends, so a failing test never leaves
/// a worker blocked. Decoders capture `opened()` by value: a queued decode may outlive the test.
class Gate {
public:
    // The future is shared because a plain one can be waited on by a single owner only, while
    // several decoders may each need a copy.
    Gate() : opened_(promise_.get_future().share()) {}
    ~Gate() { open(); }
    void open() {
        // Setting a promise twice throws, and the destructor calls open() again after a test has
        // already done so. The flag makes the second call do nothing. It is a plain bool, so
        // open() belongs on the test's thread while the workers only wait on the future.
        if (!isOpen_) promise_.set_value();
        isOpen_ = true;
    }
    // Each copy keeps the shared state alive, so a decoder can still wait on it after the gate is
    // gone.
    std::shared_future<void> opened() const { return opened_; }

private:
    // Must be declared before opened_, since members are initialised in the order of declaration
    // and opened_ is made from this promise.
    std::promise<void> promise_;
    std::shared_future<void> opened_;
    bool isOpen_ = false;
};

/// A decode counter a decoder can share with the test (it may run after the test's body ends).
using Counter = std::shared_ptr<std::atomic<int>>;
// Atomic because decoders may add to it on a worker while the test reads it on its own thread.
Counter makeCounter() { return std::make_shared<std::atomic<int>>(0); }

/// A completion target that records what it was given.
class Receiver : public engine::Node {
public:
    static Receiver* make(std::vector<std::string>* log, std::string name) {
        // The object starts with the single reference that comes with new, so a test's release()
        // destroys it at a known moment and not at the next drain of the pool.
        auto* r = new Receiver();
        r->log_ = log;
        r->name_ = std::move(name);
        return r;  // owned by the caller (not autoreleased)
    }
    void onLoaded(Texture2D* t) { log_->push_back(name_ + (t ? "" : ":null")); }

private:
    // Points at a vector owned by the test, which has to outlive the receiver.
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

// Collects what completions deliver. The handler made by record() appends to both vectors at once,
// so an index into completed_ names the texture at the same index of textures_.
class TextureCacheTest : public TextureFixture {
protected:
    /// A completion recording name (":null" appended for a null texture) and the texture.
    engine::Handler<void(Texture2D*)> record(const std::string& name) {
        // The name is copied into the handler, but the fixture is captured by pointer, so it must
        // still exist when the completion runs.
        return engine::Handler<void(Texture2D*)>([this, name](Texture2D* t) {
            completed_.push_back(name + (t ? "" : ":null"));
            textures_.push_back(t);
        });
    }
    std::vector<std::string> completed_;
    // These are references, so a delivered texture stays alive until the test ends, even if the
    // cache drops it.
    std::vector<Ref<Texture2D>> textures_;
};

TEST_F(TextureCacheTest, SyncLoadDecodesOnceAndAnswersTheSameTexture) {
    writePng("pics/a.png", 5, 3);
    Counter decodes = makeCounter();
    // The counter is captured by value, which gives the decoder its own share of it. Setting the
    // decoder before the first load means that every decode is counted.
    cache().setDecoder([decodes](const std::string& path) {
        ++*decodes;
        return plainDecode(path);
    });
    Texture2D* t = cache().addImage("pics/a.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 5);
    EXPECT_EQ(t->getPixelsHigh(), 3);
    EXPECT_TRUE(t->isUploadPending());  // no GL touched
    // A repeated load must return the same pointer without calling the decoder again, which the
    // count of 1 below confirms.
    EXPECT_EQ(cache().addImage("pics/a.png"), t);
    EXPECT_EQ(cache().textureForKey("pics/a.png"), t);
    EXPECT_EQ(cache().keyForTexture(t), "pics/a.png");
    EXPECT_EQ(decodes->load(), 1);
    EXPECT_EQ(cache().count(), 1u);
    EXPECT_EQ(t->referenceCount(), 1u);  // the cache's reference only, nothing pending in the pool
}

TEST_F(TextureCacheTest, MissingOrCorruptFileIsNullLoggedAndNotRemembered) {
    // The content starts with a valid PNG signature, so looking at the first bytes alone would not
    // reveal the damage.
    folder_.write("corrupt.png", "\x89PNG\r\n\x1a\n this is not a picture");
    folder_.write("empty.png", "");
    for (const std::string name : {"missing.png", "corrupt.png", "empty.png"}) {
        SCOPED_TRACE(name);
        logs_.clear();
        EXPECT_EQ(cache().addImage(name), nullptr);
        EXPECT_TRUE(logs_.has({"TextureCache", name})) << logs_.dump();
    }
    EXPECT_EQ(cache().count(), 0u);
    // An empty path is also answered with null. No log line is expected of it here.
    EXPECT_EQ(cache().addImage(""), nullptr);
    // A failure is not cached: once the file is there it loads.
    writePng("missing.png", 2, 2);
    EXPECT_NE(cache().addImage("missing.png"), nullptr);
}

TEST_F(TextureCacheTest, AsyncCompletionsRunInTheOrderAskedWhateverFinishesFirst) {
    writePng("slow.png", 8, 8);
    writePng("cached.png", 2, 2);
    writePng("fast.png", 3, 3);
    Gate gate;
    // Only slow.png waits for the gate, and the other paths decode at once. This makes the first
    // request finish last, whatever the speed of the machine.
    cache().setDecoder([opened = gate.opened()](const std::string& path) {
        if (path == "slow.png") opened.wait();
        return plainDecode(path);
    });
    // This load runs through the same decoder on the test's thread. It must not wait for the gate,
    // which is opened further down on that same thread.
    ASSERT_NE(cache().addImage("cached.png"), nullptr);

    cache().addImageAsync("slow.png", record("slow"));
    cache().addImageAsync("cached.png", record("cached"));  // known already, still waits its turn
    cache().addImageAsync("fast.png", record("fast"));      // decodes on the other worker
    // The request for the cached picture counts as pending too, because its completion is still
    // owed.
    EXPECT_EQ(cache().pendingAsyncCount(), 3u);
    // These frames give the later requests time to finish and to be delivered too early. A slow
    // worker cannot make the check below fail, since nothing may complete before the gate opens.
    for (int i = 0; i < 5; ++i) stage_.frame();
    EXPECT_TRUE(completed_.empty()) << "completions ran ahead of the first request";

    gate.open();
    ASSERT_TRUE(framesUntil([&] { return completed_.size() == 3; }));
    EXPECT_EQ(completed_, (std::vector<std::string>{"slow", "cached", "fast"}));
    EXPECT_EQ(textures_[0].get(), cache().textureForKey("slow.png"));
    EXPECT_EQ(textures_[1].get(), cache().textureForKey("cached.png"));
    EXPECT_EQ(textures_[2].get(), cache().textureForKey("fast.png"));
    EXPECT_EQ(textures_[2]->getPixelsWide(), 3);
}

TEST_F(TextureCacheTest, AsyncCompletesOnALaterFrameNeverInsideTheCall) {
    writePng("a.png", 2, 2);
    cache().addImage("a.png");
    // The picture is already cached, which is where a completion could most easily run inside the
    // call. A caller must be able to finish its own set-up first.
    cache().addImageAsync("a.png", record("a"));
    EXPECT_TRUE(completed_.empty());
    // One frame is enough, as there is no decode to wait for.
    stage_.frame();
    EXPECT_EQ(completed_, std::vector<std::string>{"a"});
}

TEST_F(TextureCacheTest, AsyncMissingOrCorruptFileCompletesWithNull) {
    writePng("ok.png", 2, 2);
    // Only the signature of a GIF with no picture after it, so the decode has to fail.
    folder_.write("corrupt.png", "GIF89a");
    cache().addImageAsync("nope.png", record("nope"));
    cache().addImageAsync("corrupt.png", record("corrupt"));
    cache().addImageAsync("ok.png", record("ok"));
    // An empty path must still complete and keep its place in the order, so that a caller who
    // waits for an answer gets one.
    cache().addImageAsync("", record("empty"));
    ASSERT_TRUE(framesUntil([&] { return completed_.size() == 4; })) << logs_.dump();
    EXPECT_EQ(completed_, (std::vector<std::string>{"nope:null", "corrupt:null", "ok", "empty:null"}));
    EXPECT_TRUE(logs_.has({"TextureCache", "nope.png"})) << logs_.dump();
    EXPECT_TRUE(logs_.has({"TextureCache", "corrupt.png"})) << logs_.dump();
    EXPECT_EQ(cache().count(), 1u);
}

TEST_F(TextureCacheTest, RequestsForOnePathShareOneDecodeAndOneTexture) {
    writePng("a.png", 4, 4);
    Counter decodes = makeCounter();
    cache().setDecoder([decodes](const std::string& path) {
        ++*decodes;
        return plainDecode(path);
    });
    cache().addImageAsync("a.png", record("1"));
    // Asked before a frame has run, so this request must join the one before it and not start a
    // second decode. Each request still gets its own completion.
    cache().addImageAsync("a.png", record("2"));
    ASSERT_TRUE(framesUntil([&] { return completed_.size() == 2; }));
    EXPECT_EQ(decodes->load(), 1);
    EXPECT_EQ(textures_[0].get(), textures_[1].get());
    // A synchronous load afterwards finds the same texture, and the decode count stays at 1.
    EXPECT_EQ(cache().addImage("a.png"), textures_[0].get());
    EXPECT_EQ(decodes->load(), 1);
}

TEST_F(TextureCacheTest, SyncLoadDuringAnAsyncDecodeKeepsOneTexturePerPath) {
    writePng("a.png", 4, 4);
    Gate gate;
    // The synchronous load below decodes on this thread. If that decode waited for the gate too,
    // the test would hang, because the gate is opened only after the load returns.
    const std::thread::id game = std::this_thread::get_id();
    cache().setDecoder([game, opened = gate.opened()](const std::string& path) {
        if (std::this_thread::get_id() != game) opened.wait();  // only the worker's decode waits
        return plainDecode(path);
    });
    cache().addImageAsync("a.png", record("async"));
    Texture2D* sync = cache().addImage("a.png");
    ASSERT_NE(sync, nullptr);
    // Opened only after the synchronous load is done, so the worker's result comes second. It has
    // to give way to the texture already stored, and the completion must receive that one.
    gate.open();
    ASSERT_TRUE(framesUntil([&] { return completed_.size() == 1; }));
    EXPECT_EQ(textures_[0].get(), sync);
    EXPECT_EQ(cache().textureForKey("a.png"), sync);
    EXPECT_EQ(cache().count(), 1u);
}

TEST_F(TextureCacheTest, CompletionOfADeadTargetIsSkippedAndTheRestStillRun) {
    writePng("a.png", 2, 2);
    writePng("b.png", 2, 2);
    std::vector<std::string> calls;
    Receiver* dead = Receiver::make(&calls, "dead");
    Receiver* alive = Receiver::make(&calls, "alive");
    // The handler is bound to a target and one of its methods, so it can tell when the target is
    // gone. It must not keep the target alive, or the release below would not destroy it.
    cache().addImageAsync("a.png", engine::Handler<void(Texture2D*)>(dead, &Receiver::onLoaded));
    cache().addImageAsync("b.png", engine::Handler<void(Texture2D*)>(alive, &Receiver::onLoaded));
    cache().addImageAsync("nope.png", engine::Handler<void(Texture2D*)>(alive, &Receiver::onLoaded));
    dead->release();  // destroyed before its completion arrives
    // Waits for the pending count and not for a number of calls, because the skipped completion
    // leaves nothing in the list.
    ASSERT_TRUE(framesUntil([&] { return cache().pendingAsyncCount() == 0; }));
    EXPECT_EQ(calls, (std::vector<std::string>{"alive", "alive:null"}));
    EXPECT_NE(cache().textureForKey("a.png"), nullptr);  // still cached for the next caller
    alive->release();
}

TEST_F(TextureCacheTest, ACompletionMayAskForMorePictures) {
    writePng("a.png", 2, 2);
    writePng("b.png", 2, 2);
    // The new request is made while the cache is delivering completions, so its list of requests
    // must be able to grow at that point. The second picture then arrives after the first.
    cache().addImageAsync("a.png", engine::Handler<void(Texture2D*)>([this](Texture2D* t) {
        completed_.push_back(t ? "a" : "a:null");
        cache().addImageAsync("b.png", record("b"));
    }));
    ASSERT_TRUE(framesUntil([&] { return completed_.size() == 2; }));
    EXPECT_EQ(completed_, (std::vector<std::string>{"a", "b"}));
}

TEST_F(TextureCacheTest, PurgeKeepsTexturesStillInUseAndDropsTheRest) {
    for (const char* name : {"used.png", "held.png", "idle.png", "idle2.png"}) writePng(name, 2, 2);
    engine::Scene* scene = engine::Scene::create();
    stage_.run(scene);
    // The sprite in the scene is what keeps this texture in use; the test itself holds no
    // reference to it.
    scene->addChild(engine::Sprite::createWithTexture(cache().addImage("used.png")));
    Ref<Texture2D> held = cache().addImage("held.png");
    cache().addImage("idle.png");
    cache().addImage("idle2.png");
    // Decoded directly and not through the cache, so this step adds no entry of its own.
    Ref<Image> pixels = plainDecode("idle.png");
    cache().addImage(pixels.get(), "_K_FYX_SC");
    // References still pending in the pool would make a texture look used. Once they are dropped,
    // the five entries are used.png, held.png, idle.png, idle2.png and the keyed one.
    engine::AutoreleasePool::shared().drain();
    ASSERT_EQ(cache().count(), 5u);

    logs_.clear();
    // Two entries survive, one held by the sprite and one by the local Ref. The other three have
    // no owner but the cache.
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().count(), 2u);
    EXPECT_NE(cache().textureForKey("used.png"), nullptr);
    EXPECT_EQ(cache().textureForKey("held.png"), held.get());
    EXPECT_EQ(cache().textureForKey("idle.png"), nullptr);
    EXPECT_EQ(cache().textureForKey("_K_FYX_SC"), nullptr);
    EXPECT_TRUE(logs_.has({"TextureCache", "removed 3"})) << logs_.dump();

    // Once the node lets go, the next purge takes its texture too.
    scene->removeAllChildren();
    // The removed sprite may still have a release pending in the pool, and until it is destroyed
    // its texture counts as used.
    engine::AutoreleasePool::shared().drain();
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().count(), 1u);
    EXPECT_EQ(cache().textureForKey("used.png"), nullptr);
}

TEST_F(TextureCacheTest, KeyedTexturesAreReplacedAndRemovedByKey) {
    Ref<Image> first = plainDecode(writePng("a.png", 3, 3));
    Ref<Image> second = plainDecode(writePng("b.png", 6, 2));
    // Held by a Ref so that the texture outlives its replacement and can still be examined
    // afterwards.
    Ref<Texture2D> t1 = cache().addImage(first.get(), "_K_FYX_SC");
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(cache().textureForKey("_K_FYX_SC"), t1.get());

    // Adding under a key in use must make a new texture and not change the old one. The sizes 3 ×
    // 3 and 6 × 2 tell them apart.
    Texture2D* t2 = cache().addImage(second.get(), "_K_FYX_SC");
    ASSERT_NE(t2, nullptr);
    EXPECT_NE(t2, t1.get());
    EXPECT_EQ(cache().textureForKey("_K_FYX_SC"), t2);
    EXPECT_EQ(t2->getPixelsWide(), 6);
    EXPECT_EQ(cache().count(), 1u);
    EXPECT_EQ(t1->getPixelsWide(), 3);  // the replaced texture lives on for whoever holds it

    logs_.clear();
    // An image that was never initialised holds no pixels, so no texture can be made from it.
    Ref<Image> blank = engine::makeRef<Image>();
    EXPECT_EQ(cache().addImage(blank.get(), "_K_FYX_SC"), nullptr);
    EXPECT_EQ(cache().addImage(nullptr, "_K_FYX_SC"), nullptr);
    EXPECT_TRUE(logs_.has({"TextureCache", "_K_FYX_SC"})) << logs_.dump();
    EXPECT_EQ(cache().textureForKey("_K_FYX_SC"), t2);  // a bad image leaves the entry alone

    cache().removeTextureForKey("_K_FYX_SC");
    EXPECT_EQ(cache().textureForKey("_K_FYX_SC"), nullptr);
    Texture2D* t3 = cache().addImage(first.get(), "k");
    // Removal by object must find the entry without being told its key. The other key was removed
    // just above, so the cache ends up empty.
    cache().removeTexture(t3);
    EXPECT_EQ(cache().count(), 0u);
    // The Ref keeps t1 alive, but it is no longer in the cache and so has no key to report.
    EXPECT_EQ(cache().keyForTexture(t1.get()), "");
}

}  // namespace
}  // namespace test

#pragma once
/// @file TextureCache.h
/// The textures of the game's pictures, loaded once and shared: by file path (synchronously or
/// on worker threads) and by key for pictures made in memory (the screenshot).
///
/// Keys: a file's texture is kept under the path exactly as the caller gave it (resolved through
/// FileUtils only to read the file), so "a/b.png" and "./a/b.png" are two entries. A keyed
/// image and a file path share one key space.
///
/// Ownership: the cache holds one reference to each texture it keeps. Pointers it answers are
/// not autoreleased; they stay valid while the texture is cached or someone else retains it
/// (a sprite does). `removeUnusedTextures` drops every texture whose only owner is the cache.
///
/// Asynchronous loads: the file is read and decoded into an Image on one of the cache's
/// worker threads (no GL work there), and the rest happens on the game thread at the start of a
/// later frame: the Texture2D is made, cached under the path, and the completion called with
/// it, or with null when the file is missing or cannot be decoded (so a caller counting
/// completions is never left waiting). Completions run in the order they were asked for, even
/// when a later decode finishes first: early finishers are held until every earlier request
/// has completed. Requests for a path already being decoded share that decode. A completion
/// bound to a target that has died is skipped (Handler holds its target weakly).
///
/// Textures upload to GL lazily (see Texture2D), so nothing here needs a GL context.
///
/// Threads: every function belongs to the game thread. Worker threads never see the cache;
/// they only decode images for it.
///
/// Shutdown: the director's reset drops the frame queue that carries completions to the game
/// thread. A decode that finished just then is delivered with the next one that finishes, in
/// order; nothing is lost, but nothing is delivered either until another decode completes.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/base/Handler.h"
#include "engine/base/Ref.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

namespace engine {

class WorkerThread;

class TextureCache {
public:
    /// Worker threads decoding for the cache. Two, so one large picture does not hold up every
    /// small one behind it (their completions still wait their turn).
    static constexpr int kWorkerCount = 2;

    /// Reads and decodes one file into an image, or answers null (having logged why). Runs on
    /// worker threads as well as the game thread, so it must touch only thread-safe state.
    using Decoder = std::function<Ref<Image>(const std::string& path)>;

    /// The cache of the game thread (made on first use, never destroyed).
    static TextureCache* shared();

    TextureCache();
    /// Joins the worker threads (a decode in progress finishes first, its completion is dropped).
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // --- Loading ---------------------------------------------------------------------------------

    /// Loads (or finds) the texture of an image file, path resolved through FileUtils; the cache
    /// keeps it under the path as given. Null with a log line naming the file when it cannot be read.
    Texture2D* addImage(const std::string& path);
    /// Decodes on a worker thread (engine::WorkerThread) and calls done(texture or null) on the
    /// game thread, completions in the order asked. A path already cached completes at the next
    /// frame (or, if earlier requests are still decoding, right after they complete).
    void addImageAsync(const std::string& path, Handler<void(Texture2D*)> done);
    /// Adds an in-memory image under key (replacing what was there). The texture takes the
    /// image's pixels (retained until upload), so do not change the image afterwards. A null or
    /// empty image is logged, answers null and leaves the entry under key as it was.
    Texture2D* addImage(Image* image, const std::string& key);

    // --- Looking up and removing ----------------------------------------------------------------

    /// The texture cached under key or path, or null.
    Texture2D* textureForKey(const std::string& key) const;
    /// The first key texture is cached under, or "" when it is not cached.
    std::string keyForTexture(const Texture2D* texture) const;
    /// Forgets the texture under key (those still holding it keep it alive).
    void removeTextureForKey(const std::string& key);
    /// Forgets texture under every key it is cached under.
    void removeTexture(Texture2D* texture);
    /// Drops every texture nobody but the cache holds, and logs how many went.
    void removeUnusedTextures();
    /// Forgets every texture. Asynchronous requests in flight still complete.
    void removeAllTextures();
    /// Number of cached entries.
    size_t count() const;

    // --- Asynchronous loads: state and control ---------------------------------------------------

    /// Requests asked for and not yet completed.
    size_t pendingAsyncCount() const { return requests_.size(); }
    /// Blocks until every decode queued so far has finished on its worker (the completions then
    /// wait for the next frame). For tests and shutdown; the game never blocks on it.
    void waitForDecodes();
    /// Replaces the function that reads and decodes files, for sync and async loads alike (null
    /// restores the built-in one: Image::initWithFile). Lets tests count and pace decodes. Each
    /// decode keeps the decoder it was queued with, so changing it never races a worker.
    void setDecoder(Decoder decoder);

private:
    /// One file being decoded, shared by every request for its path.
    struct Decode {
        std::string path;
        // Written by the worker, read by the game thread, under mutex.
        std::mutex mutex;
        Ref<Image> image;
        bool finished = false;
        // Game thread only: set once the image has been turned into a texture (or failed).
        bool converted = false;
        Ref<Texture2D> texture;
    };
    /// One call of addImageAsync.
    struct Request {
        std::string path;
        std::shared_ptr<Decode> decode;  // null when the texture was cached when asked
        Ref<Texture2D> ready;            // the cached texture, when there was one
        Handler<void(Texture2D*)> done;
    };

    Ref<Image> decode(const std::string& path) const;
    Texture2D* insert(const std::string& key, Image* image);
    /// Game thread: completes every request at the front whose texture is known, in order.
    void deliverReady();
    Texture2D* finish(Decode& d);
    /// Asks the game thread to run deliverReady at the start of the next frame.
    void scheduleDelivery();

    std::unordered_map<std::string, Ref<Texture2D>> textures_;

    std::deque<Request> requests_;  // in asking order: the front completes first
    std::unordered_map<std::string, std::shared_ptr<Decode>> inFlight_;
    bool delivering_ = false;
    Decoder decoder_;
    /// Lets a completion queued on the director find out that this cache is gone.
    std::shared_ptr<TextureCache*> self_;
    unsigned nextWorker_ = 0;
    // Last, so the threads are joined before anything they might touch is destroyed.
    std::unique_ptr<WorkerThread> workers_[kWorkerCount];
};

}  // namespace engine

#include "engine/textures/TextureCache.h"

#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/WorkerThread.h"
#include "engine/director/Director.h"

namespace engine {

namespace {

Ref<Image> decodeWithImage(const std::string& path) {
    // `new`, not Image::create: this may run on a worker, which must not touch the release pool.
    Ref<Image> image = Ref<Image>::adopt(new Image());
    if (!image->initWithFile(path)) return nullptr;  // Image logged the reason with the path
    return image;
}

}  // namespace

TextureCache* TextureCache::shared() {
    // Never destroyed: textures may outlive the GL context at exit, and completions queued on
    // the director must not find a destroyed cache.
    static TextureCache* cache = new TextureCache();
    return cache;
}

TextureCache::TextureCache() : decoder_(decodeWithImage), self_(std::make_shared<TextureCache*>(this)) {}

TextureCache::~TextureCache() {
    *self_ = nullptr;
    for (auto& w : workers_) w.reset();  // joins; a decode in progress finishes first
}

// --- Loading -------------------------------------------------------------------------------------

Ref<Image> TextureCache::decode(const std::string& path) const {
    Ref<Image> image = decoder_ ? decoder_(path) : decodeWithImage(path);
    if (image && image->isEmpty()) image = nullptr;
    return image;
}

Texture2D* TextureCache::insert(const std::string& key, Image* image) {
    Ref<Texture2D> texture = Ref<Texture2D>::adopt(new Texture2D());
    if (!texture->initWithImage(image)) return nullptr;
    textures_[key] = texture;
    return texture.get();
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        log(LogLevel::Error, "engine", "TextureCache: an empty file name was asked for");
        return nullptr;
    }
    if (Texture2D* cached = textureForKey(path)) return cached;
    Ref<Image> image = decode(path);
    Texture2D* texture = image ? insert(path, image.get()) : nullptr;
    if (!texture) log(LogLevel::Error, "engine", "TextureCache: cannot load the picture '%s'", path.c_str());
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image || image->isEmpty()) {
        log(LogLevel::Error, "engine", "TextureCache: no pixels to keep under the key '%s'", key.c_str());
        return nullptr;
    }
    return insert(key, image);
}

void TextureCache::addImageAsync(const std::string& path, Handler<void(Texture2D*)> done) {
    Request request;  // its place in requests_ is its turn
    request.path = path;
    request.done = std::move(done);

    if (path.empty()) log(LogLevel::Error, "engine", "TextureCache: an empty file name was asked for");
    if (Texture2D* cached = textureForKey(path); cached || path.empty()) {
        request.ready = cached;  // null for the empty name: it completes, with nothing
        requests_.push_back(std::move(request));
        scheduleDelivery();
        return;
    }
    if (auto it = inFlight_.find(path); it != inFlight_.end()) {
        request.decode = it->second;  // decoded once, delivered to each request in turn
        requests_.push_back(std::move(request));
        return;
    }

    auto d = std::make_shared<Decode>();
    d->path = path;
    inFlight_[path] = d;
    request.decode = d;
    requests_.push_back(std::move(request));

    const unsigned index = nextWorker_++ % kWorkerCount;
    if (!workers_[index]) workers_[index] = std::make_unique<WorkerThread>("texture-decode");
    // The job owns copies of what it uses, so it never reads the cache's members.
    Decoder decoder = decoder_ ? decoder_ : Decoder(decodeWithImage);
    std::weak_ptr<TextureCache*> self = self_;
    workers_[index]->post(
        [d, decoder = std::move(decoder)] {
            Ref<Image> image = decoder(d->path);
            if (image && image->isEmpty()) image = nullptr;
            std::lock_guard<std::mutex> lock(d->mutex);
            d->image = std::move(image);
            d->finished = true;
        },
        [self] {
            if (auto alive = self.lock(); alive && *alive) (*alive)->deliverReady();
        });
}

void TextureCache::scheduleDelivery() {
    std::weak_ptr<TextureCache*> self = self_;
    Director::getInstance()->runOnGameThread([self] {
        if (auto alive = self.lock(); alive && *alive) (*alive)->deliverReady();
    });
}

Texture2D* TextureCache::finish(Decode& d) {
    if (d.converted) return d.texture.get();
    d.converted = true;
    if (auto it = inFlight_.find(d.path); it != inFlight_.end() && it->second.get() == &d) inFlight_.erase(it);
    Ref<Image> image;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        image = std::move(d.image);
    }
    if (Texture2D* cached = textureForKey(d.path)) {
        // Loaded synchronously (or added under this key) while the decode ran: one texture per
        // key, so every caller sees the same object.
        d.texture = cached;
    } else if (image) {
        d.texture = insert(d.path, image.get());
    }
    if (!d.texture) log(LogLevel::Error, "engine", "TextureCache: cannot load the picture '%s'", d.path.c_str());
    return d.texture.get();
}

void TextureCache::deliverReady() {
    if (delivering_) return;  // a completion that makes a frame pass must not re-enter
    delivering_ = true;
    while (!requests_.empty()) {
        Request& front = requests_.front();
        Ref<Texture2D> texture;
        if (front.decode) {
            {
                std::lock_guard<std::mutex> lock(front.decode->mutex);
                if (!front.decode->finished) break;  // everything after it waits its turn
            }
            texture = finish(*front.decode);
        } else {
            texture = front.ready;
        }
        // Out of the queue before the call: the completion may ask for more pictures.
        Request request = std::move(front);
        requests_.pop_front();
        request.done(texture.get());
    }
    delivering_ = false;
}

void TextureCache::waitForDecodes() {
    for (auto& w : workers_)
        if (w) w->waitIdle();
}

void TextureCache::setDecoder(Decoder decoder) { decoder_ = decoder ? std::move(decoder) : Decoder(decodeWithImage); }

// --- Looking up and removing ---------------------------------------------------------------------

Texture2D* TextureCache::textureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.get();
}

std::string TextureCache::keyForTexture(const Texture2D* texture) const {
    if (!texture) return "";
    for (const auto& [key, t] : textures_)
        if (t.get() == texture) return key;
    return "";
}

void TextureCache::removeTextureForKey(const std::string& key) { textures_.erase(key); }

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    std::erase_if(textures_, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeUnusedTextures() {
    // A texture cached under two keys counts one reference per key.
    std::unordered_map<const Texture2D*, unsigned> cacheRefs;
    for (const auto& entry : textures_) ++cacheRefs[entry.second.get()];
    const size_t before = textures_.size();
    std::erase_if(textures_, [&cacheRefs](const auto& entry) {
        return entry.second->referenceCount() <= cacheRefs[entry.second.get()];
    });
    log(LogLevel::Info, "engine", "TextureCache: removed %zu unused textures, %zu kept", before - textures_.size(),
        textures_.size());
}

void TextureCache::removeAllTextures() { textures_.clear(); }

size_t TextureCache::count() const { return textures_.size(); }

}  // namespace engine

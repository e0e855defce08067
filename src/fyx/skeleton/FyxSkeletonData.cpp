/*
 * Builds the shareable skeleton object from parsed data and sees that its atlas pages get
 * textures. Loading has two stages: parsing, which touches no texture, and a later texture stage.
 * In that later stage registered textures are tried before image files. Both texture paths walk
 * the atlas list that atlasesOf collects, and the preload ends by running loadPageTextures, so
 * pages are bound in one place whether or not images had to be decoded first.
 */
#include "fyx/skeleton/FyxSkeletonData.h"

#include <algorithm>
#include <memory>

#include "engine/base/Handler.h"
#include "engine/base/Log.h"
#include "engine/textures/TextureCache.h"
#include "fyx/skeleton/FyxSlotTextureRegistry.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/SkeletonJson.h"
#include "skeleton/SkeletonNode.h"

namespace {
constexpr const char* kTag = "FyxUtils";
}  // namespace

FyxSkeletonData::FyxSkeletonData(skeleton::SkeletonData* data, skeleton::Atlas* atlas, std::string skeletonDataFile,
                                 std::string atlasFile)
    : data_(data), atlas_(atlas), skeletonDataFile_(std::move(skeletonDataFile)), atlasFile_(std::move(atlasFile)) {}

FyxSkeletonData::~FyxSkeletonData() = default;

engine::Ref<FyxSkeletonData> FyxSkeletonData::make(skeleton::SkeletonData* data, skeleton::Atlas* atlas,
                                                   const std::string& skeletonDataFile,
                                                   const std::string& atlasFile) {
    if (!data) return nullptr;
    // Plain new: this may run on a worker thread, where the release pool must not be touched.
    return engine::Ref<FyxSkeletonData>::adopt(new FyxSkeletonData(data, atlas, skeletonDataFile, atlasFile));
}

engine::Ref<FyxSkeletonData> FyxSkeletonData::load(const std::string& skeletonDataFile, const std::string& atlasFile,
                                                   float scale) {
    // The atlas is parsed first because the JSON reader is constructed on it. This local Ref keeps
    // it alive while the skeleton is read; the object built at the end holds its own reference, so
    // the locals can then let go.
    engine::Ref<skeleton::Atlas> atlas = skeleton::Atlas::createFromFile(atlasFile);
    if (!atlas) {
        const std::string message = "atlas '" + atlasFile + "' cannot be read; skeleton '" + skeletonDataFile +
                                    "' not loaded";
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "FyxSkeletonData::load", message.c_str());
        return nullptr;
    }
    engine::Ref<skeleton::SkeletonData> data = skeleton::SkeletonJson(atlas.get(), scale).readFile(skeletonDataFile);
    if (!data) {
        const std::string message = "skeleton '" + skeletonDataFile + "' cannot be read";
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "FyxSkeletonData::load", message.c_str());
        return nullptr;
    }
    return make(data.get(), atlas.get(), skeletonDataFile, atlasFile);
}

FyxSkeletonData* FyxSkeletonData::create(skeleton::SkeletonData* data, skeleton::Atlas* atlas) {
    engine::Ref<FyxSkeletonData> made = make(data, atlas);
    if (!made) return nullptr;
    // Without detach, the local Ref would release the object on return and the pool would release
    // the same reference again later.
    FyxSkeletonData* object = made.detach();  // the reference `new` gave goes to the pool
    object->autorelease();
    return object;
}

// The pointers returned are borrowed, so they are good only while the data and the atlas passed in
// stay alive.
std::vector<skeleton::Atlas*> FyxSkeletonData::atlasesOf(const skeleton::SkeletonData& data, skeleton::Atlas* atlas) {
    std::vector<skeleton::Atlas*> atlases;
    auto visit = [&](skeleton::Atlas* a) {
        // Null is skipped and first-seen order is kept: with atlas A given and regions lying on A,
        // B and A, the result is A, B.
        if (a && std::find(atlases.begin(), atlases.end(), a) == atlases.end()) atlases.push_back(a);
    };
    visit(atlas);
    for (const auto& skin : data.skins()) {
        for (size_t slot = 0; slot < data.slots().size(); ++slot) {
            for (const auto& [name, attachment] : skin->attachments(int(slot))) {
                // The type test is what makes the static_cast valid; attachments of other types
                // add no atlas to the list.
                if (attachment && attachment->type() == skeleton::AttachmentType::Region)
                    visit(static_cast<skeleton::RegionAttachment*>(attachment.get())->atlas());
            }
        }
    }
    return atlases;
}

void FyxSkeletonData::fillPagesFromRegistry(const skeleton::SkeletonData& data, skeleton::Atlas* atlas) {
    for (skeleton::Atlas* a : atlasesOf(data, atlas)) FyxSlotTextureRegistry::fillAtlasPages(*a);
}

bool FyxSkeletonData::loadPageTextures() {
    bool ok = true;
    for (skeleton::Atlas* a : atlasesOf(*data_, atlas_.get())) {
        FyxSlotTextureRegistry::fillAtlasPages(*a);
        // The call stands left of && so that it runs for each atlas even after one has failed.
        // With ok first, a failure would short-circuit and leave the later atlases without
        // textures.
        ok = skeleton::SkeletonNode::loadPageTextures(*a) && ok;  // logs what cannot be loaded
    }
    return ok;
}

void FyxSkeletonData::preloadPageImages(std::function<void()> done) {
    engine::TextureCache* cache = engine::TextureCache::shared();
    std::vector<std::string> paths;
    for (skeleton::Atlas* a : atlasesOf(*data_, atlas_.get())) {
        FyxSlotTextureRegistry::fillAtlasPages(*a);
        for (size_t i = 0; i < a->pageCount(); ++i) {
            const skeleton::AtlasPage& page = a->page(i);
            // A page needs no decoding when it has a texture or when the cache already holds its
            // image; in the second case loadPageTextures still has to bind it.
            if (page.texture || cache->textureForKey(page.path)) continue;
            // Pages can share an image path. Listing it once keeps one request, and so one
            // completion, per path.
            if (std::find(paths.begin(), paths.end(), page.path) == paths.end()) paths.push_back(page.path);
        }
    }
    if (paths.empty()) {
        // Nothing to decode does not mean nothing to bind: pages whose image was found in the
        // cache are still without a texture here.
        loadPageTextures();
        if (done) done();
        return;
    }
    // Shared by the completions; the last one to arrive finishes. The Ref keeps this data alive
    // until then even if every node and the cache let go of it meanwhile.
    struct Pending {
        engine::Ref<FyxSkeletonData> data;
        size_t remaining;
        std::function<void()> done;
    };
    // The count is complete before the first request goes out, so an early completion cannot bring
    // it to zero too soon. With three paths it goes 3, 2, 1, 0 and only the third completion
    // carries on.
    auto pending = std::make_shared<Pending>(Pending{engine::Ref<FyxSkeletonData>(this), paths.size(), std::move(done)});
    for (const std::string& path : paths) {
        cache->addImageAsync(path, engine::Handler<void(engine::Texture2D*)>([pending](engine::Texture2D*) {
                                 if (--pending->remaining > 0) return;
                                 pending->data->loadPageTextures();  // a failed image is logged here
                                 if (pending->done) pending->done();
                             }));
    }
}

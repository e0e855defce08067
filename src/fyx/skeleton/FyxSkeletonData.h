#pragma once
/// @file FyxSkeletonData.h
/// One loaded skeleton that any number of skeleton nodes share: the runtime's skeleton data and
/// the atlas its regions lie on, with the file names they came from.
///
/// Ownership: reference-counted. It retains the data and the atlas and releases both when it
/// dies; each FyxSkeletonAnimation made from it retains it, and so does FyxSkeletonDataCache
/// while the file is cached. Nothing here is owned by anything that can die first, so a node
/// never draws from data that has gone.
///
/// Threads. Loading is split as the skeleton runtime splits it:
/// - `load` and `make` may run on any thread: they parse the atlas and the skeleton JSON, make
///   no texture, and build the object with plain `new` held by the returned Ref (never the
///   release pool, which belongs to the game thread).
/// - `loadPageTextures` and `preloadPageImages` give the atlas pages their textures and run on
///   the game thread only; so does `create`, which autoreleases.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonData.h"

class FyxSkeletonData : public engine::Object {
public:
    /// Wraps data (retained) and atlas (retained; may be null when the data's attachments hold
    /// their own atlases). Null data answers null. Any thread.
    static engine::Ref<FyxSkeletonData> make(skeleton::SkeletonData* data, skeleton::Atlas* atlas,
                                             const std::string& skeletonDataFile = "",
                                             const std::string& atlasFile = "");
    /// Parses the atlas file and then the skeleton JSON at load scale `scale`; no texture is
    /// made. Null (logged) when either file cannot be read. Any thread.
    static engine::Ref<FyxSkeletonData> load(const std::string& skeletonDataFile, const std::string& atlasFile,
                                             float scale = 1.f);
    /// `make`, autoreleased. Game thread.
    static FyxSkeletonData* create(skeleton::SkeletonData* data, skeleton::Atlas* atlas);

    ~FyxSkeletonData() override;

    /// The shared runtime data (never null) and atlas (may be null).
    skeleton::SkeletonData* getSkeletonData() const { return data_.get(); }
    skeleton::Atlas* getAtlas() const { return atlas_.get(); }
    /// The files it was loaded from ("" when made from data in memory).
    const std::string& getSkeletonDataFile() const { return skeletonDataFile_; }
    const std::string& getAtlasFile() const { return atlasFile_; }

    /// Gives every atlas page without a texture its texture: a texture registered in
    /// FyxSlotTextureRegistry under the page's image, else the one engine::TextureCache loads from
    /// the image file. Answers false when some page image could not be loaded (logged). Game
    /// thread.
    bool loadPageTextures();
    /// Decodes the page images that are not loaded yet on the texture cache's worker threads,
    /// then, on the game thread, gives the pages their textures (loadPageTextures) and calls done
    /// (at once when nothing was left to decode). Pages keep their textures from then on, so a
    /// purge of unused textures cannot undo the preload. Game thread.
    void preloadPageImages(std::function<void()> done);

    /// The atlas given and every other atlas a region attachment of data shows, each once.
    static std::vector<skeleton::Atlas*> atlasesOf(const skeleton::SkeletonData& data, skeleton::Atlas* atlas);
    /// The registry step of loadPageTextures for raw data and atlas: every page of atlasesOf
    /// without a texture takes the texture registered under its image, if any. Game thread.
    static void fillPagesFromRegistry(const skeleton::SkeletonData& data, skeleton::Atlas* atlas);

private:
    FyxSkeletonData(skeleton::SkeletonData* data, skeleton::Atlas* atlas, std::string skeletonDataFile,
                    std::string atlasFile);

    engine::Ref<skeleton::SkeletonData> data_;
    engine::Ref<skeleton::Atlas> atlas_;
    std::string skeletonDataFile_;
    std::string atlasFile_;
};

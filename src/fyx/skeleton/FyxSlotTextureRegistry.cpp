/*
 * Maps names to textures supplied by the program and puts them on atlas pages that have none yet.
 * The map holds weak references, so registering a texture does not keep it alive, and a name whose
 * texture has died answers null. One mutex guards the map, taken separately by each operation.
 */
#include "fyx/skeleton/FyxSlotTextureRegistry.h"

#include <mutex>
#include <unordered_map>

#include "engine/base/WeakRef.h"
#include "engine/textures/Texture2D.h"
#include "skeleton/Atlas.h"

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, engine::WeakRef<engine::Texture2D>> textures;
};

/// Made on first use and never destroyed, so a skeleton torn down at exit can still ask it.
Registry& registry() {
    static Registry* instance = new Registry;
    return *instance;
}

}  // namespace

void FyxSlotTextureRegistry::_addSlotAttachmentTexture(const std::string& name, engine::Texture2D* texture) {
    if (name.empty() || !texture) return;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The first live registration wins: adding B under a name that A holds changes nothing while A
    // is alive.
    auto it = r.textures.find(name);
    if (it == r.textures.end()) {
        r.textures.emplace(name, engine::WeakRef<engine::Texture2D>(texture));
    } else if (!it->second.get()) {
        it->second = texture;  // the texture registered before has died: the name is free again
    }
}

engine::Texture2D* FyxSlotTextureRegistry::_getSlotAttachmentTexture(const std::string& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.textures.find(name);
    return it == r.textures.end() ? nullptr : it->second.get();
}

void FyxSlotTextureRegistry::_removeSlotAttachmentTexture(const std::string& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.textures.erase(name);
}

void FyxSlotTextureRegistry::_clearSlotAttachmentTexture() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.textures.clear();
}

int FyxSlotTextureRegistry::fillAtlasPages(skeleton::Atlas& atlas) {
    int filled = 0;
    for (size_t i = 0; i < atlas.pageCount(); ++i) {
        skeleton::AtlasPage& page = atlas.page(i);
        if (page.texture) continue;
        // Each lookup locks for itself. Holding the mutex around this loop would deadlock, since
        // std::mutex is not recursive.
        engine::Texture2D* texture = _getSlotAttachmentTexture(page.path);
        // The path takes precedence over the page name, which is tried only when it differs and
        // could give another answer.
        if (!texture && page.name != page.path) texture = _getSlotAttachmentTexture(page.name);
        if (!texture) continue;
        // This changes the registered texture itself, so the filtering applies wherever else that
        // texture is drawn.
        if (page.magFilter == "Nearest") texture->setAliasTexParameters();
        atlas.setPageTexture(i, texture);
        ++filled;
    }
    return filled;
}

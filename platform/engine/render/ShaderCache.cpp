/*
 * Keeps shader programs in a map by key, making the built-in one on demand and leaving GL work to
 * the programs.
 */
#include "engine/render/ShaderCache.h"

namespace engine {

ShaderCache& ShaderCache::shared() {
    static ShaderCache cache;
    return cache;
}

// A program stored under the built-in key by addProgram is returned as it is; after a purge the
// next request makes a new one.
ShaderProgram* ShaderCache::builtin() {
    auto it = programs_.find(kPositionTextureColor);
    if (it != programs_.end() && it->second) return it->second.get();
    ShaderProgram* p = ShaderProgram::createWithFragmentSource(ShaderProgram::builtinFragmentSource());
    programs_[kPositionTextureColor] = p;
    return p;
}

ShaderProgram* ShaderCache::getProgram(const std::string& key) {
    if (key == kPositionTextureColor) return builtin();
    auto it = programs_.find(key);
    return it == programs_.end() ? nullptr : it->second.get();
}

void ShaderCache::addProgram(ShaderProgram* program, const std::string& key) {
    // Erasing keeps null entries out of the map, so invalidateGL can dereference each one.
    if (!program) {
        programs_.erase(key);
        return;
    }
    programs_[key] = program;
}

void ShaderCache::purge() { programs_.clear(); }

void ShaderCache::invalidateGL() {
    for (auto& [key, program] : programs_) program->invalidateGL();
}

}  // namespace engine

#pragma once
/// @file ShaderCache.h
/// Shader programs by key, so a program is built once and shared by every sprite that wants it.
/// The built-in position–texture–colour program lives under `kPositionTextureColor` and is made
/// on first request. The cache retains what it holds. Game thread only.

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class ShaderCache {
public:
    /// The key of the built-in program.
    static constexpr const char* kPositionTextureColor = "PositionTextureColor";

    /// The cache of the process (one GL context).
    static ShaderCache& shared();

    /// The built-in program (made on first request; never null).
    ShaderProgram* builtin();
    /// The program under key, or null. The built-in key makes the built-in program if needed.
    ShaderProgram* getProgram(const std::string& key);
    /// Keeps program under key (retained), replacing what was there. A null program removes it.
    void addProgram(ShaderProgram* program, const std::string& key);
    /// Lets every program go (the context is being replaced).
    void purge();
    /// Keeps the programs but forgets their GL objects (the context was lost); each is rebuilt
    /// from its sources on next use.
    void invalidateGL();

private:
    std::map<std::string, Ref<ShaderProgram>> programs_;
};

}  // namespace engine

#pragma once
/// @file PreloadInfo.h
/// One request to FyxLayerJsonPreload: what to preload and whom to tell.

#include <string>

#include "engine/base/Handler.h"

struct PreloadJsonResourceInfo;

/// Called on the game thread once a preload is over: (the request's file name, its user data).
/// A handler bound to a target that has died is skipped.
using FyxPreloadCallback = engine::Handler<void(const std::string& fileName, void* userData)>;

struct PreloadInfo {
    /// The scene file, or the skeleton JSON file of a skeleton request.
    std::string jsonFile;
    /// The skeleton's atlas file; "" for a scene file.
    std::string atlasFile;
    /// Handed back to the callback untouched (not owned).
    void* userData = nullptr;
    FyxPreloadCallback callback;
    /// What the first pass found (owned by the preloader); null until then.
    PreloadJsonResourceInfo* result = nullptr;
};

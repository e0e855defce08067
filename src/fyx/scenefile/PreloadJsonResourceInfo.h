#pragma once
/// @file PreloadJsonResourceInfo.h
/// What one preload request needs loaded: the pictures for the texture cache and the skeletons
/// for the skeleton data cache. Plain values only, so the preloader's worker can build it and
/// hand it to the game thread.

#include <map>
#include <set>
#include <string>

struct PreloadInfo;

struct PreloadJsonResourceInfo {
    /// The request this belongs to (set on the game thread; null while the worker builds it).
    PreloadInfo* request = nullptr;
    /// Picture paths (relative names, as the texture cache keys them), sorted and unique.
    std::set<std::string> images;
    /// Skeleton JSON file → its atlas file.
    std::map<std::string, std::string> skeletons;
    /// True once everything is loaded and the callback is due.
    bool done = false;

    /// Adds path unless it is shorter than 2 characters or absolute (starts with "/" or has ":"
    /// as its second character): preloading reads shipped assets only.
    void addImage(const std::string& path) {
        if (path.size() < 2 || path[0] == '/' || path[1] == ':') return;
        images.insert(path);
    }
};

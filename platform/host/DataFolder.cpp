/*
 * Chooses the place for the user's data and makes the folders there. Both prepare and prepareSub
 * normalise their path and give it to makeFolders, which walks it from the top and creates what is
 * missing. They differ in how they report failure, through the error string or through the log,
 * and in the trailing slash of the answer.
 */
#include "host/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"

namespace {

/// Makes every missing folder of path, each with mode 0755 (chmod after mkdir, so the umask
/// cannot take bits away from folders this call made). Folders that exist are left alone.
bool makeFolders(const std::filesystem::path& path, std::string& error) {
    std::filesystem::path sofar;
    for (const auto& part : path) {
        sofar /= part;
        // The root always exists, and an empty part is just what a trailing slash leaves behind.
        if (part == "/" || part.empty()) continue;
        struct stat st {};
        if (::stat(sofar.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                error = sofar.string() + " exists and is not a folder";
                return false;
            }
            continue;
        }
        if (::mkdir(sofar.c_str(), 0755) == 0) {
            ::chmod(sofar.c_str(), 0755);
        } else if (errno != EEXIST) {
            // EEXIST is let through because another process may have made the folder after the
            // stat above.
            error = "cannot make " + sofar.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

}  // namespace

std::string DataFolder::defaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/brimble";
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const struct passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    // An unset, empty or relative home has already been replaced by the password entry, so failing
    // here means that no source gave an absolute path.
    if (!home || home[0] != '/') return "";
    return std::string(home) + "/.local/share/brimble";
}

std::string DataFolder::prepare(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "no data folder: set --data-dir, XDG_DATA_HOME or HOME";
        return "";
    }
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) {
        error = "cannot resolve the data folder " + path + ": " + ec.message();
        return "";
    }
    // Normalising first keeps makeFolders from creating folders that the path only passes through:
    // /a/b/../c makes /a and /a/c but not /a/b.
    absolute = absolute.lexically_normal();
    if (!makeFolders(absolute, error)) return "";
    std::string out = absolute.string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    // Creating a file in a folder takes both write and search permission, so both are asked for.
    if (::access(out.c_str(), W_OK | X_OK) != 0) {
        error = "the data folder " + out + " is not writable: " + std::strerror(errno);
        return "";
    }
    return out + "/";
}

std::string DataFolder::prepareSub(const std::string& root, const std::string& sub) {
    // An absolute sub would replace root in this join, so it must be relative.
    const std::filesystem::path full = std::filesystem::path(root) / sub;
    std::string error;
    if (!makeFolders(full.lexically_normal(), error)) {
        engine::log(engine::LogLevel::Warning, "host", "%s", error.c_str());
        return "";
    }
    std::string out = full.lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

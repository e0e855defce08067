#pragma once
/// @file FileUtils.h
/// File access for the engine and the game: resolving relative asset names through an ordered
/// list of search folders, whole-file reads, atomic writes, and the few file operations the game
/// performs in its writable data folder (exists, remove, copy, make folders, list).
///
/// Paths:
/// - A *relative* name ("game/json/map.json") is looked up in each search folder in turn; the
///   first folder that holds it wins. Relative names come from data files, so they are untrusted:
///   an empty name, a name with an embedded NUL, or one whose ".." components climb above the
///   search folder ("../x", "a/../../x") is refused with a log line and resolves to "".
/// - An *absolute* name ("/home/u/.local/share/brimble/shot.png") is used as it is.
/// - Operations that change files (write, remove, copy destination, make folders) take absolute
///   paths only: they act on the writable folder, never on the search folders.
///
/// Failures never throw and never crash: they answer an empty result or false and write one log
/// line (tag "engine") naming the file.
///
/// Threads: resolving names and reading files (`fullPathForFilename`, `isFileExist`,
/// `isDirectoryExist`, `getFileData`, `getStringFromFile`) are safe on any thread, also while the
/// game thread changes the search folders: the folder list and the writable path are the only
/// shared state, guarded by a reader-writer lock and copied out before any file is touched.

#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    /// Files larger than this are refused by `getFileData` (a broken or hostile asset, not data).
    static constexpr size_t kMaxFileBytes = size_t{256} << 20;

    /// The engine's instance. Tests may also construct their own.
    static FileUtils& shared();

    FileUtils() = default;
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // --- Search folders and the writable folder ----------------------------------------------

    /// Replaces the ordered list of search folders. Each is stored with a trailing "/"; empty
    /// entries are ignored. With no search folders, relative names resolve in the working folder.
    void setSearchPaths(const std::vector<std::string>& paths);
    /// Appends one search folder (or puts it first when `front` is true). A folder already in
    /// the list is moved to the new place rather than listed twice.
    void addSearchPath(const std::string& path, bool front = false);
    /// A copy of the search folders, in lookup order, each ending with "/".
    std::vector<std::string> getSearchPaths() const;

    /// Sets the folder the game writes into (settings, screenshots). Stored with a trailing "/".
    /// The folder is not created here; see `createDirectories`.
    void setWritablePath(const std::string& path);
    /// The writable folder ending with "/", or "" until the host has set one.
    std::string getWritablePath() const;

    // --- Resolution and reading (any thread) -------------------------------------------------

    /// The full path of the first search-folder match of a relative name, or an absolute name
    /// unchanged when it exists. Answers "" (with a log line naming the file) when nothing
    /// matches or the name is refused (see the file comment).
    std::string fullPathForFilename(const std::string& filename) const;
    /// True when the name (relative: through the search folders) is an existing regular file.
    /// A miss is an answer, not a fault: it is not logged.
    bool isFileExist(const std::string& filename) const;
    /// True when the name (relative: through the search folders) is an existing folder.
    bool isDirectoryExist(const std::string& path) const;

    /// The whole content of a file (relative names through the search folders). A missing,
    /// refused or unreadable name, a folder, or a file over kMaxFileBytes answers nullopt and
    /// logs one line naming the file. An empty file answers an empty string.
    std::optional<std::string> getFileData(const std::string& filename) const;
    /// The whole content as text, or "" on any failure (logged as by getFileData).
    std::string getStringFromFile(const std::string& filename) const;

    // --- Changing files (absolute paths; game thread or any thread that owns the file) --------

    /// Replaces the file at fullPath with data atomically: the bytes go to a temporary file in the
    /// same folder, which is flushed to disk and then renamed over the target, so a crash leaves
    /// either the old file or the new one, never a mix. The folder must exist. Answers success.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    /// Deletes the file at fullPath (never a folder). Answers true when a file was removed; a
    /// missing file answers false without a log line, other failures are logged.
    bool removeFile(const std::string& fullPath) const;
    /// Copies a file byte for byte through streams. `from` may be relative (through the search
    /// folders); `to` is absolute and is replaced. A partial copy is removed on failure. Copying
    /// a file onto itself succeeds and leaves it untouched.
    bool copyFile(const std::string& from, const std::string& to) const;
    /// Makes the folder and any missing parents with mode 0755. True when the folder exists
    /// afterwards.
    bool createDirectories(const std::string& fullPath) const;
    /// The names (not paths) of the entries of a folder that are not folders, do not start with
    /// ".", and end with suffix (a tail comparison; "" matches all), sorted by byte order,
    /// ascending or descending. A relative folder is resolved through the search folders. A
    /// missing folder answers an empty list and logs.
    std::vector<std::string> listFiles(const std::string& folder, const std::string& suffix = "",
                                       bool descending = false) const;

    // --- Helpers -----------------------------------------------------------------------------

    /// The cleaned form of a relative name ("a/./b//c" → "a/b/c", "a/../b" → "b"), or nullopt
    /// when it is empty, absolute, holds a NUL, climbs out of its folder, or names the folder
    /// itself ("." or "a/.."). Used for untrusted names.
    static std::optional<std::string> sanitizeRelative(const std::string& name);
    /// True when path starts with "/".
    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

private:
    std::string resolve(const std::string& filename, bool logMiss) const;

    mutable std::shared_mutex mutex_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace engine

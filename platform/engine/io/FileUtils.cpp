/*
 * Finds, reads, writes and lists files by plain POSIX calls. Reading functions pass their name
 * through resolve, which accepts an existing absolute path or tries a cleaned relative name in
 * each search folder in order. Functions that change files demand an absolute destination instead.
 * Failures are mostly logged and reported as an empty, false or null result rather than thrown.
 * The search folders and the writable path are shared state behind mutex_, held only while they
 * are copied or changed, never during file access.
 */
#include "engine/io/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>

#include "engine/base/Log.h"

namespace engine {
namespace {

const char* kTag = "engine";

// An empty path stays empty; adding a slash to it would turn it into the root folder.
std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p.push_back('/');
    return p;
}

bool hasNul(const std::string& s) { return s.find('\0') != std::string::npos; }

/// Names in log lines: a NUL would cut the line short, so show it as "\0".
std::string printable(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\0') out += "\\0";
        else out.push_back(c);
    }
    return out;
}

// "/a/b.txt" gives "/a", "/b.txt" gives "/" and "b.txt" gives ".", so the result is never empty
// and can be opened as a folder.
std::string parentFolder(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool statPath(const std::string& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0; }

/// Writes all of data to fd, retrying short writes and interruptions.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // An interrupted call wrote nothing, so the same bytes are tried again with data and
            // size unchanged.
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

/// Makes a rename durable: the new directory entry reaches the disk with the folder's fsync.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure here is ignored: the rename has already happened, and only its survival of a power
    // loss is less certain.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

// --- Search folders ---------------------------------------------------------------------------

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    // The list is built before the lock is taken, so other threads wait only for the move. Empty
    // names and names with a NUL are dropped silently.
    std::vector<std::string> clean;
    for (const auto& p : paths)
        if (!p.empty() && !hasNul(p)) clean.push_back(withSlash(p));
    std::unique_lock lock(mutex_);
    searchPaths_ = std::move(clean);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (path.empty() || hasNul(path)) {
        log(LogLevel::Warning, kTag, "FileUtils: ignored an empty or invalid search path");
        return;
    }
    std::string p = withSlash(path);
    std::unique_lock lock(mutex_);
    // Adding a folder that is already listed moves it to the requested end. The slash is added
    // before the comparison, so "res" and "res/" count as the same folder.
    searchPaths_.erase(std::remove(searchPaths_.begin(), searchPaths_.end(), p), searchPaths_.end());
    if (front) searchPaths_.insert(searchPaths_.begin(), p);
    else searchPaths_.push_back(p);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::shared_lock lock(mutex_);
    return searchPaths_;
}

void FileUtils::setWritablePath(const std::string& path) {
    // A path that holds a NUL clears the writable path instead of keeping the previous one.
    std::string p = hasNul(path) ? std::string() : withSlash(path);
    std::unique_lock lock(mutex_);
    writablePath_ = std::move(p);
}

std::string FileUtils::getWritablePath() const {
    std::shared_lock lock(mutex_);
    return writablePath_;
}

// --- Resolution -------------------------------------------------------------------------------

std::optional<std::string> FileUtils::sanitizeRelative(const std::string& name) {
    // Works on the text alone, without touching the disk: "a/./b//../c.png" pushes a and b, pops b
    // at "..", then pushes c.png, giving "a/c.png". Empty parts and "." are skipped.
    if (name.empty() || hasNul(name) || isAbsolutePath(name)) return std::nullopt;
    std::vector<std::string> parts;
    size_t start = 0;
    // The test is <= so that a name ending in a slash yields one last empty part; start then
    // becomes size + 1 and the loop ends.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part == "..") {
            if (parts.empty()) return std::nullopt;  // would climb above the search folder
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    if (parts.empty()) return std::nullopt;  // "." or "a/.." names the folder itself
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty()) out.push_back('/');
        out += p;
    }
    // The trailing slash is kept because it makes stat fail on a regular file: "a.txt/" must not
    // be found as "a.txt".
    if (name.back() == '/') out.push_back('/');
    return out;
}

// Returns the first existing match, be it a file or a folder, or an empty string. logMiss silences
// only the not-found messages; a refused name is logged either way.
std::string FileUtils::resolve(const std::string& filename, bool logMiss) const {
    if (filename.empty() || hasNul(filename)) {
        log(LogLevel::Warning, kTag, "FileUtils: refused file name \"%s\" (empty or holds a NUL)",
            printable(filename).c_str());
        return "";
    }
    struct stat st;
    if (isAbsolutePath(filename)) {
        if (statPath(filename, st)) return filename;
        if (logMiss) log(LogLevel::Warning, kTag, "FileUtils: file not found: %s", filename.c_str());
        return "";
    }
    std::optional<std::string> clean = sanitizeRelative(filename);
    if (!clean) {
        log(LogLevel::Warning, kTag, "FileUtils: refused file name \"%s\" (leaves its folder)", filename.c_str());
        return "";
    }
    std::vector<std::string> folders = getSearchPaths();  // copied under the lock; no lock held below
    // Without search folders, relative names are looked up in the current working directory; if
    // that can't be read, the loop below has nothing to try and the name counts as missing.
    if (folders.empty()) {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd)) folders.push_back(withSlash(cwd));
    }
    for (const auto& folder : folders) {
        std::string candidate = folder + *clean;
        if (statPath(candidate, st)) return candidate;
    }
    if (logMiss) log(LogLevel::Warning, kTag, "FileUtils: file not found in the search paths: %s", filename.c_str());
    return "";
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const { return resolve(filename, true); }

// Tests only the first match that resolve returns, so a folder of this name in an earlier search
// folder gives false even if a later one holds a regular file.
bool FileUtils::isFileExist(const std::string& filename) const {
    std::string full = resolve(filename, false);
    struct stat st;
    return !full.empty() && statPath(full, st) && S_ISREG(st.st_mode);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::string full = resolve(path, false);
    struct stat st;
    return !full.empty() && statPath(full, st) && S_ISDIR(st.st_mode);
}

// --- Reading ----------------------------------------------------------------------------------

std::optional<std::string> FileUtils::getFileData(const std::string& filename) const {
    std::string full = resolve(filename, true);
    if (full.empty()) return std::nullopt;

    int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        log(LogLevel::Warning, kTag, "FileUtils: cannot open %s: %s", full.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    struct stat st;
    // The open descriptor is checked rather than the path, so type and size belong to the very
    // file being read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        log(LogLevel::Warning, kTag, "FileUtils: not a regular file: %s", full.c_str());
        ::close(fd);
        return std::nullopt;
    }
    if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) {
        log(LogLevel::Warning, kTag, "FileUtils: file too large (%lld bytes): %s", static_cast<long long>(st.st_size),
            full.c_str());
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    // The size is only a hint for the allocation; the loop reads until read returns 0, so a file
    // that shrinks or grows in between still gives what was really there.
    data.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            log(LogLevel::Warning, kTag, "FileUtils: read failed for %s: %s", full.c_str(), std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        if (data.size() + static_cast<size_t>(n) > kMaxFileBytes) {  // grew while being read
            log(LogLevel::Warning, kTag, "FileUtils: file too large: %s", full.c_str());
            ::close(fd);
            return std::nullopt;
        }
        data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    // A file that can't be read and an empty file both give an empty string; getFileData tells
    // them apart.
    return getFileData(filename).value_or(std::string());
}

// --- Changing files ---------------------------------------------------------------------------

namespace {
bool checkWritablePath(const char* what, const std::string& path) {
    if (!FileUtils::isAbsolutePath(path) || hasNul(path)) {
        log(LogLevel::Warning, kTag, "FileUtils: %s needs an absolute path, got \"%s\"", what, printable(path).c_str());
        return false;
    }
    return true;
}
}  // namespace

// Writes a temporary file, syncs it, then renames it over the target, so a reader sees either the
// old content or the new, never half of it. The temporary file sits in the same folder because
// rename can't cross file systems.
bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    if (!checkWritablePath("writeStringToFile", fullPath)) return false;
    if (fullPath.back() == '/') {
        log(LogLevel::Warning, kTag, "FileUtils: cannot write to a folder name: %s", fullPath.c_str());
        return false;
    }
    std::string folder = parentFolder(fullPath);
    std::string base = fullPath.substr(fullPath.find_last_of('/') + 1);
    // A leading "." keeps the temporary file out of listFiles while it exists.
    std::string temp = withSlash(folder) + "." + base + ".tmp-XXXXXX";
    // mkstemp replaces the X characters in place, so it needs a writable buffer that ends in a
    // NUL; name then holds the real file name for rename and unlink.
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        log(LogLevel::Warning, kTag, "FileUtils: cannot create a temporary file beside %s: %s", fullPath.c_str(),
            std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0644);  // mkstemp makes 0600; game files are ordinary user files
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on a file with missing content.
    bool ok = writeAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
    // errno is saved at once because close may overwrite it. A close error counts only if all went
    // well before, so the log names the first failure.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(name.data(), fullPath.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    // The target has not been replaced at this point, so removing the temporary file leaves the
    // earlier state.
    if (!ok) {
        ::unlink(name.data());
        log(LogLevel::Warning, kTag, "FileUtils: writing %s failed: %s", fullPath.c_str(), std::strerror(err));
        return false;
    }
    syncFolder(folder);
    return true;
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    if (!checkWritablePath("removeFile", fullPath)) return false;
    struct stat st;
    // lstat looks at a symbolic link itself, as unlink does, so a link to a folder can be removed
    // and its target stays. A missing file returns false without a log line.
    if (::lstat(fullPath.c_str(), &st) != 0) return false;  // nothing to remove
    if (S_ISDIR(st.st_mode)) {
        log(LogLevel::Warning, kTag, "FileUtils: removeFile refuses a folder: %s", fullPath.c_str());
        return false;
    }
    if (::unlink(fullPath.c_str()) != 0) {
        log(LogLevel::Warning, kTag, "FileUtils: cannot remove %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

// The source may be a relative name found through the search folders, while the destination must
// be absolute. Copying a file onto itself succeeds without doing anything.
bool FileUtils::copyFile(const std::string& from, const std::string& to) const {
    if (!checkWritablePath("copyFile", to)) return false;
    std::string source = resolve(from, true);
    if (source.empty()) return false;
    struct stat src, dst;
    if (!statPath(source, src) || !S_ISREG(src.st_mode)) {
        log(LogLevel::Warning, kTag, "FileUtils: copyFile source is not a regular file: %s", source.c_str());
        return false;
    }
    if (statPath(to, dst)) {
        // Device and inode together identify a file, so this also catches hard links and symbolic
        // links that reach the source by another name.
        if (dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) return true;  // opening it would truncate it
        if (S_ISDIR(dst.st_mode)) {
            log(LogLevel::Warning, kTag, "FileUtils: copyFile destination is a folder: %s", to.c_str());
            return false;
        }
    }
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        log(LogLevel::Warning, kTag, "FileUtils: cannot open %s for copying", source.c_str());
        return false;
    }
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!out) {
        log(LogLevel::Warning, kTag, "FileUtils: cannot create %s", to.c_str());
        return false;
    }
    char buffer[65536];
    while (in && out) {
        in.read(buffer, sizeof buffer);
        // The last block is usually short, and read then sets both eof and fail, so gcount decides
        // what to write: 70000 bytes arrive as 65536 and then 4464, after which the loop ends.
        std::streamsize n = in.gcount();
        if (n > 0) out.write(buffer, n);
    }
    // Reaching the end of the source is the only good way out of the loop; a read error or a
    // failed write leaves ok false.
    bool ok = in.eof() && !in.bad() && out.good();
    out.close();
    // close flushes what is still buffered, so a full disk may show only now.
    ok = ok && !out.fail();
    if (!ok) {
        ::unlink(to.c_str());
        log(LogLevel::Warning, kTag, "FileUtils: copying %s to %s failed", source.c_str(), to.c_str());
    }
    return ok;
}

// Makes each leading folder in turn: "/a/b/c" tries "/a", "/a/b" and "/a/b/c". Starting at
// position 1 skips the root slash, and at the last part slash is npos, so substr returns the whole
// path.
bool FileUtils::createDirectories(const std::string& fullPath) const {
    if (!checkWritablePath("createDirectories", fullPath)) return false;
    struct stat st;
    size_t pos = 1;
    for (;;) {
        size_t slash = fullPath.find('/', pos);
        std::string prefix = fullPath.substr(0, slash);
        // A prefix that ends in a slash comes from a doubled slash and was already handled. EEXIST
        // is accepted so that existing folders don't stop the walk.
        if (!prefix.empty() && prefix.back() != '/' && ::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) {
            log(LogLevel::Warning, kTag, "FileUtils: cannot make folder %s: %s", prefix.c_str(), std::strerror(errno));
            return false;
        }
        if (slash == std::string::npos) break;
        pos = slash + 1;
    }
    // mkdir also reports EEXIST for a regular file, so the full path is checked once more before
    // success is reported.
    if (!statPath(fullPath, st) || !S_ISDIR(st.st_mode)) {
        log(LogLevel::Warning, kTag, "FileUtils: %s exists and is not a folder", fullPath.c_str());
        return false;
    }
    return true;
}

// Returns bare names, not paths, and doesn't descend into subfolders. An empty suffix matches
// every name.
std::vector<std::string> FileUtils::listFiles(const std::string& folder, const std::string& suffix,
                                              bool descending) const {
    std::vector<std::string> names;
    std::string full = resolve(folder, true);
    if (full.empty()) return names;
    DIR* dir = ::opendir(full.c_str());
    if (!dir) {
        log(LogLevel::Warning, kTag, "FileUtils: cannot list %s: %s", full.c_str(), std::strerror(errno));
        return names;
    }
    // This descriptor belongs to dir and is closed by closedir, so it must not be closed
    // separately.
    int dfd = ::dirfd(dir);
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name.empty() || name[0] == '.') continue;
        struct stat st;
        // Following links with flag 0 means a link to a folder is skipped too. An entry that can't
        // be examined, such as a dangling link, stays in the list.
        if (::fstatat(dfd, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode)) continue;
        // The length test comes first because the subtraction would wrap around for a name shorter
        // than the suffix.
        if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        names.push_back(std::move(name));
    }
    ::closedir(dir);
    // readdir gives no particular order, so sorting by byte value makes the result repeatable;
    // "a10" comes before "a2".
    std::sort(names.begin(), names.end());
    if (descending) std::reverse(names.begin(), names.end());
    return names;
}

}  // namespace engine

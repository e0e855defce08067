/*
 * Resolves a font name to a full path by trying a file lookup, then the family table, then the
 * default and fallback families. Family names pass through normalise() both when stored and when
 * looked up, so the two sides match. The table keeps file names rather than full paths, and
 * findFile() asks FileUtils again on each call. A failed lookup travels between the methods as an
 * empty string, and warned_ holds the keys already logged until reset().
 */
#include "engine/labels/FontRegistry.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {

constexpr const char* kQuicksandFile = "fonts/Quicksand-Bold.ttf";
constexpr const char* kDejaVuFile = "fonts/DejaVuSans-Bold.ttf";

std::string lowerAscii(std::string s) {
    // tolower is undefined for negative values other than EOF, and bytes of a UTF-8 name are
    // negative where char is signed, hence the cast to unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

/// "fonts/Arial Rounded MT Bold.ttf" → "Arial Rounded MT Bold".
std::string stemOf(const std::string& file) {
    const auto slash = file.find_last_of('/');
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    const auto dot = base.find_last_of('.');
    // The dot > 0 test keeps a name such as ".ttf" whole instead of cutting it down to an empty
    // stem.
    if (dot != std::string::npos && dot > 0) base.erase(dot);
    return base;
}

}  // namespace

FontRegistry& FontRegistry::shared() {
    static FontRegistry registry;
    return registry;
}

FontRegistry::FontRegistry() { reset(); }

void FontRegistry::reset() {
    families_.clear();
    warned_.clear();
    for (const char* family : {"Quicksand", "Arial", "Arial Rounded MT Bold", "Helvetica", "Marker Felt", "Thonburi"})
        families_[normalise(family)] = kQuicksandFile;
    families_[normalise(kFallbackFamily)] = kDejaVuFile;
}

std::string FontRegistry::normalise(const std::string& family) { return lowerAscii(trim(family)); }

bool FontRegistry::isFileName(const std::string& name) {
    const std::string lower = lowerAscii(trim(name));
    return lower.find('/') != std::string::npos || endsWith(lower, ".ttf") || endsWith(lower, ".otf") ||
           endsWith(lower, ".ttc");
}

void FontRegistry::registerFamily(const std::string& family, const std::string& file) {
    const std::string key = normalise(family);
    // Testing the normalised key also refuses a family made of spaces alone. The file is stored as
    // given and is not looked up here, so a wrong name shows only when the family is used.
    if (key.empty() || file.empty()) {
        log(LogLevel::Warning, "engine", "FontRegistry: family '%s' → '%s' ignored (empty name)", family.c_str(),
            file.c_str());
        return;
    }
    families_[key] = file;
}

std::string FontRegistry::fileForFamily(const std::string& family) const {
    auto it = families_.find(normalise(family));
    return it == families_.end() ? std::string() : it->second;
}

std::string FontRegistry::findFile(const std::string& file) {
    FileUtils& files = FileUtils::shared();
    // isFileExist answers quietly; only a hit is resolved (fullPathForFilename logs misses).
    if (files.isFileExist(file)) return files.fullPathForFilename(file);
    // Only a bare name gets the second try: "x.ttf" becomes "fonts/x.ttf", while "ui/x.ttf" is
    // looked up just as given.
    if (!FileUtils::isAbsolutePath(file) && file.find('/') == std::string::npos) {
        const std::string underFonts = "fonts/" + file;
        if (files.isFileExist(underFonts)) return files.fullPathForFilename(underFonts);
    }
    return "";
}

void FontRegistry::warnOnce(const std::string& key, const std::string& message, LogLevel level) {
    // The set remembers the key and not the text, so a later message under the same key is dropped
    // even if it reads differently. The "file:" and "name:" prefixes keep the two kinds of key
    // apart.
    if (!warned_.insert(key).second) return;
    log(level, "engine", "%s", message.c_str());
}

std::string FontRegistry::familyPath(const std::string& family) {
    const std::string file = fileForFamily(family);
    if (file.empty()) return "";
    std::string path = findFile(file);
    if (path.empty())
        warnOnce("file:" + file, "FontRegistry: font file '" + file + "' of family '" + trim(family) + "' not found");
    return path;
}

std::string FontRegistry::defaultFontPath() {
    std::string path = familyPath(kDefaultFamily);
    if (path.empty()) path = fallbackFontPath();
    return path;
}

std::string FontRegistry::fallbackFontPath() { return familyPath(kFallbackFamily); }

std::string FontRegistry::resolve(const std::string& name) {
    const std::string trimmed = trim(name);
    if (trimmed.empty()) return defaultFontPath();  // no choice made: the default, quietly
    std::string reason;
    if (isFileName(trimmed)) {
        if (std::string path = findFile(trimmed); !path.empty()) return path;
        // The game names fonts by files it shipped; the face it meant is the family so named.
        const std::string stem = stemOf(trimmed);
        // For "fonts/ARIAL.ttf" the stem is "ARIAL", which normalises to "arial" and so finds the
        // built-in entry for Quicksand-Bold.ttf.
        if (std::string path = familyPath(stem); !path.empty()) {
            // Expected for every font the game names by its original file: said once, not warned.
            warnOnce("name:" + name, "FontRegistry: font file '" + name + "' not found; using family '" + stem +
                                         "' (" + fileForFamily(stem) + ")", LogLevel::Info);
            return path;
        }
        reason = "font file '" + name + "' not found";
    } else {
        if (std::string path = familyPath(trimmed); !path.empty()) return path;
        // familyPath() answers "" both for an unregistered family and for one whose file was not
        // found; asking the table again tells the two apart for the message.
        reason = fileForFamily(trimmed).empty() ? "unknown font '" + name + "'"
                                                : "font '" + name + "' unavailable";
    }
    std::string path = defaultFontPath();
    if (path.empty()) {
        warnOnce("name:" + name, "FontRegistry: " + reason + " and no default font can be found");
        return "";
    }
    warnOnce("name:" + name, "FontRegistry: " + reason + "; using the default font " + kDefaultFamily);
    return path;
}

}  // namespace engine

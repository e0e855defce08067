#pragma once
/// @file FontRegistry.h
/// Turns the font names the game and its scene files use into TrueType files the engine ships.
///
/// A name is either a file or a family:
/// - A *file* is a name ending in ".ttf", ".otf" or ".ttc" (any case) or holding a "/":
///   "Arial Rounded MT Bold.ttf", "fonts/x.ttf", an absolute path. It is looked up through
///   FileUtils as given, then (a bare file name) under "fonts/". A file that is not there is
///   looked up as the family its name spells without folder and extension ("Arial Rounded MT
///   Bold"), and failing that the default family is used.
/// - An empty name is the default family.
/// - A *family* is anything else ("Arial", "thonburi", " Marker Felt "): matched without regard to
///   case or to spaces around it against the table below.
///
/// The built-in table (files are relative to the assets folder, which is on the search path):
///
/// | family                                                  | file                       |
/// |---------------------------------------------------------|----------------------------|
/// | Quicksand (the default family)                          | fonts/Quicksand-Bold.ttf   |
/// | Arial, Arial Rounded MT Bold, Helvetica, Marker Felt,   | fonts/Quicksand-Bold.ttf   |
/// | Thonburi                                                |                            |
/// | DejaVu Sans (the glyph fallback)                        | fonts/DejaVuSans-Bold.ttf  |
///
/// The game was drawn for rounded system faces that a desktop does not have; Quicksand's
/// rounded bold is the closest free face, so every family the game names maps to it. Quicksand
/// covers Latin only, so labels take the glyphs it lacks (accents beyond Latin-1, Greek, Cyrillic,
/// symbols) from DejaVu Sans, which covers far more of Unicode.
///
/// Unknown families and missing files resolve to the default family, with one log line per name
/// (the same bad name in a thousand labels logs once). Lookups go through FileUtils every time,
/// so search folders set after a label was made still count. Game thread only.

#include <map>
#include <set>
#include <string>

#include "engine/base/Log.h"

namespace engine {

class FontRegistry {
public:
    /// The family used for unknown names.
    static constexpr const char* kDefaultFamily = "Quicksand";
    /// The family glyphs missing from a label's font are taken from.
    static constexpr const char* kFallbackFamily = "DejaVu Sans";

    /// The engine's registry.
    static FontRegistry& shared();
    /// A registry holding the built-in table.
    FontRegistry();

    /// The full path of the TrueType file for name (see the file comment), or "" when not even
    /// the default and the fallback fonts can be found (logged).
    std::string resolve(const std::string& name);
    /// Maps family (any case) to file, a name resolved through FileUtils when used; replaces an
    /// earlier mapping of the same family, built-in ones included.
    void registerFamily(const std::string& family, const std::string& file);
    /// The file family maps to, as registered, or "" for an unknown family.
    std::string fileForFamily(const std::string& family) const;
    /// The full path of the default family's file, or of the fallback's when that is missing;
    /// "" when neither can be found.
    std::string defaultFontPath();
    /// The full path of the glyph fallback font, or "" when it cannot be found.
    std::string fallbackFontPath();
    /// Back to the built-in table; names already logged may log again.
    void reset();

    /// True when name is treated as a file rather than a family.
    static bool isFileName(const std::string& name);

private:
    /// The full path of a family's file, or "" (the family unknown or its file missing).
    std::string familyPath(const std::string& family);
    /// The full path of a file name through FileUtils (as given, then under "fonts/"), or "".
    static std::string findFile(const std::string& file);
    /// Writes the message (a warning unless told otherwise) the first time key is seen.
    void warnOnce(const std::string& key, const std::string& message, LogLevel level = LogLevel::Warning);
    static std::string normalise(const std::string& family);

    std::map<std::string, std::string> families_;  // normalised family → file
    std::set<std::string> warned_;
};

}  // namespace engine

#pragma once
/// @file PlistReader.h
/// Reads XML property lists (dialog layouts, Bézier paths, sprite sheets, particle emitters) into
/// engine Dictionary / Array / String objects.
///
/// What comes back:
/// - `<dict>` → Dictionary, entries in file order (the game derives indices and z-orders from
///   that order); `<array>` → Array, in file order.
/// - Every leaf becomes a String holding its text: `<string>` exactly as written (whitespace
///   kept), `<integer>`, `<real>` and `<date>` as written with surrounding whitespace trimmed,
///   `<true/>` → "true", `<false/>` → "false", `<data>` the base64 text as it is (not decoded).
///   String's intValue/floatValue/boolValue read these back.
/// - The root may be `<plist><dict>…</dict></plist>` or a bare `<dict>` document.
///
/// Bad data degrades instead of failing: a missing file, malformed XML, a root of the wrong kind
/// or nesting deeper than kMaxDepth gives an EMPTY container (never null) and one log line naming
/// the file. Inside a good file, a broken dictionary entry (a key without a value, a value
/// without a key, an unknown element) is logged and skipped; the rest is kept. A repeated key
/// keeps its first position and takes the later value.
///
/// Threads: the `…FromFile` / `…FromString` functions answer autoreleased objects and so belong
/// to the game thread. The `parse…` functions answer an owning Ref and never touch the release
/// pool; use them on worker threads (the preloader) and hand the result to the game thread.

#include <string>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Ref.h"

namespace engine {

class PlistReader {
public:
    /// More than this many dict/array containers nested inside each other make the whole file
    /// count as malformed; the limit keeps the recursive reader far from the end of the stack.
    static constexpr int kMaxDepth = 256;

    // --- Game thread: autoreleased results --------------------------------------------------

    /// The root dictionary of the property list at path (relative names through
    /// FileUtils::shared()). Never null: empty on any failure. Autoreleased; game thread only.
    static Dictionary* dictionaryFromFile(const std::string& path);
    /// The root array of the property list at path. Never null: empty on any failure.
    /// Autoreleased; game thread only.
    static Array* arrayFromFile(const std::string& path);
    /// The root dictionary of XML text; nameForLog names it in log lines. Never null.
    /// Autoreleased; game thread only.
    static Dictionary* dictionaryFromString(const std::string& xml, const std::string& nameForLog);
    /// The root array of XML text. Never null. Autoreleased; game thread only.
    static Array* arrayFromString(const std::string& xml, const std::string& nameForLog);

    // --- Any thread: owning results, no release pool -----------------------------------------

    /// As dictionaryFromFile, answering an owning reference (never null). Safe on any thread.
    static Ref<Dictionary> parseDictionary(const std::string& path);
    /// As arrayFromFile, answering an owning reference (never null). Safe on any thread.
    static Ref<Array> parseArray(const std::string& path);
    /// As dictionaryFromString, answering an owning reference (never null). Safe on any thread.
    static Ref<Dictionary> parseDictionaryString(const std::string& xml, const std::string& nameForLog);
    /// As arrayFromString, answering an owning reference (never null). Safe on any thread.
    static Ref<Array> parseArrayString(const std::string& xml, const std::string& nameForLog);
};

}  // namespace engine

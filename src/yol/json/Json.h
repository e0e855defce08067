#pragma once
/// @file Json.h
/// The framework's small JSON reader. `Json_create` turns a UTF-8 text into a tree of `Json`
/// nodes in one pass; the scene-file layer, its preloader and the skeleton properties of scene
/// files read their data through it.
///
/// What it accepts (RFC 8259 JSON, with three allowances and two limits):
/// - any value at the top level, with whitespace before and after; a UTF-8 byte-order mark at the
///   very start is skipped. Between tokens every byte from 1 to 32 counts as whitespace (not only
///   space, tab, CR and LF); a NUL byte never does.
/// - strings must be valid UTF-8 (no overlong forms, no encoded surrogates, nothing above
///   U+10FFFF) and hold no raw control character (below 0x20). Escapes are \" \\ \/ \b \f \n \r \t
///   and \uXXXX; a \u high surrogate must be followed by a \u low surrogate (the pair becomes one
///   4-byte UTF-8 sequence); any other escape, a lone surrogate and \u0000 are errors (values are
///   NUL-terminated C strings, so an embedded NUL would silently cut them short).
/// - numbers follow the JSON grammar exactly (no "+", no leading zeros, no "1." or ".5"); they
///   are read to the nearest double, then rounded to float; a magnitude above the float range
///   (about 3.4e38) is an error, one below it reads as 0.
/// - text after the top-level value (other than whitespace) is an error.
/// - arrays and objects nest at most `kJsonMaxDepth` deep; deeper is an error, so hostile text
///   cannot exhaust the stack.
/// Duplicate member names are kept, in order; lookups find the first.
///
/// Errors: `Json_create` answers null, frees everything it had built, records where and why it
/// stopped (`Json_getError`, per thread) and logs one line with the tag "FyxUtils". It reads only
/// the bytes it is given: the text need not be NUL-terminated.
///
/// Ownership: the caller owns the tree `Json_create` answers and frees it once with `Json_dispose`
/// (or holds it in a `JsonPtr`). Each node is one allocation made through `_malloc`; its name and
/// string value live in that same block, so they stay valid exactly as long as the node.
///
/// Threads: parsing and reading are reentrant; any number of threads may parse at once (the
/// preloader does, on its worker). The allocator hooks are process-wide.

#include <cstddef>
#include <memory>

namespace yol {

/// The kinds of value, numbered as `Json::type` stores them.
enum JsonType : int {
    Json_False = 0,
    Json_True = 1,
    Json_NULL = 2,
    Json_Number = 3,
    Json_String = 4,
    Json_Array = 5,
    Json_Object = 6,
};

/// Arrays and objects may nest this deep (the outermost counts as 1); one more is an error.
inline constexpr int kJsonMaxDepth = 256;

/// One value of a parsed tree. The children of an array or object form a doubly linked list in
/// text order: `for (const Json* c = node->child; c; c = c->next)` visits them.
struct Json {
    Json* next;               ///< The next sibling, or null.
    Json* prev;               ///< The previous sibling, or null.
    Json* child;              ///< The first child of an array or object, or null.
    int type;                 ///< One of JsonType.
    int size;                 ///< The number of children of an array or object; 0 for the rest.
    const char* valueString;  ///< Json_String: the decoded UTF-8 text, NUL-terminated. Else null.
    int valueInt;             ///< Json_Number: the value truncated toward zero, clamped to int. Else 0.
    float valueFloat;         ///< Json_Number: the value rounded to single precision. Else 0.
    const char* name;         ///< The member name of a node inside an object (decoded); else null.
};

/// Where and why the last `Json_create` on this thread stopped.
struct JsonError {
    bool failed = false;      ///< True when that parse answered null.
    size_t offset = 0;        ///< Byte offset into the given text (BOM included); the length on success.
    int line = 0;             ///< On failure: the 1-based line of offset (lines end at LF). Else 0.
    int column = 0;           ///< On failure: the 1-based column of offset in UTF-8 characters. Else 0.
    const char* reason = "";  ///< On failure: a short static text, such as "unterminated string".
};

/// Parses `length` bytes at `text` (no NUL needed). Answers the root of a new tree owned by the
/// caller, or null on a syntax error (recorded for `Json_getError` and logged) or when an
/// allocation fails.
Json* Json_create(const char* text, size_t length);
/// Parses a NUL-terminated text; the same as `Json_create(text, strlen(text))`. Null text answers
/// null.
Json* Json_create(const char* text);
/// Frees `json`, everything below it and every sibling after it (`next`, `next->next`, ...), as
/// the root of a tree is freed. Null does nothing. Does not recurse, whatever the tree's depth.
void Json_dispose(Json* json);
/// Where the last `Json_create` called on this thread stopped, and why when it failed.
JsonError Json_getError();

/// The number of children of an array or object; 0 for any other value and for null.
int Json_getSize(const Json* json);
/// The child at `index` (0-based, text order), or null when out of range or json is null. It walks
/// from the first child; to visit them all, follow `child` and `next`.
const Json* Json_getItemAt(const Json* json, int index);
/// The first child whose member name equals `key` ignoring ASCII letter case, or null (also for a
/// null json or key).
const Json* Json_getItem(const Json* json, const char* key);
/// The text of the member `key` when it is a string; `defaultValue` when it is missing or of
/// another type. The answer lives as long as the tree (or is defaultValue itself).
const char* Json_getString(const Json* json, const char* key, const char* defaultValue);
/// The member `key` as a float when it is a number; `defaultValue` when missing or of another type.
float Json_getFloat(const Json* json, const char* key, float defaultValue);
/// The member `key` truncated toward zero (clamped to int) when it is a number; `defaultValue`
/// when missing or of another type.
int Json_getInt(const Json* json, const char* key, int defaultValue);
/// `defaultValue` when the member `key` is missing; otherwise true only when it is JSON true (any
/// other present value, "true" in quotes or 1 included, answers false).
bool Json_getBool(const Json* json, const char* key, bool defaultValue);

/// Frees a tree through `Json_dispose`; for holding a root in a std::unique_ptr.
struct JsonDeleter {
    void operator()(Json* json) const { Json_dispose(json); }
};
/// An owning pointer to the root of a tree.
using JsonPtr = std::unique_ptr<Json, JsonDeleter>;

// --- Support: file reading and the allocator the reader uses -----------------------------------

/// Reads a whole file through the engine's file access (a relative name through the search
/// folders). Answers a block from `_malloc` holding the bytes plus a NUL after them, with
/// `*length` (when given) set to the byte count without that NUL; null (and 0) when the file
/// cannot be read, which the file access logs. The caller frees the block with `_free`.
char* _Util_readFile(const char* path, size_t* length);

/// Allocates through the current allocation hook (std::malloc unless replaced). Null on failure.
void* _malloc(size_t size);
/// Allocates num × size zeroed bytes through the allocation hook; null on failure or overflow.
void* _calloc(size_t num, size_t size);
/// Frees through the current release hook (std::free unless replaced). Null does nothing.
void _free(void* ptr);
/// Replaces the allocation hook used by the reader and `_Util_readFile`; null restores
/// std::malloc. Set it before any tree is made, together with a matching release hook: a block
/// must be freed by the hook that pairs with the one that made it.
void _setMalloc(void* (*allocate)(size_t size));
/// Replaces the release hook; null restores std::free.
void _setFree(void (*release)(void* ptr));

}  // namespace yol

#pragma once
/// @file FyxJsonReader.h
/// Typed reads of scene-file members that say when a value is of the wrong type.
///
/// Each read finds the first member whose name equals key ignoring letter case (as every scene
/// file lookup does) and answers its value, or the default when the member is missing. A member
/// that is present with a value of another type answers what yol::Json's readers answer (the
/// default for numbers, strings, objects and arrays; false for a boolean, since only a JSON true
/// is true) and writes one log line naming `where` and the key, so a mistyped file is visible
/// without being fatal.
///
/// Safe on any thread (the preloader reads on its worker): it only reads the tree and logs.

#include <string>

namespace yol {
struct Json;
}

class FyxJsonReader {
public:
    /// A number member as float.
    static float getFloat(const yol::Json* object, const char* key, float defaultValue, const std::string& where);
    /// A number member truncated toward zero.
    static int getInt(const yol::Json* object, const char* key, int defaultValue, const std::string& where);
    /// A boolean member (see the file comment for other types).
    static bool getBool(const yol::Json* object, const char* key, bool defaultValue, const std::string& where);
    /// A string member.
    static std::string getString(const yol::Json* object, const char* key, const std::string& defaultValue,
                                 const std::string& where);
    /// An object member, or null when missing or not an object.
    static const yol::Json* getObject(const yol::Json* object, const char* key, const std::string& where);
    /// An array member, or null when missing or not an array.
    static const yol::Json* getArray(const yol::Json* object, const char* key, const std::string& where);
    /// The "path" of a resource reference member ({"path": ...}), or "" when there is none.
    static std::string getResourcePath(const yol::Json* options, const char* key, const std::string& where);

    /// Writes one warning line with the framework's tag: "<function>: <where>: <message>".
    static void warn(const char* function, const std::string& where, const std::string& message);
};

/*
 * A number, boolean or string read looks its member up twice: once to compare the type with the
 * one the caller expects and log a mismatch, and once to get the value. The check only reports, so
 * loading goes on with a fallback value. Object and array reads reuse the checked item but test
 * its type again, because the check hands back a mistyped item too. Nothing is kept between calls.
 */
#include "fyx/scenefile/FyxJsonReader.h"

#include "engine/base/Log.h"
#include "yol/json/Json.h"

namespace {

const char* typeName(int type) {
    switch (type) {
        case yol::Json_False:
        case yol::Json_True: return "a boolean";
        case yol::Json_NULL: return "null";
        case yol::Json_Number: return "a number";
        case yol::Json_String: return "a string";
        case yol::Json_Array: return "an array";
        case yol::Json_Object: return "an object";
        default: return "an unknown value";
    }
}

/// The member, or null. Logs when it is present with a type other than `expected`.
const yol::Json* member(const yol::Json* object, const char* key, int expected, const char* expectedName,
                        const std::string& where, const char* consequence = "not used") {
    const yol::Json* item = yol::Json_getItem(object, key);
    if (!item) return nullptr;
    // True and false are separate type codes, so a caller passes Json_True to mean either one.
    // Comparing codes directly would report each false as mistyped.
    const bool isBool = item->type == yol::Json_True || item->type == yol::Json_False;
    const bool fits = expected == yol::Json_True ? isBool : item->type == expected;
    if (!fits) {
        FyxJsonReader::warn("FyxJsonReader", where,
                            std::string("\"") + key + "\" should be " + expectedName + " but is " +
                                typeName(item->type) + "; " + consequence);
    }
    // The item comes back even when its type is wrong, so a caller that uses it must test the type
    // itself, as getObject and getArray do.
    return item;
}

}  // namespace

void FyxJsonReader::warn(const char* function, const std::string& where, const std::string& message) {
    engine::log(engine::LogLevel::Warning, "FyxUtils", "%s: %s", function, (where + ": " + message).c_str());
}

float FyxJsonReader::getFloat(const yol::Json* object, const char* key, float defaultValue, const std::string& where) {
    member(object, key, yol::Json_Number, "a number", where);
    return yol::Json_getFloat(object, key, defaultValue);
}

int FyxJsonReader::getInt(const yol::Json* object, const char* key, int defaultValue, const std::string& where) {
    member(object, key, yol::Json_Number, "a number", where);
    return yol::Json_getInt(object, key, defaultValue);
}

bool FyxJsonReader::getBool(const yol::Json* object, const char* key, bool defaultValue, const std::string& where) {
    // The default covers a missing member only: a 1 where the default is true still reads as
    // false, which is why the log line gets its own consequence text.
    member(object, key, yol::Json_True, "true or false", where, "read as false");
    return yol::Json_getBool(object, key, defaultValue);
}

std::string FyxJsonReader::getString(const yol::Json* object, const char* key, const std::string& defaultValue,
                                     const std::string& where) {
    member(object, key, yol::Json_String, "a string", where);
    const yol::Json* item = yol::Json_getItem(object, key);
    return item && item->type == yol::Json_String ? std::string(item->valueString) : defaultValue;
}

const yol::Json* FyxJsonReader::getObject(const yol::Json* object, const char* key, const std::string& where) {
    const yol::Json* item = member(object, key, yol::Json_Object, "an object", where);
    return item && item->type == yol::Json_Object ? item : nullptr;
}

const yol::Json* FyxJsonReader::getArray(const yol::Json* object, const char* key, const std::string& where) {
    const yol::Json* item = member(object, key, yol::Json_Array, "an array", where);
    return item && item->type == yol::Json_Array ? item : nullptr;
}

// A missing reference gives "" with no log line. For a reference whose path is a number, the
// warning names the widget followed by the key, so it is clear which of several pictures is meant.
std::string FyxJsonReader::getResourcePath(const yol::Json* options, const char* key, const std::string& where) {
    const yol::Json* reference = getObject(options, key, where);
    if (!reference) return "";
    return getString(reference, "path", "", where + " " + key);
}

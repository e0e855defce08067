#pragma once
/// @file JsonOracle.h
/// Checks one parse by yol::Json against RapidJSON (strict, full precision, UTF-8 validated) and
/// against the tree's own invariants. Shared by the fuzz target, which aborts on a mismatch, and
/// by the corpus replay suite, which reports it.
///
/// The two readers differ on purpose in a few places, which the check allows for:
/// - yol::Json refuses \u0000, lone low surrogates (RapidJSON 1.1 encodes them), numbers beyond
///   the float range, and nesting deeper than kJsonMaxDepth: RapidJSON may accept those;
/// - yol::Json skips every byte 1..32 between tokens and a leading BOM; RapidJSON skips only
///   space, tab, CR and LF, and stops at an embedded NUL. Acceptance is therefore compared only
///   for texts without other control bytes; RapidJSON also skips part of a BOM, so texts that
///   start with one are compared only when the mark is whole;
/// - RapidJSON 1.1 refuses some exponents that overflow its int counter even when the value is
///   0 ("0e2147483649"); yol::Json reads those correctly.

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "yol/json/Json.h"

namespace jsoncheck {

namespace detail {

inline bool validUtf8(const char* s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        unsigned char c = *p;
        size_t n = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
        if (n == 0) return false;
        unsigned cp = n == 1 ? c : n == 2 ? (c & 0x1Fu) : n == 3 ? (c & 0x0Fu) : (c & 0x07u);
        for (size_t i = 1; i < n; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3Fu);
        }
        if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += n;
    }
    return true;
}

/// The tree's own rules: links, counts, names only inside objects, fields by type.
inline std::string checkNode(const yol::Json* node, bool insideObject, int depth) {
    if (node->type < yol::Json_False || node->type > yol::Json_Object) return "bad type";
    if (insideObject != (node->name != nullptr)) return "name present outside an object or missing inside one";
    if (node->name && !validUtf8(node->name)) return "member name is not valid UTF-8";
    if ((node->type == yol::Json_String) != (node->valueString != nullptr)) return "valueString does not match the type";
    if (node->valueString && !validUtf8(node->valueString)) return "string value is not valid UTF-8";
    bool container = node->type == yol::Json_Array || node->type == yol::Json_Object;
    if (container && depth > yol::kJsonMaxDepth) return "nested deeper than the limit";
    if (!container && (node->child || node->size != 0)) return "scalar with children";
    if (node->type != yol::Json_Number && (node->valueInt != 0 || node->valueFloat != 0.0f)) return "number fields set on a non-number";
    if (node->type == yol::Json_Number && !std::isfinite(node->valueFloat)) return "number not finite";
    int count = 0;
    const yol::Json* previous = nullptr;
    for (const yol::Json* c = node->child; c; c = c->next) {
        if (c->prev != previous) return "prev link broken";
        std::string inner = checkNode(c, node->type == yol::Json_Object, depth + 1);
        if (!inner.empty()) return inner;
        previous = c;
        ++count;
    }
    if (count != node->size) return "size differs from the number of children";
    return "";
}

inline int truncated(double d) {
    if (d >= 2147483648.0) return INT_MAX;
    if (d <= -2147483649.0) return INT_MIN;
    return static_cast<int>(d);
}

/// Walks our tree beside RapidJSON's: `ref` as parsed normally, `raw` the same text with the
/// numbers kept as their text.
inline std::string compare(const yol::Json* ours, const rapidjson::Value& ref, const rapidjson::Value& raw,
                           const std::string& where) {
    switch (ref.GetType()) {
        case rapidjson::kNullType:
            return ours->type == yol::Json_NULL ? "" : where + ": expected null";
        case rapidjson::kFalseType:
            return ours->type == yol::Json_False ? "" : where + ": expected false";
        case rapidjson::kTrueType:
            return ours->type == yol::Json_True ? "" : where + ": expected true";
        case rapidjson::kStringType:
            if (ours->type != yol::Json_String) return where + ": expected a string";
            if (std::strlen(ours->valueString) != ref.GetStringLength() ||
                std::memcmp(ours->valueString, ref.GetString(), ref.GetStringLength()) != 0)
                return where + ": string differs";
            return "";
        case rapidjson::kNumberType: {
            // RapidJSON's own conversion is not always right (1.1 with full precision misreads
            // "0.000…0" with many zeros), so the expected value comes from the C library's
            // correctly rounded strtod on the number's text, which `raw` keeps.
            if (ours->type != yol::Json_Number) return where + ": expected a number";
            std::string digits(raw.GetString(), raw.GetStringLength());
            double d = std::strtod(digits.c_str(), nullptr);
            if (ours->valueFloat != static_cast<float>(d))
                return where + ": float " + std::to_string(ours->valueFloat) + " vs " + digits;
            if (ours->valueInt != truncated(d))
                return where + ": int " + std::to_string(ours->valueInt) + " vs " + digits;
            return "";
        }
        case rapidjson::kArrayType: {
            if (ours->type != yol::Json_Array) return where + ": expected an array";
            if (static_cast<rapidjson::SizeType>(ours->size) != ref.Size()) return where + ": array size differs";
            const yol::Json* c = ours->child;
            for (rapidjson::SizeType i = 0; i < ref.Size(); ++i, c = c->next) {
                std::string inner = compare(c, ref[i], raw[i], where + "[" + std::to_string(i) + "]");
                if (!inner.empty()) return inner;
            }
            return "";
        }
        case rapidjson::kObjectType: {
            if (ours->type != yol::Json_Object) return where + ": expected an object";
            if (static_cast<rapidjson::SizeType>(ours->size) != ref.MemberCount()) return where + ": member count differs";
            const yol::Json* c = ours->child;
            auto r = raw.MemberBegin();
            for (auto m = ref.MemberBegin(); m != ref.MemberEnd(); ++m, ++r, c = c->next) {
                if (std::strlen(c->name) != m->name.GetStringLength() ||
                    std::memcmp(c->name, m->name.GetString(), m->name.GetStringLength()) != 0)
                    return where + ": member name differs";
                std::string inner = compare(c, m->value, r->value, where + "." + c->name);
                if (!inner.empty()) return inner;
            }
            return "";
        }
    }
    return where + ": unknown reference type";
}

/// Reasons for which yol::Json refuses what RapidJSON may accept (see the file comment).
inline bool refusedByDesign(const char* reason) {
    return std::strcmp(reason, "\\u0000 in string") == 0 || std::strcmp(reason, "number out of range") == 0 ||
           std::strcmp(reason, "nesting too deep") == 0 || std::strcmp(reason, "lone surrogate") == 0;
}

}  // namespace detail

/// Parses data with both readers; answers "" when they agree and the tree keeps its invariants,
/// else what went wrong.
inline std::string check(const char* data, size_t size) {
    yol::JsonPtr ours(yol::Json_create(data, size));
    yol::JsonError error = yol::Json_getError();
    if ((ours != nullptr) == error.failed) return "result and Json_getError().failed disagree";
    if (error.failed) {
        if (error.offset > size) return "error offset past the end of the text";
        if (error.line < 1 || error.column < 1) return "error line or column below 1";
        if (!error.reason || !*error.reason) return "error without a reason";
    } else {
        std::string inner = detail::checkNode(ours.get(), false, 1);
        if (!inner.empty()) return inner;
    }

    const char* text = data;
    size_t length = size;
    // RapidJSON drops a leading 0xEF, then 0xBB, then 0xBF, each on its own, so it also takes
    // part of a mark; only a whole one (which both skip) or none can be compared.
    bool comparable = true;
    bool wholeMark = length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0;
    if (!wholeMark && length >= 1) {
        unsigned char first = static_cast<unsigned char>(text[0]);
        if (first == 0xEF || first == 0xBB || first == 0xBF) comparable = false;
    }
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') comparable = false;
    }
    if (!comparable) return "";

    rapidjson::Document ref;
    ref.Parse<rapidjson::kParseValidateEncodingFlag>(text, length);
    if (ref.HasParseError()) {
        // RapidJSON 1.1 counts the exponent in an int and calls "0e2147483649" too big; ours
        // reads 0, and every number in our tree is checked finite above.
        if (ours && ref.GetParseError() != rapidjson::kParseErrorNumberTooBig)
            return std::string("accepted what RapidJSON refuses: ") + rapidjson::GetParseError_En(ref.GetParseError());
        return "";
    }
    if (!ours) {
        if (detail::refusedByDesign(error.reason)) return "";
        return std::string("refused what RapidJSON accepts: ") + error.reason + " at byte " + std::to_string(error.offset);
    }
    rapidjson::Document raw;
    raw.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseNumbersAsStringsFlag>(text, length);
    if (raw.HasParseError()) return "RapidJSON refuses with numbers kept as text what it accepts otherwise";
    return detail::compare(ours.get(), ref, raw, "$");
}

}  // namespace jsoncheck

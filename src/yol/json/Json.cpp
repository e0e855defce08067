#include "yol/json/Json.h"

#include <atomic>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace yol {

namespace {

constexpr const char* kTag = "FyxUtils";

std::atomic<void* (*)(size_t)> gAllocate{&std::malloc};
std::atomic<void (*)(void*)> gRelease{&std::free};

thread_local JsonError gLastError;

/// A string token found by the scanner: its raw bytes between the quotes and the length it will
/// have once decoded. Keys are scanned first and decoded later, straight into the node they name,
/// so every node (with its name and text) is a single allocation.
struct StringSpan {
    const char* start = nullptr;  ///< The first byte after the opening quote.
    const char* stop = nullptr;   ///< The closing quote.
    size_t decodedLength = 0;     ///< Bytes once escapes are decoded (never more than stop - start).
    bool hasEscapes = false;      ///< False: the raw bytes are the text.
};

inline bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

inline int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// The value of four hex digits at p (which has at least 4 bytes), or -1.
inline int hex4(const char* p) {
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        int digit = hexValue(static_cast<unsigned char>(p[i]));
        if (digit < 0) return -1;
        value = (value << 4) | digit;
    }
    return value;
}

inline size_t utf8Length(uint32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

inline char* putUtf8(char* out, uint32_t cp) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

/// The length of the well-formed UTF-8 sequence starting at p (lead byte >= 0x80), or 0 when it
/// is malformed or cut short by end (RFC 3629: no overlong forms, surrogates or values past
/// U+10FFFF).
inline size_t utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
    unsigned char lead = p[0];
    size_t length;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (static_cast<size_t>(end - p) < length) return 0;
    if (p[1] < low || p[1] > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if ((p[i] & 0xC0) != 0x80) return 0;
    return length;
}

/// True when one of the eight bytes in v may be '"', '\\', below 0x20 or from 0x80 (a false
/// alarm only costs the byte-wise check).
inline bool mayBeSpecial(uint64_t v) {
    constexpr uint64_t ones = 0x0101010101010101ull;
    constexpr uint64_t highs = 0x8080808080808080ull;
    auto hasZeroByte = [](uint64_t x) { return (x - ones) & ~x & highs; };
    uint64_t below20 = (v - ones * 0x20) & ~v & highs;
    return (hasZeroByte(v ^ (ones * '"')) | hasZeroByte(v ^ (ones * '\\')) | below20 | (v & highs)) != 0;
}

/// Folds ASCII letters only, so member lookups do not depend on the process locale.
inline unsigned char foldCase(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

bool equalsIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char ca = foldCase(static_cast<unsigned char>(*a));
        unsigned char cb = foldCase(static_cast<unsigned char>(*b));
        if (ca != cb) return false;
        if (ca == 0) return true;
    }
}

/// One parse: a cursor over [begin, end) that never looks at a byte at or past end, and the first
/// fault found. Recursion goes through parseValue → parseArray/parseObject → parseValue and is
/// bounded by kJsonMaxDepth.
class Parser {
public:
    Parser(const char* text, size_t length) : p_(text), end_(text + length) {}

    Json* parseDocument() {
        if (end_ - p_ >= 3 && static_cast<unsigned char>(p_[0]) == 0xEF &&
            static_cast<unsigned char>(p_[1]) == 0xBB && static_cast<unsigned char>(p_[2]) == 0xBF)
            p_ += 3;
        skipWhitespace();
        Json* root = parseValue(nullptr);
        if (!root) return nullptr;
        skipWhitespace();
        if (p_ != end_) {
            Json_dispose(root);
            fail(p_, "unexpected text after the value");
            return nullptr;
        }
        return root;
    }

    const char* errorAt() const { return errorAt_; }
    const char* reason() const { return reason_; }

private:
    /// Records the first fault only: later ones are consequences of unwinding.
    void fail(const char* at, const char* why) {
        if (!reason_) {
            errorAt_ = at;
            reason_ = why;
        }
    }

    void skipWhitespace() {
        while (p_ != end_ && static_cast<unsigned char>(*p_) - 1u < 32u) ++p_;
    }

    /// A node with room for its name and string value after it; the fields are zeroed.
    Json* newNode(int type, size_t extraBytes) {
        void* block = _malloc(sizeof(Json) + extraBytes);
        if (!block) {
            fail(p_, "out of memory");
            return nullptr;
        }
        Json* node = static_cast<Json*>(block);
        std::memset(node, 0, sizeof(Json));
        node->type = type;
        return node;
    }

    /// Writes the decoded text of a scanned (hence valid) string at out, NUL-terminated. Answers
    /// the byte after the NUL.
    static char* decodeString(const StringSpan& s, char* out) {
        if (!s.hasEscapes) {
            std::memcpy(out, s.start, s.decodedLength);
            out[s.decodedLength] = '\0';
            return out + s.decodedLength + 1;
        }
        const char* p = s.start;
        while (p != s.stop) {
            const char* run = static_cast<const char*>(std::memchr(p, '\\', static_cast<size_t>(s.stop - p)));
            if (!run) run = s.stop;
            std::memcpy(out, p, static_cast<size_t>(run - p));
            out += run - p;
            p = run;
            if (p == s.stop) break;
            char e = p[1];
            switch (e) {
                case 'b': *out++ = '\b'; p += 2; break;
                case 'f': *out++ = '\f'; p += 2; break;
                case 'n': *out++ = '\n'; p += 2; break;
                case 'r': *out++ = '\r'; p += 2; break;
                case 't': *out++ = '\t'; p += 2; break;
                case 'u': {
                    uint32_t cp = static_cast<uint32_t>(hex4(p + 2));
                    p += 6;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        uint32_t lowHalf = static_cast<uint32_t>(hex4(p + 2));
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lowHalf - 0xDC00);
                        p += 6;
                    }
                    out = putUtf8(out, cp);
                    break;
                }
                default: *out++ = e; p += 2; break;  // \" \\ \/
            }
        }
        *out++ = '\0';
        return out;
    }

    /// p_ is on an opening quote. Checks the whole string and measures its decoded length; on
    /// success p_ is past the closing quote.
    bool scanString(StringSpan& s) {
        const char* p = p_ + 1;
        s.start = p;
        s.hasEscapes = false;
        size_t saved = 0;  // raw bytes that decoding drops
        for (;;) {
            // The common case: a run of plain ASCII, eight bytes at a time while none of them
            // may be a quote, a backslash, a control character or part of a UTF-8 sequence.
            while (end_ - p >= 8) {
                uint64_t v;
                std::memcpy(&v, p, 8);
                if (mayBeSpecial(v)) break;
                p += 8;
            }
            while (p != end_) {
                unsigned char c = static_cast<unsigned char>(*p);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++p;
            }
            if (p == end_) {
                fail(end_, "unterminated string");
                return false;
            }
            unsigned char c = static_cast<unsigned char>(*p);
            if (c == '"') break;
            if (c < 0x20) {
                fail(p, "control character in string");
                return false;
            }
            if (c >= 0x80) {
                size_t n = utf8SequenceLength(reinterpret_cast<const unsigned char*>(p),
                                              reinterpret_cast<const unsigned char*>(end_));
                if (n == 0) {
                    fail(p, "invalid UTF-8 in string");
                    return false;
                }
                p += n;
                continue;
            }
            // An escape.
            s.hasEscapes = true;
            const char* escape = p;
            if (end_ - p < 2) {
                fail(end_, "unterminated string");
                return false;
            }
            char e = p[1];
            if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' || e == 'r' || e == 't') {
                p += 2;
                saved += 1;
                continue;
            }
            if (e != 'u') {
                fail(escape, "invalid escape");
                return false;
            }
            if (!readUnicodeEscape(p, escape, saved)) return false;
        }
        s.stop = p;
        s.decodedLength = static_cast<size_t>(s.stop - s.start) - saved;
        p_ = p + 1;
        return true;
    }

    /// p is on the backslash of "\u". Checks the escape (and the low half that must follow a high
    /// surrogate), moves p past it and adds the bytes decoding drops to saved.
    bool readUnicodeEscape(const char*& p, const char* escape, size_t& saved) {
        if (end_ - p < 6) {
            // Shorter than "\uXXXX": a bad digit among those present is the fault, else the end.
            for (const char* d = p + 2; d != end_; ++d)
                if (hexValue(static_cast<unsigned char>(*d)) < 0) {
                    fail(escape, "invalid \\u escape");
                    return false;
                }
            fail(end_, "unterminated string");
            return false;
        }
        int cp = hex4(p + 2);
        if (cp < 0) {
            fail(escape, "invalid \\u escape");
            return false;
        }
        if (cp == 0) {
            fail(escape, "\\u0000 in string");
            return false;
        }
        if (cp >= 0xDC00 && cp <= 0xDFFF) {
            fail(escape, "lone surrogate");
            return false;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            const char* second = p + 6;
            for (int i = 0; i < 2; ++i) {
                if (second + i == end_) {
                    fail(end_, "unterminated string");
                    return false;
                }
                if (second[i] != "\\u"[i]) {
                    fail(escape, "lone surrogate");
                    return false;
                }
            }
            if (end_ - second < 6) {
                for (const char* d = second + 2; d != end_; ++d)
                    if (hexValue(static_cast<unsigned char>(*d)) < 0) {
                        fail(second, "invalid \\u escape");
                        return false;
                    }
                fail(end_, "unterminated string");
                return false;
            }
            int lowHalf = hex4(second + 2);
            if (lowHalf < 0) {
                fail(second, "invalid \\u escape");
                return false;
            }
            if (lowHalf < 0xDC00 || lowHalf > 0xDFFF) {
                fail(escape, "lone surrogate");
                return false;
            }
            p += 12;
            saved += 12 - 4;
            return true;
        }
        p += 6;
        saved += 6 - utf8Length(static_cast<uint32_t>(cp));
        return true;
    }

    static size_t nameBytes(const StringSpan* name) { return name ? name->decodedLength + 1 : 0; }

    /// Decodes the member name (if any) into the bytes right after the node; answers where the
    /// next text may go.
    static char* placeName(Json* node, const StringSpan* name) {
        char* out = reinterpret_cast<char*>(node + 1);
        if (!name) return out;
        node->name = out;
        return decodeString(*name, out);
    }

    /// Parses the value at p_ (whitespace already skipped). `name` is the member name it gets
    /// inside an object, or null.
    Json* parseValue(const StringSpan* name) {
        if (p_ == end_) {
            fail(p_, "unexpected end of input");
            return nullptr;
        }
        switch (*p_) {
            case '{': return parseObject(name);
            case '[': return parseArray(name);
            case '"': {
                StringSpan text;
                if (!scanString(text)) return nullptr;
                Json* node = newNode(Json_String, nameBytes(name) + text.decodedLength + 1);
                if (!node) return nullptr;
                char* out = placeName(node, name);
                node->valueString = out;
                decodeString(text, out);
                return node;
            }
            case 't': return parseLiteral(name, "true", 4, Json_True);
            case 'f': return parseLiteral(name, "false", 5, Json_False);
            case 'n': return parseLiteral(name, "null", 4, Json_NULL);
            default:
                if (*p_ == '-' || isDigit(static_cast<unsigned char>(*p_))) return parseNumber(name);
                fail(p_, "expected a value");
                return nullptr;
        }
    }

    Json* parseLiteral(const StringSpan* name, const char* word, size_t length, int type) {
        if (static_cast<size_t>(end_ - p_) < length || std::memcmp(p_, word, length) != 0) {
            // A cut-off literal ("tru" at the end) is a truncated text, anything else a bad word.
            size_t have = static_cast<size_t>(end_ - p_);
            if (have < length && std::memcmp(p_, word, have) == 0)
                fail(end_, "unexpected end of input");
            else
                fail(p_, "invalid literal");
            return nullptr;
        }
        Json* node = newNode(type, nameBytes(name));
        if (!node) return nullptr;
        placeName(node, name);
        p_ += length;
        return node;
    }

    Json* parseNumber(const StringSpan* name) {
        const char* start = p_;
        const char* p = p_;
        bool negative = false;
        if (*p == '-') {
            negative = true;
            ++p;
        }
        if (p == end_) {
            fail(p, "unexpected end of input");
            return nullptr;
        }
        if (!isDigit(static_cast<unsigned char>(*p))) {
            fail(p, "invalid number");
            return nullptr;
        }
        // Integer part, kept exactly while it fits (the common case in scene files).
        const char* intStart = p;
        uint64_t mantissa = 0;
        if (*p == '0') {
            ++p;
            if (p != end_ && isDigit(static_cast<unsigned char>(*p))) {
                fail(p, "invalid number");
                return nullptr;
            }
        } else {
            while (p != end_ && isDigit(static_cast<unsigned char>(*p))) {
                mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
                ++p;
                if (p - intStart > 18) break;  // beyond what uint64 keeps exactly; general path
            }
            while (p != end_ && isDigit(static_cast<unsigned char>(*p))) ++p;
        }
        size_t intDigits = static_cast<size_t>(p - intStart);
        bool plainInteger = true;
        long leadingFractionZeros = 0;  // for telling overflow from underflow below
        if (p != end_ && *p == '.') {
            plainInteger = false;
            ++p;
            if (p == end_) {
                fail(p, "unexpected end of input");
                return nullptr;
            }
            if (!isDigit(static_cast<unsigned char>(*p))) {
                fail(p, "invalid number");
                return nullptr;
            }
            const char* fracStart = p;
            while (p != end_ && isDigit(static_cast<unsigned char>(*p))) ++p;
            if (*intStart == '0') {
                const char* z = fracStart;
                while (z != p && *z == '0') ++z;
                leadingFractionZeros = static_cast<long>(z - fracStart);
            }
        }
        long exponent = 0;
        if (p != end_ && (*p == 'e' || *p == 'E')) {
            plainInteger = false;
            ++p;
            bool negativeExponent = false;
            if (p != end_ && (*p == '+' || *p == '-')) {
                negativeExponent = *p == '-';
                ++p;
            }
            if (p == end_) {
                fail(p, "unexpected end of input");
                return nullptr;
            }
            if (!isDigit(static_cast<unsigned char>(*p))) {
                fail(p, "invalid number");
                return nullptr;
            }
            while (p != end_ && isDigit(static_cast<unsigned char>(*p))) {
                if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
                ++p;
            }
            if (negativeExponent) exponent = -exponent;
        }

        double value;
        if (plainInteger && intDigits <= 18) {
            value = static_cast<double>(mantissa);
            if (negative) value = -value;
        } else {
            auto result = std::from_chars(start, p, value);
            if (result.ec == std::errc::result_out_of_range) {
                // Out of double range: too large is an error, too small reads as zero.
                long magnitude = (*intStart == '0' ? -leadingFractionZeros : static_cast<long>(intDigits)) + exponent;
                if (magnitude > 0) {
                    fail(start, "number out of range");
                    return nullptr;
                }
                value = negative ? -0.0 : 0.0;
            } else if (result.ec != std::errc() || result.ptr != p) {
                fail(start, "invalid number");  // cannot happen after the grammar check above
                return nullptr;
            }
        }
        if (std::fabs(value) > static_cast<double>(FLT_MAX)) {
            fail(start, "number out of range");
            return nullptr;
        }

        Json* node = newNode(Json_Number, nameBytes(name));
        if (!node) return nullptr;
        placeName(node, name);
        node->valueFloat = static_cast<float>(value);
        if (value >= 2147483648.0)
            node->valueInt = INT_MAX;
        else if (value <= -2147483649.0)
            node->valueInt = INT_MIN;
        else
            node->valueInt = static_cast<int>(value);
        p_ = p;
        return node;
    }

    /// Links child as the last child of parent; tail is parent's last child so far.
    static void append(Json* parent, Json*& tail, Json* child) {
        if (tail) {
            tail->next = child;
            child->prev = tail;
        } else {
            parent->child = child;
        }
        tail = child;
        if (parent->size < INT_MAX) ++parent->size;  // only a text of gigabytes could reach it
    }

    /// Enters one level of nesting at the bracket at p_; false (with the fault) when too deep.
    bool enter() {
        if (depth_ >= kJsonMaxDepth) {
            fail(p_, "nesting too deep");
            return false;
        }
        ++depth_;
        return true;
    }

    Json* parseArray(const StringSpan* name) {
        if (!enter()) return nullptr;
        Json* node = newNode(Json_Array, nameBytes(name));
        if (!node) return nullptr;
        placeName(node, name);
        ++p_;
        skipWhitespace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            --depth_;
            return node;
        }
        Json* tail = nullptr;
        for (;;) {
            Json* item = parseValue(nullptr);
            if (!item) break;
            append(node, tail, item);
            skipWhitespace();
            if (p_ == end_) {
                fail(p_, "unexpected end of input");
                break;
            }
            if (*p_ == ',') {
                ++p_;
                skipWhitespace();
                continue;
            }
            if (*p_ == ']') {
                ++p_;
                --depth_;
                return node;
            }
            fail(p_, "expected ',' or ']'");
            break;
        }
        Json_dispose(node);
        return nullptr;
    }

    Json* parseObject(const StringSpan* name) {
        if (!enter()) return nullptr;
        Json* node = newNode(Json_Object, nameBytes(name));
        if (!node) return nullptr;
        placeName(node, name);
        ++p_;
        skipWhitespace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            --depth_;
            return node;
        }
        Json* tail = nullptr;
        for (;;) {
            if (p_ == end_) {
                fail(p_, "unexpected end of input");
                break;
            }
            if (*p_ != '"') {
                fail(p_, "expected a member name");
                break;
            }
            StringSpan key;
            if (!scanString(key)) break;
            skipWhitespace();
            if (p_ == end_) {
                fail(p_, "unexpected end of input");
                break;
            }
            if (*p_ != ':') {
                fail(p_, "expected ':'");
                break;
            }
            ++p_;
            skipWhitespace();
            Json* member = parseValue(&key);
            if (!member) break;
            append(node, tail, member);
            skipWhitespace();
            if (p_ == end_) {
                fail(p_, "unexpected end of input");
                break;
            }
            if (*p_ == ',') {
                ++p_;
                skipWhitespace();
                continue;
            }
            if (*p_ == '}') {
                ++p_;
                --depth_;
                return node;
            }
            fail(p_, "expected ',' or '}'");
            break;
        }
        Json_dispose(node);
        return nullptr;
    }

    const char* p_;
    const char* end_;
    const char* errorAt_ = nullptr;
    const char* reason_ = nullptr;
    int depth_ = 0;
};

/// Fills line and column (1-based, columns in UTF-8 characters) of offset; only done on failure,
/// so a good parse never pays for it.
void locate(const char* text, size_t offset, JsonError& error) {
    int line = 1;
    int column = 1;
    size_t i = 0;
    if (offset >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF)
        i = 3;
    for (; i < offset; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            if (line < INT_MAX) ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80 && column < INT_MAX) {
            ++column;
        }
    }
    error.line = line;
    error.column = column;
}

}  // namespace

Json* Json_create(const char* text, size_t length) {
    JsonError error;
    if (!text) {
        error.failed = true;
        error.reason = "no text";
        error.line = 1;
        error.column = 1;
        gLastError = error;
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "Json_create", "no text");
        return nullptr;
    }
    Parser parser(text, length);
    Json* root = parser.parseDocument();
    if (root) {
        error.offset = length;
        gLastError = error;
        return root;
    }
    error.failed = true;
    error.offset = static_cast<size_t>(parser.errorAt() - text);
    error.reason = parser.reason();
    locate(text, error.offset, error);
    gLastError = error;
    char message[160];
    std::snprintf(message, sizeof message, "%s at line %d, column %d (byte %zu)", error.reason, error.line,
                  error.column, error.offset);
    engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "Json_create", message);
    return nullptr;
}

Json* Json_create(const char* text) { return Json_create(text, text ? std::strlen(text) : 0); }

void Json_dispose(Json* json) {
    // Depth-first without recursion: a node with children is parked on a stack threaded through
    // its own `prev` (no longer needed) and freed once its children are, so each node is touched
    // once however deep the tree.
    Json* parked = nullptr;
    Json* node = json;
    while (node || parked) {
        if (!node) {
            node = parked;
            parked = node->prev;
        } else if (node->child) {
            Json* first = node->child;
            node->child = nullptr;
            node->prev = parked;
            parked = node;
            node = first;
            continue;
        }
        Json* next = node->next;
        _free(node);
        node = next;
    }
}

JsonError Json_getError() { return gLastError; }

int Json_getSize(const Json* json) { return json ? json->size : 0; }

const Json* Json_getItemAt(const Json* json, int index) {
    if (!json || index < 0 || index >= json->size) return nullptr;
    const Json* child = json->child;
    while (child && index-- > 0) child = child->next;
    return child;
}

const Json* Json_getItem(const Json* json, const char* key) {
    if (!json || !key) return nullptr;
    for (const Json* child = json->child; child; child = child->next)
        if (child->name && equalsIgnoringCase(child->name, key)) return child;
    return nullptr;
}

const char* Json_getString(const Json* json, const char* key, const char* defaultValue) {
    const Json* item = Json_getItem(json, key);
    return item && item->type == Json_String ? item->valueString : defaultValue;
}

float Json_getFloat(const Json* json, const char* key, float defaultValue) {
    const Json* item = Json_getItem(json, key);
    return item && item->type == Json_Number ? item->valueFloat : defaultValue;
}

int Json_getInt(const Json* json, const char* key, int defaultValue) {
    const Json* item = Json_getItem(json, key);
    return item && item->type == Json_Number ? item->valueInt : defaultValue;
}

bool Json_getBool(const Json* json, const char* key, bool defaultValue) {
    const Json* item = Json_getItem(json, key);
    if (!item) return defaultValue;
    return item->type == Json_True;
}

char* _Util_readFile(const char* path, size_t* length) {
    if (length) *length = 0;
    if (!path) return nullptr;
    std::optional<std::string> data = engine::FileUtils::shared().getFileData(path);
    if (!data) return nullptr;
    char* block = static_cast<char*>(_malloc(data->size() + 1));
    if (!block) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "_Util_readFile", "out of memory");
        return nullptr;
    }
    std::memcpy(block, data->data(), data->size());
    block[data->size()] = '\0';
    if (length) *length = data->size();
    return block;
}

void* _malloc(size_t size) { return gAllocate.load(std::memory_order_acquire)(size); }

void* _calloc(size_t num, size_t size) {
    if (size != 0 && num > SIZE_MAX / size) return nullptr;
    void* block = _malloc(num * size);
    if (block) std::memset(block, 0, num * size);
    return block;
}

void _free(void* ptr) {
    if (ptr) gRelease.load(std::memory_order_acquire)(ptr);
}

void _setMalloc(void* (*allocate)(size_t size)) { gAllocate.store(allocate ? allocate : &std::malloc, std::memory_order_release); }

void _setFree(void (*release)(void* ptr)) { gRelease.store(release ? release : &std::free, std::memory_order_release); }

}  // namespace yol

#pragma once
/// @file Utf8.h
/// The little UTF-8 arithmetic the labels and the text field need: stepping through code points,
/// counting characters and finding the last one. Strings are kept exactly as given everywhere
/// (labels round-trip their text byte for byte); these functions only read them.
///
/// Malformed input never stops a walk: a byte that does not start a well-formed sequence
/// (a stray continuation byte, a truncated or overlong sequence, a surrogate, a value past
/// U+10FFFF) counts as one character of its own and decodes to U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
public:
    /// The replacement character malformed bytes decode to.
    static constexpr char32_t kReplacement = 0xFFFD;

    /// Decodes the code point starting at byte pos and moves pos past it (by at least one byte).
    /// pos must be below text.size().
    static char32_t next(std::string_view text, size_t& pos);
    /// The number of characters (code points, malformed bytes one each).
    static size_t count(std::string_view text);
    /// The byte offset where the last character starts (0 for an empty string).
    static size_t lastCharStart(std::string_view text);
    /// The UTF-8 bytes of c (U+FFFD's for a surrogate or a value past U+10FFFF).
    static std::string encode(char32_t c);
};

}  // namespace engine

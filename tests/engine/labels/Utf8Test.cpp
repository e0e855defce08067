// UTF-8 stepping as the labels and the field use it, malformed bytes included.

#include "engine/labels/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Utf8;

// Utf8::next moves pos forward itself, so this loop ends only if each call consumes at least one
// byte, malformed input included.
std::vector<char32_t> decodeAll(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t pos = 0; pos < s.size();) out.push_back(Utf8::next(s, pos));
    return out;
}

TEST(LabelUtf8Test, DecodesCountsAndFindsTheLastCharacter) {
    constexpr char32_t R = Utf8::kReplacement;
    // lastStart is a byte offset: in "aé名😀" the last character starts after 1 + 2 + 3 = 6 bytes.
    // Each malformed byte counts as one replacement character. Literals such as "\x80" "a" are
    // split because the hex escape would otherwise swallow the letter as another digit.
    struct Case {
        std::string text;
        std::vector<char32_t> chars;
        size_t lastStart;
    } cases[] = {
        {"", {}, 0},
        {"ab", {U'a', U'b'}, 1},
        {"aé名😀", {U'a', 0xE9, 0x540D, 0x1F600}, 6},
        {"\x80" "a", {R, U'a'}, 1},                  // stray continuation byte
        {"a\xc3", {U'a', R}, 1},                     // truncated at the end
        {"\xe5\x90" "b", {R, R, U'b'}, 2},           // truncated before an ASCII byte
        {"\xc0\xaf", {R, R}, 1},                     // overlong "/"
        {"\xed\xa0\x80", {R, R, R}, 2},              // a surrogate
        {"\xf4\x90\x80\x80", {R, R, R, R}, 3},       // past U+10FFFF
        {std::string("a\0b", 3), {U'a', 0, U'b'}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text.size() << " bytes");
        EXPECT_EQ(decodeAll(c.text), c.chars);
        EXPECT_EQ(Utf8::count(c.text), c.chars.size());
        EXPECT_EQ(Utf8::lastCharStart(c.text), c.lastStart);
    }
    // One code point for each encoded length, from 1 to 4 bytes, must survive encoding and
    // decoding.
    for (char32_t c : {char32_t(0x41), char32_t(0xE9), char32_t(0x20AC), char32_t(0x1F600)})
        EXPECT_EQ(decodeAll(Utf8::encode(c)), std::vector<char32_t>{c});
    // Surrogates have no UTF-8 form, so the replacement character is encoded instead.
    EXPECT_EQ(Utf8::encode(0xD800), Utf8::encode(Utf8::kReplacement));
}

}  // namespace

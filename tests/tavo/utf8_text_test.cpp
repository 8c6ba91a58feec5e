// Where console output may be cut: never inside a UTF-8 sequence, and never
// holding back bytes that can begin no sequence.

#include <gtest/gtest.h>

#include <string_view>

#include "tavo/utf8_text.h"

namespace utf8_text_test {

struct Cut {
    std::string_view text;
    std::size_t whole;
};

// "存" is E5 AD 98, "é" C3 A9, "😀" F0 9F 98 80.
constexpr Cut kCuts[] = {
    {"", 0},
    {"abc", 3},
    {"a\xE5\xAD\x98", 4},
    {"a\xE5\xAD", 1},
    {"a\xE5", 1},
    {"a\xC3\xA9", 3},
    {"a\xC3", 1},
    {"a\xC2", 1},  // the lowest two-byte lead (U+0080 is C2 80), cut
    {"a\xDF", 1},  // the highest two-byte lead, cut
    {"a\xC1", 2},  // C0 and C1 begin only overlong forms: passed on
    {"a\xF0\x9F\x98\x80", 5},
    {"a\xF0\x9F\x98", 1},
    {"a\xF0", 1},
    {"a\xF4\x8F", 1},  // the highest four-byte lead (U+10FFFF is F4 8F BF BF), cut
    {"a\xF5", 2},      // F5 and above begin no sequence: passed on
    {"a\xE0\xA0", 1},  // the lowest three-byte lead (U+0800 is E0 A0 80), cut
    {"a\xEF\xBF", 1},  // the highest three-byte lead, cut
    {"\xE5\xAD\x98\xE5\xAD\x98\xE5", 6},
    {"a\x80\x80\x80", 4},  // stray continuation bytes are passed on
    {"a\xFF", 2},
};

TEST(WholeCharacters, CutsOnlyBetweenCharacters) {
    for (const Cut& cut : kCuts) {
        EXPECT_EQ(tavo::wholeCharactersLength(cut.text), cut.whole) << ::testing::PrintToString(std::string(cut.text));
    }
}

}  // namespace utf8_text_test

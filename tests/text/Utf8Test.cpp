#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8, EveryCharacterWrittenIsReadBackWhole) {
    // All of Unicode: each scalar value's bytes make one character of the
    // length its range gives, which reads back as that value, and a byte
    // fewer makes none.
    for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp == 0xD800) cp = 0xE000;  // surrogates are no characters
        std::string s;
        text::AppendUtf8(s, cp);
        const std::size_t want = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        ASSERT_EQ(s.size(), want) << std::hex << cp;
        ASSERT_EQ(text::Utf8CharLength(s), want) << std::hex << cp;
        ASSERT_EQ(text::Utf8CodePoint(s), cp) << std::hex << cp;
        if (want > 1) {
            ASSERT_EQ(text::Utf8CharLength(std::string_view(s).substr(0, want - 1)), 0u) << std::hex << cp;
        }
    }
    std::string s;
    text::AppendUtf8(s, 0x4E22);
    EXPECT_EQ(s, "丢");
    for (const std::uint32_t bad : {0xD800u, 0xDFFFu, 0x110000u}) {
        s.clear();
        text::AppendUtf8(s, bad);
        EXPECT_EQ(s, "\xef\xbf\xbd") << std::hex << bad;  // U+FFFD
    }
}

TEST(Utf8, IllFormedBytesStartNoCharacter) {
    const char* const bad[] = {
        "",          "\x80",         "\xbf",          // nothing; stray continuation bytes
        "\xc0\x80",  "\xc1\xbf",     "\xe0\x9f\xbf",  "\xf0\x8f\xbf\xbf",  // overlong
        "\xed\xa0\x80", "\xed\xbf\xbf",               // surrogates
        "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xff",  // above U+10FFFF
        "\xe7\xa6x",                                  // cut short
    };
    for (const char* s : bad) EXPECT_EQ(text::Utf8CharLength(s), 0u) << s;
}

TEST(Utf8, CutKeepsWholeCharacters) {
    EXPECT_EQ(text::Utf8Cut("ab禁", 4), 2u);
    EXPECT_EQ(text::Utf8Cut("ab禁", 5), 5u);
    EXPECT_EQ(text::Utf8Cut("ab禁x", 5), 5u);
    EXPECT_EQ(text::Utf8Cut("abc", 64), 3u);
    EXPECT_EQ(text::Utf8Cut("a\xff\xfe" "b", 2), 2u);  // a stray byte is one of its own
    EXPECT_EQ(text::Utf8Cut("\xe7\xa6x", 1), 1u);       // broken: not held back
}

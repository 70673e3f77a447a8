/*
 * Checks the UTF-8 and UTF-16 conversions against fixed literals on both sides, so matching
 * mistakes in the two directions cannot cancel out.
 */
#include "text/Utf16.h"

#include <gtest/gtest.h>

#include <string>

// Each row both ways: Widen gives the UTF-16, Narrow gives the UTF-8 back.
TEST(Utf16, WidenAndNarrowAreEachOthersInverse) {
    struct Row {
        const char* Why;
        std::string Utf8;
        std::wstring Utf16;
    };
    // The NUL row passes its length, 3, because a string built from the bare literal would stop at
    // the NUL and hold only "a".
    const Row rows[] = {
        {"empty", "", L""},
        {"ASCII", "0383", L"0383"},
        {"a caption: three bytes a character", "禁止丢", L"\x7981\x6B62\x4E22"},
        {"the last of the Basic Multilingual Plane", "\xEF\xBF\xBF", L"\xFFFF"},
        {"the first character past it: a surrogate pair", "\xF0\x90\x80\x80", L"\xD800\xDC00"},
        {"a NUL inside is text like any other", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(text::Widen(r.Utf8), r.Utf16) << r.Why;
        EXPECT_EQ(text::Narrow(r.Utf16), r.Utf8) << r.Why;
    }
}

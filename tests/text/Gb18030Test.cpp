#include "text/Gb18030.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// The width of the character at the start, then its code point.
bool Read(std::string_view Bytes, std::uint32_t& CodePoint) {
    const std::size_t width = text::Gb18030Width(Bytes);
    return width != 0 && width == Bytes.size() && text::Gb18030Decode(Bytes, CodePoint);
}

}  // namespace

TEST(Gb18030, KnownCodesReadAndWriteAsTheStandardHasThem) {
    struct Case {
        std::string_view Bytes;
        std::uint32_t CodePoint;
    };
    const Case cases[] = {
        {"A", 'A'},
        {"\xb6\xaa", 0x4E22},              // 丢: GB2312
        {"\x81\x40", 0x4E02},              // the first GBK code: a hanzi outside GB2312
        {"\xa1\xa1", 0x3000},              // the full-width space
        {"\xa3\xb1", 0xFF11},              // the full-width 1
        {"\xaa\xa1", 0xE000},              // the first user-defined code: private use
        {"\xfe\xfe", 0xE4C5},              // the last two-byte code
        {"\x81\x30\x81\x30", 0x80},        // the first four-byte code
        {"\x84\x31\xa4\x39", 0xFFFF},      // the last of the BMP
        {"\x84\x31\x95\x33", 0xFEFF},      // the byte-order mark
        {"\x90\x30\x81\x30", 0x10000},     // the first above the BMP
        {"\xe3\x32\x9a\x35", 0x10FFFF},    // the last of Unicode
    };
    for (const Case& c : cases) {
        std::uint32_t read = 0;
        EXPECT_TRUE(Read(c.Bytes, read)) << std::hex << c.CodePoint;
        EXPECT_EQ(read, c.CodePoint);
        std::string written;
        text::AppendGb18030(written, c.CodePoint);
        EXPECT_EQ(written, c.Bytes) << std::hex << c.CodePoint;
    }
    std::string captions;
    for (const std::uint32_t c : {0x7981u, 0x6B62u}) text::AppendGb18030(captions, c);
    EXPECT_EQ(captions, "\xbd\xfb\xd6\xb9");
}

TEST(Gb18030, BytesThatStartNoCharacter) {
    const std::string_view bad[] = {
        "\x80", "\xff",                      // never a lead byte
        "\x81\x7f", "\x81\x20", "\x81\xff",  // no trail byte
        "\x81\x30\x80\x30", "\x81\x30\x81\x3a",  // third or fourth byte out of range
        "\x84\x31\xa5\x30",                  // past the BMP's codes, before the planes above
        "\x8f\x39\xfe\x39",                  // the last number before them
        "\xe3\x32\x9a\x36",                  // one past U+10FFFF
        "\xfe\x39\xfe\x39",                  // the last four-byte code there is
    };
    for (const std::string_view b : bad) {
        std::uint32_t read = 0;
        EXPECT_FALSE(Read(b, read)) << b.size() << " bytes, read as " << std::hex << read;
    }
    EXPECT_EQ(text::Gb18030Width(""), 0u);
    EXPECT_EQ(text::Gb18030Width("\x81"), 2u);  // at least: the next byte tells 2 from 4
    EXPECT_EQ(text::Gb18030Width("\x81\x30"), 4u);
}

TEST(Gb18030, EveryCharacterWrittenIsReadBack) {
    for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp == 0xD800) cp = 0xE000;
        std::string s;
        text::AppendGb18030(s, cp);
        const std::size_t width = text::Gb18030Width(s);
        ASSERT_EQ(width, s.size()) << std::hex << cp;
        if (cp < 0x80 || cp >= 0x10000) {
            ASSERT_EQ(width, cp < 0x80 ? 1u : 4u) << std::hex << cp;
        }
        std::uint32_t read = 0;
        ASSERT_TRUE(text::Gb18030Decode(s, read)) << std::hex << cp;
        ASSERT_EQ(read, cp);
    }
    for (const std::uint32_t bad : {0xD800u, 0xDFFFu, 0x110000u}) {
        std::string s;
        text::AppendGb18030(s, bad);
        EXPECT_EQ(s, "\x84\x31\xa4\x37") << std::hex << bad;  // U+FFFD
    }
}

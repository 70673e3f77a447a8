/*
 * Feeds encoded byte strings to text::TextReader and checks the UTF-8 text, the detected form and
 * the failure state that come back. ReadAll drives a new reader through one input in chosen
 * pieces, and both tests go through it. The first test replays a table of inputs under many
 * cuttings, since the result must not depend on where a piece ends. The second encodes one text
 * with AppendEncoded, reads it back, and pins the bytes of an unmarked GBK sample.
 */
#include "text/Encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using text::Encoding;
using text::TextForm;

struct Read {
    std::string Text;
    TextForm Form;
    bool Failed = false;
    std::string Bad;
};

// Bytes fed in the pieces Cuts marks off (offsets, ascending).
Read ReadAll(std::string_view Bytes, Encoding Unmarked, const std::vector<std::size_t>& Cuts) {
    text::TextReader reader(Unmarked);
    Read r;
    std::size_t from = 0;
    for (const std::size_t cut : Cuts) {
        // Cuts {1, 3} on four bytes give the pieces [0,1), [1,3) and [3,4). The offsets must
        // ascend and stay within Bytes: the subtraction is unsigned, so a smaller cut would wrap
        // and take all the rest.
        r.Text.append(reader.Read(Bytes.substr(from, cut - from)));
        from = cut;
    }
    r.Text.append(reader.Read(Bytes.substr(from)));
    // Input that stops inside a character, such as "a\xb6" in GB18030, can be judged only once the
    // end is known, so the form, failure and bad bytes are taken after Finish.
    r.Text.append(reader.Finish());
    r.Form = reader.Form();
    r.Failed = reader.Failed();
    r.Bad = reader.BadBytes();
    return r;
}

struct Case {  // NOLINT(clang-analyzer-optin.performance.Padding): a table of a few rows, in the order a row reads
    const char* What;
    // Rows containing zero bytes pass an explicit length, because a view made from a plain literal
    // would stop at the first zero.
    std::string_view Bytes;
    // The encoding assumed when no mark is found; a UTF-8 or UTF-16 mark overrides it.
    Encoding Unmarked;
    std::string_view Text;  // what is read, up to a failure
    TextForm Form;
    bool Failed;
    std::string_view Bad;  // the first bytes where it failed
};

// In the surrogate pair row, 3d d8 00 de are the units D83D and DE00: 0x10000 + 0x3D * 0x400 +
// 0x200 = 0x1F600, which is f0 9f 98 80 in UTF-8.
const Case Cases[] = {
    {"UTF-8 without a mark", "id,名称\r\n", Encoding::Utf8, "id,名称\r\n", {Encoding::Utf8, false}, false, ""},
    {"UTF-8 with the mark Notepad writes", "\xef\xbb\xbfid,名称\n", Encoding::Utf8, "id,名称\n", {Encoding::Utf8, true}, false, ""},
    {"the UTF-8 mark wins over GBK asked for", "\xef\xbb\xbf丢", Encoding::Gb18030, "丢", {Encoding::Utf8, true}, false, ""},
    {"UTF-16LE with its mark, as PowerShell 5.1 writes it", std::string_view("\xff\xfe" "3\0\r\0\n\0\x22\x4e", 10),
     Encoding::Utf8, "3\r\n丢", {Encoding::Utf16Le, true}, false, ""},
    {"UTF-16BE with its mark", std::string_view("\xfe\xff\0" "3\x4e\x22", 6), Encoding::Utf8, "3丢",
     {Encoding::Utf16Be, true}, false, ""},
    {"UTF-16 surrogate pair", std::string_view("\xff\xfe\x3d\xd8\x00\xde", 6), Encoding::Utf8, "\xf0\x9f\x98\x80",
     {Encoding::Utf16Le, true}, false, ""},
    {"UTF-16 lone low surrogate", std::string_view("\xff\xfe" "a\0\x00\xde", 6), Encoding::Utf8, "a",
     {Encoding::Utf16Le, true}, true, std::string_view("\x00\xde", 2)},
    {"UTF-16 high surrogate without its pair", std::string_view("\xff\xfe\x3d\xd8" "a\0", 6), Encoding::Utf8, "",
     {Encoding::Utf16Le, true}, true, std::string_view("\x3d\xd8" "a\0", 4)},
    {"UTF-16 cut off in a unit", std::string_view("\xff\xfe" "a\0b", 5), Encoding::Utf8, "a",
     {Encoding::Utf16Le, true}, true, "b"},
    {"GBK, as Excel on a Chinese Windows saves CSV", "1,\"\xbd\xfb\xd6\xb9\xb6\xaa\"\r\n", Encoding::Gb18030,
     "1,\"禁止丢\"\r\n", {Encoding::Gb18030, false}, false, ""},
    {"GB18030 with its own mark", "\x84\x31\x95\x33\xb6\xaa", Encoding::Gb18030, "丢", {Encoding::Gb18030, true}, false, ""},
    {"GB18030's mark is no mark in UTF-8", "\x84\x31\x95\x33", Encoding::Utf8, "", {Encoding::Utf8, false}, true, "\x84\x31\x95\x33"},
    {"GB18030 four-byte and beyond the BMP", "\x81\x30\x81\x30\x90\x30\x81\x30", Encoding::Gb18030, "\xc2\x80\xf0\x90\x80\x80",
     {Encoding::Gb18030, false}, false, ""},
    {"GBK read as UTF-8 fails at its first byte", "ab\xbd\xfb", Encoding::Utf8, "ab", {Encoding::Utf8, false}, true, "\xbd\xfb"},
    {"GB18030: a byte no character starts with", "a\x80" "b", Encoding::Gb18030, "a", {Encoding::Gb18030, false}, true, "\x80" "b"},
    {"GB18030 cut off after the lead byte", "a\xb6", Encoding::Gb18030, "a", {Encoding::Gb18030, false}, true, "\xb6"},
    {"UTF-8: an overlong form", "a\xc0\x80", Encoding::Utf8, "a", {Encoding::Utf8, false}, true, "\xc0\x80"},
    {"UTF-8: a surrogate", "\xed\xa0\x80", Encoding::Utf8, "\xed", {Encoding::Utf8, false}, true, "\xa0\x80"},
    {"UTF-8 cut off at the end", "a\xe4\xb8", Encoding::Utf8, "a\xe4\xb8", {Encoding::Utf8, false}, true, ""},
    {"empty", "", Encoding::Utf8, "", {Encoding::Utf8, false}, false, ""},
    {"the start of a mark and no more", "\xef\xbb", Encoding::Utf8, "\xef\xbb", {Encoding::Utf8, false}, true, ""},
    {"a mark and nothing after it", "\xff\xfe", Encoding::Utf8, "", {Encoding::Utf16Le, true}, false, ""},
    {"long ASCII passes whole", "0123456789abcdef0123456789abcdef\xe4\xb8\xa2 and more", Encoding::Utf8,
     "0123456789abcdef0123456789abcdef丢 and more", {Encoding::Utf8, false}, false, ""},
};

}  // namespace

TEST(TextReader, ReadsWhatToolsWriteWhereverThePiecesEnd) {
    for (const Case& c : Cases) {
        // Whole, cut once at every byte, and a byte at a time.
        std::vector<std::vector<std::size_t>> cuttings{{}};
        std::vector<std::size_t> every;
        // Four bytes give the cuttings {}, {1}, {2}, {3} and {1, 2, 3}. Empty input skips this
        // loop and is simply read whole twice.
        for (std::size_t i = 1; i < c.Bytes.size(); ++i) {
            cuttings.push_back({i});
            every.push_back(i);
        }
        cuttings.push_back(every);
        for (const auto& cuts : cuttings) {
            const Read r = ReadAll(c.Bytes, c.Unmarked, cuts);
            // Where a failure cuts a piece short, what came before it in
            // earlier pieces has been read already.
            EXPECT_EQ(r.Text, c.Text) << c.What << ", " << cuts.size() << " cuts";
            EXPECT_EQ(r.Form, c.Form) << c.What;
            EXPECT_EQ(r.Failed, c.Failed) << c.What;
            // How many bad bytes are at hand can depend on the cutting: \xbd may be rejected
            // before \xfb has arrived. Only the uncut run is compared.
            if (cuts.empty()) {
                EXPECT_EQ(r.Bad, c.Bad) << c.What;
            }
        }
    }
}

TEST(TextReader, WrittenBackInEachEncodingReadsTheSame) {
    // Includes a character beyond the BMP, which needs a surrogate pair in UTF-16, and U+FFFF, the
    // last one that fits a single unit.
    const std::string text = "id,名称\r\n1,\"禁止丢|禁止交易\"\n\xf0\x9f\x98\x80 U+FFFF: \xef\xbf\xbf";
    for (const Encoding e : {Encoding::Utf8, Encoding::Utf16Le, Encoding::Utf16Be, Encoding::Gb18030}) {
        std::string bytes(text::MarkOf(e));
        text::AppendEncoded(bytes, text, e);
        // GB18030 is the fallback for UTF-16 too, so only the mark can lead to the right form. It
        // can't be UTF-8 throughout, as GB18030's mark isn't recognised under that fallback.
        const Read r = ReadAll(bytes, Encoding::Utf8 == e ? Encoding::Utf8 : Encoding::Gb18030, {});
        EXPECT_EQ(r.Text, text) << static_cast<int>(e);
        EXPECT_EQ(r.Form, (TextForm{e, true}));
        EXPECT_FALSE(r.Failed);
    }
    std::string gbk;
    text::AppendEncoded(gbk, "禁止丢,3", Encoding::Gb18030);
    // Fixed bytes catch an error that writer and reader share, which a round trip would hide. They
    // also show that AppendEncoded adds no mark itself.
    EXPECT_EQ(gbk, "\xbd\xfb\xd6\xb9\xb6\xaa,3");
}

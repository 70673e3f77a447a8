// decode - is fed whatever blocks the reads return; its answer must not depend
// on where they end. The whole program is run in cases.toml; this covers the
// block edges a command line cannot reach.
#include "cli/BatchDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Result final : cli::BatchSink {
    std::string Out;
    std::vector<std::string> Errors;  // a message a line, without its newline
    std::vector<std::string> Events;  // "answers" and "message", in the order they came
    std::size_t LargestBlock = 0;
    bool HadErrors = false;
    void Answers(std::string_view Lines) override {
        Out += Lines;
        Events.push_back("answers");
        LargestBlock = std::max(LargestBlock, Lines.size());
    }
    void Messages(std::string_view Lines) override {
        for (std::size_t nl; (nl = Lines.find('\n')) != std::string_view::npos; Lines.remove_prefix(nl + 1)) {
            Errors.emplace_back(Lines.substr(0, nl));
            Events.push_back("message");
        }
        EXPECT_TRUE(Lines.empty()) << "a message without its newline";
    }
};

using Setup = cli::BatchDecoder::Setup;
using Quick = Setup::Quick;
// Both ways the usual lines are read quickly: with the widest instructions
// this processor has, and with those of any processor.
constexpr Quick QuickPaths[] = {Quick::Best, Quick::Baseline};

// Input fed in the pieces that Cuts marks off (offsets, ascending).
Result Decode(std::string_view Input, const std::vector<std::size_t>& Cuts, bool Json = false,
              Quick Path = Quick::Best, cli::LineAnswer Answer = cli::LineAnswer::Keyed, bool KeepOrder = false) {
    Result r;
    Setup how;
    how.Answer = Answer;
    how.Json = Json;
    how.Path = Path;
    how.KeepOrder = KeepOrder;
    cli::BatchDecoder decoder(how, r);
    std::size_t from = 0;
    for (std::size_t cut : Cuts) {
        decoder.Feed(Input.substr(from, cut - from));
        from = cut;
    }
    decoder.Feed(Input.substr(from));
    decoder.Finish();
    r.HadErrors = decoder.HadErrors();
    return r;
}

}  // namespace

TEST(BatchDecoder, SameAnswerWhereverTheBlocksEnd) {
    // CRLF, a blank CRLF line, a lone CR, a bad line, leading zeros, and a
    // last line ending in CR.
    const std::string input = "3\r\n\r\n29\r0\n0290\nabc\n\n383\r";
    const Result whole = Decode(input, {});
    EXPECT_EQ(whole.Out, "3\t禁止丢,禁止交易\n290\t禁止交易,禁止爆出,禁止摆摊\n"
                         "383\t禁止丢,禁止交易,禁止存,禁止修,禁止出售,禁止爆出,丢弃消失,禁止摆摊\n");
    ASSERT_EQ(whole.Errors.size(), 2u);
    EXPECT_EQ(whole.Errors[0], "line 3: \"29\\r0\" is not a binding value: not a plain decimal number: it contains white space");
    EXPECT_EQ(whole.Errors[1].substr(0, 14), "line 5: \"abc\" ");
    EXPECT_TRUE(whole.HadErrors);

    for (std::size_t a = 0; a <= input.size(); ++a)
        for (std::size_t b = a; b <= input.size(); ++b) {
            const Result split = Decode(input, {a, b});
            EXPECT_EQ(split.Out, whole.Out) << "cut at " << a << " and " << b;
            EXPECT_EQ(split.Errors, whole.Errors) << "cut at " << a << " and " << b;
        }
    std::vector<std::size_t> everyByte;
    for (std::size_t i = 1; i < input.size(); ++i) everyByte.push_back(i);
    EXPECT_EQ(Decode(input, everyByte).Out, whole.Out);
}

TEST(BatchDecoder, TheUsualLinesAnswerAsEveryOtherLine) {
    // Every valid value, with LF and with CRLF, with and without a leading
    // zero, between bad lines that look almost like them; far more than one
    // block of answers. Fed a byte at a time, no line is ever whole in one
    // chunk, so each goes the general way: what whole chunks give must match.
    std::string input;
    for (int round = 0; round < 40; ++round)
        for (int v = 0; v <= 999; ++v) {
            input += std::to_string(v);
            input += round % 2 ? "\r\n" : "\n";
            if (v % 97 == 0) input += "0" + std::to_string(v) + "\n";
            if (v % 89 == 0) input += std::to_string(v) + "x\n\n-" + std::to_string(v) + "\n";
        }
    std::vector<std::size_t> everyByte;
    for (std::size_t i = 1; i < input.size(); ++i) everyByte.push_back(i);
    // Each kind of answer, and the bad lines noted on the quick path or, where
    // the order is kept, each taken the general way.
    for (const cli::LineAnswer answer : {cli::LineAnswer::Keyed, cli::LineAnswer::Rows, cli::LineAnswer::None})
        for (const bool json : {false, true}) {
            if (json && answer == cli::LineAnswer::None) continue;
            const Result slow = Decode(input, everyByte, json, Quick::Best, answer);
            for (const Quick path : QuickPaths)
                for (const bool keepOrder : {false, true}) {
                    const Result fast = Decode(input, {}, json, path, answer, keepOrder);
                    const auto what = ::testing::Message() << "answer " << static_cast<int>(answer) << ", json " << json
                                                           << ", path " << static_cast<int>(path) << ", order kept " << keepOrder;
                    if (answer != cli::LineAnswer::None) {
                        ASSERT_GT(fast.Out.size(), cli::BatchDecoder::AnswerBlock) << what;
                    }
                    EXPECT_TRUE(fast.Out == slow.Out) << what;
                    EXPECT_EQ(fast.Errors, slow.Errors) << what;
                    // A round refuses 744 values (128..255, 384..999), 8 of the values
                    // with a leading zero (0194, 0388 to 0970) and 24 bad lines.
                    EXPECT_EQ(fast.Errors.size(), 40u * (744 + 8 + 24)) << what;
                    EXPECT_LE(fast.LargestBlock, cli::BatchDecoder::AnswerBlock + 512) << what;  // memory stays bounded
                }
        }
}

TEST(BatchDecoder, RowForRowEveryLineGivesOneLine) {
    // Blank and bad lines keep their places: each gives an empty line (null
    // in JSON), and no line after them moves.
    const std::string input = "3\n\n200\r\nabc\n290\n\r\n0\n07";
    for (const bool json : {false, true}) {
        const Result r = Decode(input, {}, json, Quick::Best, cli::LineAnswer::Rows);
        const std::string want = json ? "{\"value\":3,\"flags\":[{\"position\":1,\"caption\":\"禁止丢\",\"weight\":1},"
                                        "{\"position\":2,\"caption\":\"禁止交易\",\"weight\":2}]}\nnull\nnull\nnull\n"
                                        "{\"value\":290,\"flags\":[{\"position\":2,\"caption\":\"禁止交易\",\"weight\":2},"
                                        "{\"position\":6,\"caption\":\"禁止爆出\",\"weight\":32},"
                                        "{\"position\":8,\"caption\":\"禁止摆摊\",\"weight\":256}]}\nnull\n"
                                        "{\"value\":0,\"flags\":[]}\n"
                                        "{\"value\":7,\"flags\":[{\"position\":1,\"caption\":\"禁止丢\",\"weight\":1},"
                                        "{\"position\":2,\"caption\":\"禁止交易\",\"weight\":2},"
                                        "{\"position\":3,\"caption\":\"禁止存\",\"weight\":4}]}\n"
                                      : "禁止丢|禁止交易\n\n\n\n禁止交易|禁止爆出|禁止摆摊\n\n\n禁止丢|禁止交易|禁止存\n";
        EXPECT_EQ(r.Out, want) << "json " << json;
        EXPECT_EQ(r.Errors.size(), 2u);
    }
}

TEST(BatchDecoder, LinesThatAlmostAreValuesAnswerAsEveryOtherLine) {
    // Each line among valid ones, so that the quick path is reading when it
    // comes; whatever it makes of it must be what the general path makes.
    const std::string lines[] = {
        std::string("7\0", 2),        // a NUL after a digit: not "7"
        std::string("\0", 1),         // a NUL alone
        std::string("29\0", 3),       // and after two digits
        "7\r\r",                     // two CRs
        "\r7",                        // a CR before the digit
        "\r",                         // a blank CRLF line: skipped
        "07", "0\r", "00",            // a leading zero; 0 with CRLF; two zeros
        "128", "255\r", "384", "999", // no binding value
        "1000", "383\r\r",           // a fourth digit; more than "383\r"
        "383\r5",                     // starts as "383\r" does
        "2900000", "29000000",        // 7 and 8 bytes: the LF out of the first 8
        std::string(8, '\0'), std::string(8, '\xff'),  // 8 bytes of all 0 or all 1 bits
        std::string(31, '1'),         // the longest the quick path measures
        "3 ", "+3", "-3", "3a",
    };
    const std::string around = "1\n290\n3\r\n45\n383\n0\n12\n";
    for (const std::string& line : lines) {
        // Made once a case, where one sum reads best: its temporaries cost nothing here.
        // NOLINTNEXTLINE(performance-inefficient-string-concatenation)
        const std::string input = around + around + line + "\n" + around + around;
        std::vector<std::size_t> everyByte;
        for (std::size_t i = 1; i < input.size(); ++i) everyByte.push_back(i);
        const Result slow = Decode(input, everyByte);
        for (const Quick path : QuickPaths) {
            const Result fast = Decode(input, {}, false, path);
            EXPECT_EQ(fast.Out, slow.Out) << cli::QuoteInput(line) << ", path " << static_cast<int>(path);
            EXPECT_EQ(fast.Errors, slow.Errors) << cli::QuoteInput(line);
        }
    }
}

TEST(BatchDecoder, ValuesInAnyOrderAnswerWhereverTheBlockEnds) {
    // Valid values in a scrambled order, with LF and CRLF, cut once at each
    // byte: the quick path starts and stops at every place in its groups of
    // lines and near every end of a block.
    std::string input;
    std::uint32_t seed = 1;
    for (int i = 0; i < 120; ++i) {
        seed = seed * 1103515245u + 12345u;
        int v = static_cast<int>((seed >> 16) % 256);
        if (v >= 128) v += 128;
        input += std::to_string(v);
        input += (seed >> 8) % 4 == 0 ? "\r\n" : "\n";
    }
    std::vector<std::size_t> everyByte;
    for (std::size_t i = 1; i < input.size(); ++i) everyByte.push_back(i);
    const Result slow = Decode(input, everyByte);
    EXPECT_TRUE(slow.Errors.empty());
    for (const Quick path : QuickPaths)
        for (std::size_t cut = 0; cut <= input.size(); ++cut) {
            const Result split = Decode(input, {cut}, false, path);
            EXPECT_TRUE(split.Out == slow.Out) << "cut at " << cut << ", path " << static_cast<int>(path);
            EXPECT_TRUE(split.Errors.empty()) << "cut at " << cut;
        }
}

TEST(BatchDecoder, WhereTheOrderShowsAnswersBeforeABadLineGoOutBeforeItsMessage) {
    const Result kept = Decode("3\n290\nx\n0\n", {}, false, Quick::Best, cli::LineAnswer::Keyed, true);
    EXPECT_EQ(kept.Events, (std::vector<std::string>{"answers", "message", "answers"}));
    // Elsewhere the messages are held, and go out in blocks.
    const Result held = Decode("3\n290\nx\n0\n", {});
    EXPECT_EQ(held.Events, (std::vector<std::string>{"answers", "message"}));
}

TEST(BatchDecoder, LineLongerThanAnyBlockIsReadNotHeld) {
    // 100000 leading zeros, fed in 4 KiB blocks: still 290, and the message
    // for a long bad line quotes only its start.
    std::string input(100000, '0');
    input += "290\n";
    input += std::string(70000, '7') + "x\n";
    std::vector<std::size_t> cuts;
    for (std::size_t i = 4096; i < input.size(); i += 4096) cuts.push_back(i);
    const Result r = Decode(input, cuts);
    EXPECT_EQ(r.Out, "290\t禁止交易,禁止爆出,禁止摆摊\n");  // held: one line's start, not the line
    ASSERT_EQ(r.Errors.size(), 1u);
    EXPECT_EQ(r.Errors[0], "line 2: \"" + std::string(cli::QuoteMax, '7') +
                               "\xe2\x80\xa6\" (70001 bytes) is not a binding value: not a plain decimal "
                               "number: only the digits 0 to 9 may appear");
}

TEST(QuoteInput, ShowsWhatWasTyped) {
    struct Case {
        std::string Shown;
        std::uint64_t Total;
        std::string Quoted;
    };
    const Case cases[] = {
        {"禁止丢", 9, "\"禁止丢\""},
        {"a\"b\\c", 5, "\"a\\\"b\\\\c\""},
        {"\t\r\n\x01\x7f", 5, "\"\\t\\r\\n\\x01\\x7f\""},
        {"\xff\xe7\xa6", 3, "\"\\xff\\xe7\\xa6\""},  // stray byte; a character cut off by the user
        {"\xed\xa0\x80", 3, "\"\\xed\\xa0\\x80\""},  // a UTF-16 surrogate is no UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(cli::QuoteInput(c.Shown, c.Total), c.Quoted);
}

TEST(QuoteInput, LongInputShowsItsStartCutAtACharacter) {
    const std::string a61(61, 'a'), a63(63, 'a'), a64(64, 'a');
    const std::string ellipsis = "\xe2\x80\xa6";
    struct Case {
        std::string Input;
        std::string Quoted;
    };
    const Case cases[] = {
        {a64, "\"" + a64 + "\""},                                   // 64 bytes: whole
        {a64 + "b", "\"" + a64 + ellipsis + "\" (65 bytes)"},        // 65: cut
        {a61 + "禁x", "\"" + a61 + "禁" + ellipsis + "\" (65 bytes)"},  // 禁 ends at byte 64: kept
        {a63 + "禁x", "\"" + a63 + ellipsis + "\" (67 bytes)"},        // 禁 would be cut: left out
        // The user's own broken character is shown as the bytes it is.
        {a63 + "\xe7\xa6x", "\"" + a63 + "\\xe7" + ellipsis + "\" (66 bytes)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cli::QuoteInput(c.Input), c.Quoted);
        // What decode - keeps of a line is enough for the same quote.
        EXPECT_EQ(cli::QuoteInput(std::string_view(c.Input).substr(0, cli::QuoteKeep), c.Input.size()), c.Quoted);
    }
}

#include "calc/BindParse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using calc::BindArgError;
using calc::BindParseError;

TEST(ParseBindValue, Cases) {
    struct Case {
        const char* Text;
        BindParseError Error;
        std::int32_t Value;
    };
    // The refusals of plain digits follow the number: 128 to 255 is NoRestriction, 384 to
    // 2147483647 is AboveMax, and more than that is TooLarge. A minus sign is judged only when the
    // text has ended: "-1" is Negative and "-000" SignedZero, but "-1 " is WhiteSpace.
    const Case cases[] = {
        {"0", BindParseError::None, 0},
        {"290", BindParseError::None, 290},
        {"127", BindParseError::None, 127},  // last value below the gap
        {"128", BindParseError::NoRestriction, 0},
        {"255", BindParseError::NoRestriction, 0},
        {"256", BindParseError::None, 256},  // first value above the gap
        {"383", BindParseError::None, 383},
        {"384", BindParseError::AboveMax, 0},
        {"2147483647", BindParseError::AboveMax, 0},
        {"2147483648", BindParseError::TooLarge, 0},
        {"4294967296", BindParseError::TooLarge, 0},                  // 2^32: must not wrap to 0
        {"4294967586", BindParseError::TooLarge, 0},                  // 2^32 + 290: must not wrap to 290
        {"99999999999999999999999999", BindParseError::TooLarge, 0},  // beyond 64 bits too
        // Leading zeros are decimal, never octal, however many there are.
        {"0383", BindParseError::None, 383},
        {"010", BindParseError::None, 10},
        {"000", BindParseError::None, 0},
        {"000000000000000000000000290", BindParseError::None, 290},
        {"", BindParseError::Empty, 0},
        {"+3", BindParseError::LeadingPlus, 0},
        {"+", BindParseError::LeadingPlus, 0},
        {" 3", BindParseError::WhiteSpace, 0},
        {"3 ", BindParseError::WhiteSpace, 0},
        {"2 90", BindParseError::WhiteSpace, 0},
        {"3\r", BindParseError::WhiteSpace, 0},
        {"3a", BindParseError::NotDigit, 0},
        {"0x10", BindParseError::NotDigit, 0},
        {"1e2", BindParseError::NotDigit, 0},
        {"3.0", BindParseError::NotDigit, 0},
        {"1,000", BindParseError::NotDigit, 0},
        {"-", BindParseError::NotDigit, 0},
        {"3-", BindParseError::NotDigit, 0},
        {"--3", BindParseError::NotDigit, 0},
        {"1+2", BindParseError::NotDigit, 0},
        {"\xef\xbc\x91", BindParseError::NotDigit, 0},  // full-width 1
        {"-0", BindParseError::SignedZero, 0},
        {"-000", BindParseError::SignedZero, 0},
        {"-1", BindParseError::Negative, 0},
        {"-99999999999", BindParseError::Negative, 0},
        // The first fault found, reading from the left, is the one reported.
        {"a 1", BindParseError::NotDigit, 0},
        {"1 a", BindParseError::WhiteSpace, 0},
        {"-1 ", BindParseError::WhiteSpace, 0},
    };
    for (const Case& c : cases) {
        // The quotes make an empty text or a stray space visible in a failure report.
        SCOPED_TRACE(std::string("\"") + c.Text + "\"");
        const calc::BindParse result = calc::ParseBindValue(c.Text);
        EXPECT_EQ(result.Error, c.Error);
        // In the refused cases the 0 only fills the column; Value is not compared.
        if (c.Error == BindParseError::None) {
            EXPECT_EQ(result.Value, c.Value);
        }
    }
    // A NUL inside the text is a character like any other, not its end.
    EXPECT_EQ(calc::ParseBindValue(std::string_view("3\0", 2)).Error, BindParseError::NotDigit);
}

TEST(ParseBindValue, AcceptsExactlyTheValuesTheTableCanMake) {
    // Running to 1000 crosses both refused stretches, 128 to 255 and 384 upwards.
    for (std::int32_t v = 0; v <= 1000; ++v) {
        const calc::BindParse result = calc::ParseBindValue(calc::BindValueText(v));
        // Valid means no bit outside the mask: 290 = 256 + 32 + 2 passes, while 384 = 256 + 128
        // fails on its 128.
        const bool valid = (v & ~calc::BindValueMask) == 0;
        EXPECT_EQ(result.Ok(), valid) << v;
        if (valid) {
            EXPECT_EQ(result.Value, v);
        }
    }
}

TEST(BindValueReader, AnySplitReadsAsTheWhole) {
    const std::string texts[] = {"0000290", "2147483648", "-0", "-12", "+1", "12 3", "383", ""};
    for (const std::string& text : texts) {
        const calc::BindParse whole = calc::ParseBindValue(text);
        // Both ends are included, so either piece may be empty; the empty text still gets one
        // round, with two empty pieces.
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            calc::BindValueReader reader;
            reader.Feed(std::string_view(text).substr(0, cut));
            // What the first piece left behind must carry over: "-0" cut at 1 arrives as "-" and
            // "0" and still has to end as SignedZero.
            reader.Feed(std::string_view(text).substr(cut));
            const calc::BindParse split = reader.Finish();
            EXPECT_EQ(split.Error, whole.Error) << text << " cut at " << cut;
            // Compared for refused texts too, so Value after an error must not depend on the cut.
            EXPECT_EQ(split.Value, whole.Value) << text << " cut at " << cut;
            // Bytes after the fault still count: "12 3" is refused at its third byte, yet the
            // length is 4.
            EXPECT_EQ(reader.Length(), text.size());
        }
    }
}

TEST(DecodeBindValue, RowsInTableOrder) {
    struct Case {
        std::int32_t Value;
        std::vector<int> Positions;
    };
    // 290 is 2 + 32 + 256, the weights of rows 2, 6 and 8.
    const Case cases[] = {
        {0, {}}, {290, {2, 6, 8}}, {127, {1, 2, 3, 4, 5, 6, 7}}, {256, {8}}, {383, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        std::vector<int> positions;
        for (const calc::BindFlag* row : calc::DecodeBindValue(c.Value)) positions.push_back(row->Position);
        EXPECT_EQ(positions, c.Positions) << c.Value;
    }
    // Decoding and adding the weights again gives every valid value back.
    for (std::int32_t v = 0; v <= calc::BindValueMask; ++v) {
        // A number with bit 7 set comes from no set of boxes, so there is nothing to give back.
        if ((v & ~calc::BindValueMask) != 0) continue;
        calc::BindStates states{};
        // Positions count from 1 and states from 0: row 8 sets states[7].
        for (const calc::BindFlag* row : calc::DecodeBindValue(v)) states[row->Position - 1] = true;
        EXPECT_EQ(calc::CalcBindValue(states), v);
    }
}

TEST(MatchBindArg, Cases) {
    struct Case {
        const char* Arg;
        BindArgError Error;
        int Position;  // of the row named, or for LookAlike the row it looks like
        std::uint32_t Unlike = 0, Like = 0;
    };
    const Case cases[] = {
        {"1", BindArgError::None, 1},
        {"8", BindArgError::None, 8},
        {"08", BindArgError::None, 8},
        {"禁止丢", BindArgError::None, 1},
        {"禁止摆摊", BindArgError::None, 8},
        {"丢弃消失", BindArgError::None, 7},
        {"0", BindArgError::NoSuchPosition, 0},
        {"9", BindArgError::NoSuchPosition, 0},
        {"18", BindArgError::NoSuchPosition, 0},                     // not 1 then 8
        {"99999999999999999999", BindArgError::NoSuchPosition, 0},  // no wrap onto 1..8
        {"", BindArgError::NoSuchCaption, 0},
        {"+1", BindArgError::NoSuchCaption, 0},
        {" 1", BindArgError::NoSuchCaption, 0},
        {"禁止", BindArgError::NoSuchCaption, 0},       // a prefix of several captions
        {"禁止丢 ", BindArgError::NoSuchCaption, 0},    // trailing space
        {"禁止丢禁止交易", BindArgError::NoSuchCaption, 0},
        {"CheckBox1", BindArgError::NoSuchCaption, 0},  // the box's name is not its caption
        // Captions after NFKC, not before, told by the first character that differs.
        {"禁止交\uF9E0", BindArgError::LookAlike, 2, 0xF9E0, 0x6613},      // a compatibility ideograph
        {"禁\u2F4C丢", BindArgError::LookAlike, 1, 0x2F4C, 0x6B62},        // a Kangxi radical
        {"\U0001F232\u2F4C摆摊", BindArgError::LookAlike, 8, 0x1F232, 0x7981},  // two: the first is named
        {"禁\u2F4C", BindArgError::NoSuchCaption, 0},                      // 禁止 after NFKC: still no caption
        {"禁止\u2F4C易", BindArgError::NoSuchCaption, 0},  // 止's look-alike where 禁止交易 has 交: like no caption
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.Arg + "\"");
        const calc::BindArgMatch match = calc::MatchBindArg(c.Arg);
        EXPECT_EQ(match.Error, c.Error);
        if (c.Error == BindArgError::None) {
            ASSERT_NE(match.Row, nullptr);
            EXPECT_EQ(match.Row->Position, c.Position);
        }
        if (c.Error == BindArgError::LookAlike) {
            ASSERT_NE(match.LooksLike, nullptr);
            EXPECT_EQ(match.LooksLike->Position, c.Position);
            EXPECT_EQ(match.Unlike, c.Unlike);
            EXPECT_EQ(match.Like, c.Like);
        }
    }
}

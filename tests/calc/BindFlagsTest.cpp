/*
 * Holds the table of eight boxes to literal names, captions and weights, then checks the sum
 * CalcBindValue makes of the checked boxes and the text BindValueText gives for it. The sums are
 * tried first on chosen sets, whose results are written out by hand, and then on all 256. StatesOf
 * turns a plain counter into a set of boxes for that, so its bit order has to follow the order of
 * the table's rows.
 */
#include "calc/BindFlags.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

using calc::BindFlags;
using calc::BindStates;

namespace {

// Box i is checked where bit i is set, counting from the lowest: 129 checks rows 1 and 8. Bits
// beyond the last state are ignored.
BindStates StatesOf(unsigned combination) {
    BindStates states{};
    for (std::size_t i = 0; i < states.size(); ++i) states[i] = (combination >> i) & 1u;
    return states;
}

}  // namespace

TEST(BindFlags, TableRowsAreExact) {
    struct Row {
        const char* CheckBox;
        const char* Caption;
        int Weight;
    };
    const Row expected[] = {
        {"CheckBox1", "禁止丢", 1},     {"CheckBox2", "禁止交易", 2}, {"CheckBox3", "禁止存", 4},
        {"CheckBox4", "禁止修", 8},     {"CheckBox5", "禁止出售", 16}, {"CheckBox6", "禁止爆出", 32},
        {"CheckBox7", "丢弃消失", 64}, {"CheckBox8", "禁止摆摊", 256},  // 256, not 128
    };
    // Fatal on purpose: the loop indexes expected by the table's size and would run past its end
    // if the table grew.
    ASSERT_EQ(BindFlags.size(), std::size(expected));
    for (std::size_t i = 0; i < BindFlags.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(BindFlags[i].Position, static_cast<int>(i + 1));
        EXPECT_EQ(BindFlags[i].CheckBox, expected[i].CheckBox);
        EXPECT_EQ(BindFlags[i].Caption, expected[i].Caption);
        EXPECT_EQ(BindFlags[i].Weight, expected[i].Weight);
    }
}

TEST(CalcBindValue, Cases) {
    struct Case {
        const char* Why;
        BindStates States;
        std::int32_t Value;
        const char* Text;
    };
    // The gap is 128 to 255: rows 1 to 7 add up to at most 127, and row 8 alone already weighs
    // 256.
    const Case cases[] = {
        {"nothing checked", {}, 0, "0"},
        {"everything checked", {1, 1, 1, 1, 1, 1, 1, 1}, 383, "383"},
        {"rows 1 to 7: the largest value below the gap", {1, 1, 1, 1, 1, 1, 1, 0}, 127, "127"},
        {"row 8 alone: the smallest value above the gap", {0, 0, 0, 0, 0, 0, 0, 1}, 256, "256"},
        {"rows 1 and 2", {1, 1, 0, 0, 0, 0, 0, 0}, 3, "3"},
        {"rows 6 and 7", {0, 0, 0, 0, 0, 1, 1, 0}, 96, "96"},
        {"row 2 alone, after row 1 is cleared", {0, 1, 0, 0, 0, 0, 0, 0}, 2, "2"},
        {"rows 4 and 8: a zero inside the digits", {0, 0, 0, 1, 0, 0, 0, 1}, 264, "264"},
        {"rows 2 and 4: two digits", {0, 1, 0, 1, 0, 0, 0, 0}, 10, "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        EXPECT_EQ(calc::CalcBindValue(c.States), c.Value);
        EXPECT_EQ(calc::BindValueText(calc::CalcBindValue(c.States)), c.Text);
    }
}

// Every one of the 256 sets of boxes: one value each, never in the gap, and
// a text that reads back as the same number.
TEST(CalcBindValue, AllCombinations) {
    std::set<std::int32_t> seen;
    for (unsigned combination = 0; combination < 256; ++combination) {
        SCOPED_TRACE(combination);
        // Combination 129, rows 1 and 8, must come to 1 + 256 = 257: the shift further down moves
        // the eighth box from bit 7 to bit 8.
        const std::int32_t value = calc::CalcBindValue(StatesOf(combination));
        // insert reports false for a value already in the set, so a clash shows at the second
        // combination that makes it.
        EXPECT_TRUE(seen.insert(value).second) << "value " << value << " comes twice";
        EXPECT_TRUE((value >= 0 && value <= 127) || (value >= 256 && value <= 383)) << value;
        EXPECT_EQ(value & 128, 0);
        EXPECT_EQ(value & ~calc::BindValueMask, 0);
        // The low seven boxes are bits 0-6 and box 8 is bit 8.
        EXPECT_EQ(value, static_cast<std::int32_t>((combination & 127u) | ((combination & 128u) << 1)));

        const std::string text = calc::BindValueText(value);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << text;
        EXPECT_TRUE(text == "0" || text[0] != '0') << text;
        EXPECT_EQ(std::stol(text), value);
    }
    EXPECT_EQ(seen.size(), 256u);
}

TEST(BindValueText, OutsideTheBindingRange) {
    // Never a binding value, but the text must still be the number itself.
    EXPECT_EQ(calc::BindValueText(INT_MAX), "2147483647");
    EXPECT_EQ(calc::BindValueText(-1), "-1");
    // INT_MIN has no positive counterpart in an int, so a conversion that negated first would
    // overflow here.
    EXPECT_EQ(calc::BindValueText(INT_MIN), "-2147483648");
}

// The eight restrictions an item can carry, and the binding value that encodes them.
// Knows nothing of windows: callers hand in the eight states and get a number back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace calc {

struct BindFlag {
    int Position;                // 1 to 8; also the order in which states are read
    std::string_view CheckBox;   // name of the check box that shows this row
    std::string_view Caption;    // UTF-8, exactly as the window shows it
    std::int32_t Weight;         // a distinct power of two
};

inline constexpr std::size_t BindFlagCount = 8;

// Row 8 weighs 256, not 128: bit 7 belongs to no restriction, so the
// value lies in 0..127 or 256..383 and never has bit 7 set.
inline constexpr std::array<BindFlag, BindFlagCount> BindFlags{{
    {1, "CheckBox1", "禁止丢", 1},
    {2, "CheckBox2", "禁止交易", 2},
    {3, "CheckBox3", "禁止存", 4},
    {4, "CheckBox4", "禁止修", 8},
    {5, "CheckBox5", "禁止出售", 16},
    {6, "CheckBox6", "禁止爆出", 32},
    {7, "CheckBox7", "丢弃消失", 64},
    {8, "CheckBox8", "禁止摆摊", 256},
}};

// Every weight added together: the largest value there is (383).
inline constexpr std::int32_t BindValueMask = [] {
    std::int32_t mask = 0;
    for (const BindFlag& flag : BindFlags) mask |= flag.Weight;
    return mask;
}();

using BindStates = std::array<bool, BindFlagCount>;

// The sum of the weights of the checked rows; States[i] belongs to BindFlags[i].
std::int32_t CalcBindValue(const BindStates& States);

// Base 10, ASCII digits, no leading zeros, no separators: 0 is "0", 383 is "383".
// Binding values are never negative, so they never carry a sign.
std::string BindValueText(std::int32_t Value);

}  // namespace calc

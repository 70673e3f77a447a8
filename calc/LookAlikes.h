// The characters that are no caption's but become one of a caption's in
// Unicode's compatibility normalization (NFKC), and look like it: an
// argument that equals a caption only once they are replaced is still no
// caption (captions match byte for byte), but it is told apart from one
// that names nothing, so that the user learns which character differs.
// Each maps to one character: the arguments that equal a caption after
// NFKC are exactly the caption with some of its characters written as these.
// tests/calc/look_alikes.py derives the list from Python's unicodedata and
// the captions, and fails while this one differs from it.
#pragma once

#include <array>
#include <cstdint>

namespace calc {

struct LookAlike {
    std::uint32_t Char;     // the look-alike
    std::uint32_t Caption;  // the caption's character it becomes
};

inline constexpr std::array<LookAlike, 4> LookAlikes{{
    {0x2F4C, 0x6B62},   // KANGXI RADICAL STOP: 止
    {0xF9E0, 0x6613},   // CJK COMPATIBILITY IDEOGRAPH-F9E0: 易
    {0x1F218, 0x4EA4},  // SQUARED CJK UNIFIED IDEOGRAPH-4EA4: 交
    {0x1F232, 0x7981},  // SQUARED CJK UNIFIED IDEOGRAPH-7981: 禁
}};

}  // namespace calc

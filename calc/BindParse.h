// Reading binding values and table rows back from text: the inverse of
// CalcBindValue and BindValueText, for programs that take values as input.
// Pure functions over the BindFlags table; no I/O.
#pragma once

#include "calc/BindFlags.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace calc {

// Why a text is not a binding value. The order is the order of the checks:
// the first that fails is the one reported.
enum class BindParseError {
    None,
    Empty,           // ""
    LeadingPlus,     // "+3"
    WhiteSpace,      // " 3", "1 2", "3\t"
    NotDigit,        // "3a", "0x10", "-", "１" (full-width)
    SignedZero,      // "-0": zero has no sign
    Negative,        // "-3"
    TooLarge,        // "2147483648" and up: beyond what the reader adds up; said as AboveMax
    AboveMax,        // "384" .. "2147483647"
    NoRestriction,   // "128" .. "255": bit 7 belongs to no row
};

// A short English phrase that completes "... is not a binding value: ",
// for example "a negative number"; NUL-terminated, so that it can be looked
// up as a message to translate.
const char* BindParseReason(BindParseError Error);

struct BindParse {
    BindParseError Error = BindParseError::None;
    std::int32_t Value = 0;  // meaningful only when Error is None
    bool Ok() const { return Error == BindParseError::None; }
};

// Reads one value a piece at a time, so that a caller streaming lines never
// has to hold a whole line: "0000…0290" split anywhere reads as 290.
//
// Accepted: ASCII digits only, with leading zeros allowed and read as decimal
// ("0383" is 383, never octal), giving a value 0..127 or 256..383.
class BindValueReader {
public:
    void Feed(std::string_view Piece);
    BindParse Finish() const;
    std::uint64_t Length() const { return length_; }

private:
    // One past the largest signed 32-bit value; the magnitude saturates
    // here, so "99999999999999999999" is TooLarge and never wraps.
    static constexpr std::uint64_t Saturated = 2147483648u;

    std::uint64_t length_ = 0;
    std::uint64_t magnitude_ = 0;
    bool minus_ = false;
    bool digits_ = false;
    BindParseError firstBad_ = BindParseError::None;
};

// The whole of Text as one binding value.
BindParse ParseBindValue(std::string_view Text);

// The rows a valid value carries, in table order: 290 gives rows 2, 6 and 8.
struct BindRows {
    std::array<const BindFlag*, BindFlagCount> Rows{};
    std::size_t Count = 0;
    const BindFlag* const* begin() const { return Rows.data(); }
    const BindFlag* const* end() const { return Rows.data() + Count; }
};
BindRows DecodeBindValue(std::int32_t Value);

// An argument that names one row: its position written in decimal ("2";
// leading zeros as for values, so "02" too) or its caption byte for byte
// ("禁止交易").
enum class BindArgError {
    None,
    NoSuchPosition,  // all digits, but not 1..8: "0", "9", "99999999999"
    LookAlike,       // a caption after NFKC, not before: "禁止交\uF9E0" (LookAlikes.h)
    NoSuchCaption,   // anything else that is no caption of the table
};
struct BindArgMatch {
    BindArgError Error = BindArgError::None;
    const BindFlag* Row = nullptr;        // set when Error is None
    const BindFlag* LooksLike = nullptr;  // LookAlike: the row whose caption it looks like,
    std::uint32_t Unlike = 0;             // its first character that is not the caption's (U+F9E0),
    std::uint32_t Like = 0;               // and the caption's character in that place (U+6613, 易)
};
BindArgMatch MatchBindArg(std::string_view Arg);

}  // namespace calc

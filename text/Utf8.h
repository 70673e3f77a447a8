// UTF-8, the encoding every text of this project is kept in: the captions,
// the designs, what the command-line tool reads and writes. Reading checks
// for well-formed text only; Utf16.h converts to and from the UTF-16 of
// Windows' W functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// Length of the well-formed UTF-8 character at the start of Text: 1 for an
// ASCII byte, 2 to 4 for others, and 0 where none starts (an empty Text, a
// stray continuation byte, an overlong form such as C0 80, a UTF-16
// surrogate such as ED A0 80, a code point above U+10FFFF, a character cut
// off by the end of Text).
std::size_t Utf8CharLength(std::string_view Text);

// The code point of Char, one well-formed character (Utf8CharLength gives
// its length): E4 B8 A2 is U+4E22 (丢).
std::uint32_t Utf8CodePoint(std::string_view Char);

// How many of Text's first bytes to keep so that at most Max are kept and no
// well-formed character is cut in two: "ab禁" (2 + 3 bytes) with Max 4 keeps
// 2. A byte that starts no well-formed character stands for itself, so it
// is never what makes the cut move.
std::size_t Utf8Cut(std::string_view Text, std::size_t Max);

// CodePoint where it is a character; U+FFFD, the replacement character,
// where it is none (a surrogate, or above U+10FFFF).
constexpr std::uint32_t Character(std::uint32_t CodePoint) {
    return CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF) ? 0xFFFD : CodePoint;
}

// CodePoint written as UTF-8 at the end of Out: U+4E22 (丢) is E4 B8 A2.
// Something that is no character (a surrogate, or above U+10FFFF) is
// written as U+FFFD, the replacement character, rather than as bytes no
// UTF-8 reader would accept.
void AppendUtf8(std::string& Out, std::uint32_t CodePoint);

}  // namespace text

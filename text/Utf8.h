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

// What a byte that is no ASCII says as the first of a well-formed UTF-8
// character: how many bytes follow it (0 where it starts none: a
// continuation byte, C0, C1 or F5 to FF), and the range the next one must
// lie in, which rules out overlong forms (E0 80), surrogates (ED A0) and
// code points past U+10FFFF (F4 90); every byte after it is 80 to BF.
struct Utf8Lead {
    unsigned Follow = 0;
    unsigned char Low = 0x80, High = 0xBF;
};
constexpr Utf8Lead Utf8LeadOf(unsigned char C) {
    if (C >= 0xC2 && C <= 0xDF) return {1};
    const auto byte = [](unsigned B) { return static_cast<unsigned char>(B); };
    if (C >= 0xE0 && C <= 0xEF) return {2, byte(C == 0xE0 ? 0xA0 : 0x80), byte(C == 0xED ? 0x9F : 0xBF)};
    if (C >= 0xF0 && C <= 0xF4) return {3, byte(C == 0xF0 ? 0x90 : 0x80), byte(C == 0xF4 ? 0x8F : 0xBF)};
    return {};
}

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

// GB18030, the Chinese national encoding: what a Chinese Windows program
// writes when it writes "ANSI" text (code page 936, GBK, is its two-byte
// part), and one that holds every Unicode character, so text in it can be
// read and written back without loss. ASCII is one byte; GBK's characters
// two (lead 0x81-0xFE, trail 0x40-0x7E or 0x80-0xFE); every other character
// four (0x81-0xFE, 0x30-0x39, 0x81-0xFE, 0x30-0x39). Unlike UTF-8, a trail
// byte may be ASCII (a letter, a digit), but never a control character, a
// space or punctuation such as , " or a tab.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// How many bytes the character that starts Start takes: 1, 2 or 4, judged
// by its first two bytes (by the first alone when it is all there is and
// says so: ASCII, or a byte no character starts with); 0 where no
// character starts, and 0 for an empty Start. Whether a four-byte code
// stands for a character at all is Gb18030Decode's to say.
std::size_t Gb18030Width(std::string_view Start);

// The code point of Char, one character of the width Gb18030Width gives;
// false where it is none (a four-byte code past U+10FFFF, or its third or
// fourth byte out of range). 0xB6 0xAA is U+4E22 (丢).
bool Gb18030Decode(std::string_view Char, std::uint32_t& CodePoint);

// CodePoint in GB18030 at the end of Out. Something that is no character (a
// surrogate, or above U+10FFFF) is written as U+FFFD.
void AppendGb18030(std::string& Out, std::uint32_t CodePoint);

}  // namespace text

// Numbers as decimal text: base 10, ASCII digits, no sign, no grouping and
// no leading zeros (0 is "0", 383 is "383"), whatever the locale, as every
// message, caption and line of output of this project writes them. A loop
// of divisions by 10 rather than std::to_chars, whose table of the 100 digit
// pairs and the code around it would weigh more in the web page.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

namespace text {

// N's digits at the end of Out. For a 32-bit N the loop divides in 32 bits,
// so that a 32-bit program that writes no wider number links no 64-bit
// division. Each type of N is a copy of its own: the window and the layer
// pass unsigned alone (a std::size_t is another type, even where it is as wide).
template <class Unsigned>
void AppendDecimal(std::string& Out, Unsigned N) {
    static_assert(std::is_unsigned_v<Unsigned>, "a count or a magnitude: the caller writes any sign");
    char digits[20];  // 2^64 - 1 has 20 digits
    std::size_t first = sizeof digits;
    do digits[--first] = static_cast<char>('0' + N % 10);
    while (N /= 10);
    // A pointer and a count: append(first, last) would be the iterator
    // range's template, which weighs more in the page.
    Out.append(digits + first, sizeof digits - first);
}

// The same digits as a string of their own, for a part of a message.
template <class Unsigned>
std::string Decimal(Unsigned N) {
    std::string out;
    AppendDecimal(out, N);
    return out;
}

}  // namespace text

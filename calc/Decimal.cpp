// AppendDecimal, in an object of its own: its 64-bit division brings
// libgcc's into a 32-bit program that links it, and the window, which writes
// only binding values, does not (bindcalc.exe is 512 B smaller without it).
#include <charconv>

#include "calc/BindFlags.h"

namespace calc {

void AppendDecimal(std::string& Out, std::uint64_t N) {
    // to_chars: no locale, so no grouping and ASCII digits wherever it runs.
    char digits[20];  // 2^64 - 1 has 20 digits
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, N);
    Out.append(digits, end.ptr);
}

}  // namespace calc

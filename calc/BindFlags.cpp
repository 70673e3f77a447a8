#include "calc/BindFlags.h"

namespace calc {

static_assert(BindValueMask == 383, "the weights must add up to 383");

std::int32_t CalcBindValue(const BindStates& States) {
    std::int32_t value = 0;
    for (std::size_t i = 0; i < BindFlags.size(); ++i)
        if (States[i]) value += BindFlags[i].Weight;
    return value;
}

std::string BindValueText(std::int32_t Value) {
    // Written by hand so the window pulls in no locale machinery. A binding
    // value is never negative; should another int come here it keeps its sign
    // rather than print as a different number.
    std::uint32_t magnitude = Value < 0 ? 0u - static_cast<std::uint32_t>(Value)
                                        : static_cast<std::uint32_t>(Value);
    char digits[10];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::string text;
    text.reserve(n + 1);
    if (Value < 0) text.push_back('-');
    while (n != 0) text.push_back(digits[--n]);
    return text;
}

}  // namespace calc

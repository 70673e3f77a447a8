#include "calc/BindFlags.h"

namespace calc {

static_assert(BindValueMask == 383, "the weights must add up to 383");

std::int32_t CalcBindValue(const BindStates& States) {
    std::int32_t value = 0;
    for (std::size_t i = 0; i < BindFlags.size(); ++i)
        if (States[i]) value += BindFlags[i].Weight;
    return value;
}

void AppendDecimal(std::string& Out, std::uint64_t N) {
    // Written by hand so the window pulls in no locale machinery.
    char digits[20];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + N % 10);
        N /= 10;
    } while (N != 0);
    while (n != 0) Out.push_back(digits[--n]);
}

std::string BindValueText(std::int32_t Value) {
    // A binding value is never negative; should another int come here it
    // keeps its sign rather than print as a different number.
    std::string text;
    if (Value < 0) text.push_back('-');
    AppendDecimal(text, Value < 0 ? 0u - static_cast<std::uint32_t>(Value) : static_cast<std::uint32_t>(Value));
    return text;
}

}  // namespace calc

#include "calc/BindFlags.h"

#include <charconv>

namespace calc {

static_assert(BindValueMask == 383, "the weights must add up to 383");

std::int32_t CalcBindValue(const BindStates& States) {
    std::int32_t value = 0;
    for (std::size_t i = 0; i < BindFlags.size(); ++i)
        if (States[i]) value += BindFlags[i].Weight;
    return value;
}

std::string BindValueText(std::int32_t Value) {
    // A binding value is never negative; should another int come here it
    // keeps its sign rather than print as a different number.
    char digits[11];  // "-2147483648"
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, Value);
    return std::string(digits, end.ptr);
}

}  // namespace calc

#include "calc/BindFlags.h"

#include "text/Decimal.h"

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
    std::string out = Value < 0 ? "-" : "";
    // The magnitude in 32 bits, unsigned: -2147483648 has no int of its own.
    const std::uint32_t magnitude = static_cast<std::uint32_t>(Value);
    text::AppendDecimal(out, Value < 0 ? 0 - magnitude : magnitude);
    return out;
}

}  // namespace calc

// AppendDecimal, in an object of its own: its 64-bit division brings
// libgcc's into a 32-bit program that links it, and the window, which writes
// only binding values, must not carry it.
#include "calc/BindFlags.h"
#include "text/Decimal.h"

namespace calc {

void AppendDecimal(std::string& Out, std::uint64_t N) {
    text::AppendDecimal(Out, N);
}

}  // namespace calc

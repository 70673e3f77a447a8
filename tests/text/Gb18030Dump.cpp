// Writes every Unicode character but the surrogates, in order, in GB18030 as
// text/Gb18030.cpp writes it, for gb18030_check.py to compare with Python's
// codec: the table is packed from that codec, and this reads it back.
#include "text/Gb18030.h"

#include <cstdio>
#include <string>

int main() {
    std::string out;
    for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp == 0xD800) cp = 0xE000;
        text::AppendGb18030(out, cp);
    }
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() ? 0 : 1;
}

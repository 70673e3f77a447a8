#include "forms/Native.h"

#include <cstdio>

// Written in pieces, without a string built for it and without printf,
// whose formatting code a static Windows program would otherwise carry.
void forms::native::WriteError(std::string_view Title, const forms::TError& Error) {
    std::fwrite(Title.data(), 1, Title.size(), stderr);
    std::fputs(": ", stderr);
    std::fputs(Error.Message.c_str(), stderr);
    std::fputc('\n', stderr);
}

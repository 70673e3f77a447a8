/*
 * Converts text between UTF-8 and UTF-16 through the Windows API, with two mirror-image functions
 * that keep no state and give an empty string on failure.
 */
#include "text/Utf16.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace text {

// Each asks the system for the length first, then converts into a string of
// that length.
std::wstring Widen(std::string_view Utf8) {
    if (Utf8.empty()) return {};
    // The explicit length means no terminator is needed or counted: the three bytes of 丢 give n =
    // 1.
    const int n = MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), static_cast<int>(Utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), static_cast<int>(Utf8.size()), out.data(), n);
    return out;
}

std::string Narrow(std::wstring_view Utf16) {
    if (Utf16.empty()) return {};
    // CP_UTF8 requires both last arguments to be null.
    const int n = WideCharToMultiByte(CP_UTF8, 0, Utf16.data(), static_cast<int>(Utf16.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, Utf16.data(), static_cast<int>(Utf16.size()), out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace text

// UTF-8 to and from UTF-16, the encoding of Windows' W functions (wchar_t is
// 16 bits there): the one place the window, the command-line tool and their
// tests convert. Windows only; elsewhere no text leaves UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace text {

// "丢" (E4 B8 A2) is L"\x4E22", and a character above U+FFFF takes a
// surrogate pair. Bytes that are no well-formed UTF-8 are converted as the
// system converts them (from Vista on, each to U+FFFD); empty text, or text
// the system cannot convert, gives an empty result.
std::wstring Widen(std::string_view Utf8);
// The other way, alike: an unpaired surrogate is the system's to convert.
std::string Narrow(std::wstring_view Utf16);

}  // namespace text

// Windows: arguments come as UTF-16 (wmain, linked with -municode), and text
// goes out as UTF-16 to a console, whatever its code page, and as UTF-8 bytes
// to a pipe or a file, where another program will read it.
#include "cli/Io.h"

#include <windows.h>

#include "text/Utf16.h"

namespace cli {

namespace {

// GetConsoleMode succeeds only on a console handle; a pipe, a file or NUL
// makes it fail.
bool IsConsole(HANDLE Handle) {
    DWORD mode;
    return Handle != nullptr && Handle != INVALID_HANDLE_VALUE && GetConsoleMode(Handle, &mode) != 0;
}

// Text read from the console and not yet handed on, and whether Ctrl+Z
// ended the input. At namespace scope rather than static in ReadIn, so that
// no guard for their first use is needed.
std::string ConsolePending;
bool ConsoleEnded = false;

bool WriteTo(DWORD Which, std::string_view Text) {
    const HANDLE handle = GetStdHandle(Which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    if (IsConsole(handle)) {
        // Every call carries whole lines, hence whole characters.
        const std::wstring wide = text::Widen(Text);
        if (wide.empty()) return Text.empty();
        // Older consoles refuse very long writes, so go a piece at a time.
        std::size_t at = 0;
        while (at < wide.size()) {
            DWORD piece = static_cast<DWORD>(wide.size() - at < 8192 ? wide.size() - at : 8192);
            // Do not split a surrogate pair between two writes.
            if (piece == 8192 && IS_HIGH_SURROGATE(wide[at + piece - 1])) --piece;
            DWORD written = 0;
            if (!WriteConsoleW(handle, wide.data() + at, piece, &written, nullptr) || written == 0) return false;
            at += written;
        }
        return true;
    }
    while (!Text.empty()) {
        DWORD written = 0;
        const DWORD piece = static_cast<DWORD>(Text.size() < 0x100000 ? Text.size() : 0x100000);
        if (!WriteFile(handle, Text.data(), piece, &written, nullptr) || written == 0) return false;
        Text.remove_prefix(written);
    }
    return true;
}

}  // namespace

bool WriteOut(std::string_view Text) { return WriteTo(STD_OUTPUT_HANDLE, Text); }
void WriteErr(std::string_view Text) { (void)WriteTo(STD_ERROR_HANDLE, Text); }
bool OutIsTerminal() { return IsConsole(GetStdHandle(STD_OUTPUT_HANDLE)); }

std::ptrdiff_t ReadIn(char* Buffer, std::size_t Size) {
    const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return 0;  // no input at all
    if (IsConsole(handle)) {
        // Typed text as UTF-16, so that a caption typed by mistake is quoted
        // right in the message. Ctrl+Z at the start of a line ends the input.
        // Each UTF-16 unit becomes at most 3 UTF-8 bytes.
        while (ConsolePending.empty() && !ConsoleEnded) {
            wchar_t wide[1024];
            DWORD read = 0;
            if (!ReadConsoleW(handle, wide, 1024, &read, nullptr)) return -1;
            if (read == 0) { ConsoleEnded = true; break; }
            DWORD keep = read;
            for (DWORD i = 0; i < read; ++i)
                if (wide[i] == 0x1A && (i == 0 || wide[i - 1] == L'\n')) { keep = i; ConsoleEnded = true; break; }
            ConsolePending = text::Narrow({wide, keep});
        }
        const std::size_t n = ConsolePending.size() < Size ? ConsolePending.size() : Size;
        ConsolePending.copy(Buffer, n);
        ConsolePending.erase(0, n);
        return static_cast<std::ptrdiff_t>(n);
    }
    DWORD read = 0;
    const DWORD want = static_cast<DWORD>(Size < 0x100000 ? Size : 0x100000);
    if (!ReadFile(handle, Buffer, want, &read, nullptr)) {
        // The writer closing its end of a pipe is the end of input, not a fault.
        return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
    }
    return static_cast<std::ptrdiff_t>(read);
}

}  // namespace cli

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(text::Narrow({argv[i], static_cast<std::size_t>(lstrlenW(argv[i]))}));
    return cli::Run(args);
}

// Windows: arguments come as UTF-16 (wmain, linked with -municode), and text
// goes out as UTF-16 to a console, whatever its code page, and as UTF-8 bytes
// with CRLF line ends to a pipe or a file, where another program (Notepad,
// say) will read it.
#include "cli/Io.h"
#include "cli/Messages.h"

#include <windows.h>

#include "text/Decimal.h"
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
// GetLastError of the last failed read or write, for IoErrorReason; and
// whether the tool speaks Chinese, which the system's reason then may too.
DWORD LastError = 0;
bool Chinese = false;
// Text on its way to a pipe or a file, its LFs made CRLF.
std::string CrLf;

bool Failed() {
    LastError = GetLastError();
    return false;
}

bool WriteBytes(HANDLE Handle, std::string_view Text) {
    while (!Text.empty()) {
        DWORD written = 0;
        const DWORD piece = static_cast<DWORD>(Text.size() < 0x100000 ? Text.size() : 0x100000);
        if (!WriteFile(Handle, Text.data(), piece, &written, nullptr)) return Failed();
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return Failed();
        }
        Text.remove_prefix(written);
    }
    return true;
}

bool WriteTo(DWORD Which, std::string_view Text) {
    const HANDLE handle = GetStdHandle(Which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);  // started without this handle
        return Failed();
    }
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
            if (!WriteConsoleW(handle, wide.data() + at, piece, &written, nullptr)) return Failed();
            if (written == 0) {
                SetLastError(ERROR_WRITE_FAULT);
                return Failed();
            }
            at += written;
        }
        return true;
    }
    // The tool writes LF alone (a CR it is given shows as \r in a quote), so
    // each LF becomes CRLF, in pieces of at most 1 MiB.
    while (!Text.empty()) {
        CrLf.clear();
        std::size_t used = 0;
        while (used < Text.size() && CrLf.size() < 0x100000) {
            const std::size_t nl = Text.find('\n', used);
            const std::size_t end = nl == std::string_view::npos ? Text.size() : nl;
            CrLf.append(Text.data() + used, end - used);
            if (nl == std::string_view::npos) {
                used = end;
                break;
            }
            CrLf += "\r\n";
            used = nl + 1;
        }
        if (!WriteBytes(handle, CrLf)) return false;
        Text.remove_prefix(used);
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
            if (!ReadConsoleW(handle, wide, 1024, &read, nullptr)) {
                Failed();
                return -1;
            }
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
        if (GetLastError() == ERROR_BROKEN_PIPE) return 0;
        Failed();
        return -1;
    }
    return static_cast<std::ptrdiff_t>(read);
}

std::string IoErrorReason() {
    // In the tool's language: a Chinese reason under English messages could
    // be the question marks the English is there to avoid. Where the system
    // has no text in that language, its number at least.
    wchar_t* text = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    const WORD language = Chinese ? MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED) : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    DWORD n = FormatMessageW(flags, nullptr, LastError, language, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (n == 0 && Chinese) n = FormatMessageW(flags, nullptr, LastError, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // The system ends its texts with ".\r\n"; a message goes on after it.
    while (n > 0 && (text[n - 1] == L'\n' || text[n - 1] == L'\r' || text[n - 1] == L' ' || text[n - 1] == L'.' ||
                     text[n - 1] == 0x3002))  // 。
        --n;
    std::string reason = text::Narrow({text, static_cast<std::size_t>(n)});
    if (text != nullptr) LocalFree(text);
    return reason.empty() ? Format(Tr("system error %s"), {text::Decimal(LastError)}) : reason;
}

namespace {
// Code pages whose characters include the Simplified Chinese ones: GBK,
// GB2312, GB18030, Mac's Simplified Chinese, and UTF-8. Not 950 (Big5): it
// is Traditional Chinese, and lacks 丢 and 摆 of the captions, so Simplified
// messages would come out in part as question marks.
bool ShowsChinese(UINT CodePage) {
    return CodePage == 936 || CodePage == 20936 || CodePage == 54936 || CodePage == 10008 || CodePage == CP_UTF8;
}

// Chinese when the user's display language is Chinese, unless a console the
// tool writes to (standard output or error) cannot show it. A pipe or a file
// gets UTF-8, which holds every character.
void ChooseLanguage() {
    if (PRIMARYLANGID(GetUserDefaultUILanguage()) != LANG_CHINESE) return;
    if ((IsConsole(GetStdHandle(STD_OUTPUT_HANDLE)) || IsConsole(GetStdHandle(STD_ERROR_HANDLE))) &&
        !ShowsChinese(GetConsoleOutputCP()))
        return;
    const HRSRC found = FindResourceExW(nullptr, MAKEINTRESOURCEW(10) /* RT_RCDATA */, L"CATALOG", MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
    const HGLOBAL loaded = found != nullptr ? LoadResource(nullptr, found) : nullptr;
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) return;
    UseCatalog(data, SizeofResource(nullptr, found));
    Chinese = true;
}
}  // namespace

}  // namespace cli

int wmain(int argc, wchar_t** argv) {
    cli::ChooseLanguage();
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(text::Narrow({argv[i], static_cast<std::size_t>(lstrlenW(argv[i]))}));
    return cli::Run(args);
}

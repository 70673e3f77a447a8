// Windows: arguments come as UTF-16 (wmain, linked with -municode); a
// console is written and read as UTF-16 text, whatever its code page, and
// files and pipes as bytes, in the encoding the caller chose.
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

HANDLE HandleOf(Stream Which) { return GetStdHandle(Which == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE); }

// Text read from the console and not yet handed on, and whether Ctrl+Z
// ended the input; and for each stream the start of a character that the
// last write to its console ended inside of. At namespace scope rather than
// static in a function, so that no guard for their first use is needed.
std::string ConsolePending;
bool ConsoleEnded = false;
std::string ConsoleHeld[2];
// GetLastError of the last failed call, for IoErrorReason; and whether the
// tool speaks Chinese, which the system's reason then may too.
DWORD LastError = 0;
bool Chinese = false;

bool Failed() {
    LastError = GetLastError();
    return false;
}

bool WriteBytes(HANDLE Handle, std::string_view Bytes) {
    while (!Bytes.empty()) {
        DWORD written = 0;
        const DWORD piece = static_cast<DWORD>(Bytes.size() < 0x100000 ? Bytes.size() : 0x100000);
        if (!WriteFile(Handle, Bytes.data(), piece, &written, nullptr)) return Failed();
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return Failed();
        }
        Bytes.remove_prefix(written);
    }
    return true;
}

bool WriteToConsole(HANDLE Handle, std::string& Held, std::string_view Text) {
    // Whole characters only: what a character begun at the end still lacks
    // comes with the next write.
    std::string joined;
    if (!Held.empty()) {
        joined = Held + std::string(Text);
        Held.clear();
        Text = joined;
    }
    std::size_t whole = Text.size();
    for (std::size_t back = 1; back <= 3 && back <= Text.size(); ++back) {
        const auto c = static_cast<unsigned char>(Text[Text.size() - back]);
        if (c < 0x80) break;   // ASCII: no character begun
        if (c < 0xC0) continue;  // a continuation byte: its lead is further back
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        if (back < length) whole = Text.size() - back;
        break;
    }
    Held.assign(Text.substr(whole));
    const std::wstring wide = text::Widen(Text.substr(0, whole));
    // Older consoles refuse very long writes, so go a piece at a time.
    std::size_t at = 0;
    while (at < wide.size()) {
        DWORD piece = static_cast<DWORD>(wide.size() - at < 8192 ? wide.size() - at : 8192);
        // Do not split a surrogate pair between two writes.
        if (piece == 8192 && IS_HIGH_SURROGATE(wide[at + piece - 1])) --piece;
        DWORD written = 0;
        if (!WriteConsoleW(Handle, wide.data() + at, piece, &written, nullptr)) return Failed();
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return Failed();
        }
        at += written;
    }
    return true;
}

}  // namespace

bool Write(Stream Which, std::string_view Bytes) {
    const HANDLE handle = HandleOf(Which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);  // started without this handle
        return Failed();
    }
    if (IsConsole(handle)) return WriteToConsole(handle, ConsoleHeld[Which == Stream::Out ? 0 : 1], Bytes);
    return WriteBytes(handle, Bytes);
}

bool IsTerminal(Stream Which) { return IsConsole(HandleOf(Which)); }

bool SameDestination() {
    const HANDLE out = HandleOf(Stream::Out), err = HandleOf(Stream::Err);
    if (IsConsole(out) && IsConsole(err)) return true;
    const DWORD type = GetFileType(out);
    if (type != GetFileType(err)) return false;
    // Two pipes cannot be told apart here; cmd's 2>&1 gives both the same,
    // so their order is kept.
    if (type == FILE_TYPE_PIPE) return true;
    BY_HANDLE_FILE_INFORMATION a, b;
    return type == FILE_TYPE_DISK && GetFileInformationByHandle(out, &a) && GetFileInformationByHandle(err, &b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

text::Encoding PlainEncoding(Stream) {
    // The code page cmd's type and more show a file in, and PowerShell reads
    // a program's output in; a program started without a console has the
    // system's OEM code page for it.
    UINT codePage = GetConsoleOutputCP();
    if (codePage == 0) codePage = GetOEMCP();
    return codePage == 936 || codePage == 54936 || codePage == 20936 ? text::Encoding::Gb18030 : text::Encoding::Utf8;
}

bool PlainCrLf(Stream Which) { return !IsConsole(HandleOf(Which)); }

bool Exists(const std::string& Name) { return GetFileAttributesW(text::Widen(Name).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool SameFile(const std::string& A, const std::string& B) {
    BY_HANDLE_FILE_INFORMATION info[2];
    const std::string* names[2] = {&A, &B};
    for (int i = 0; i < 2; ++i) {
        const HANDLE h = CreateFileW(text::Widen(*names[i]).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE) return false;
        const BOOL got = GetFileInformationByHandle(h, &info[i]);
        CloseHandle(h);
        if (!got) return false;
    }
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber && info[0].nFileIndexHigh == info[1].nFileIndexHigh &&
           info[0].nFileIndexLow == info[1].nFileIndexLow;
}

bool OutputTo(const std::string& Name) {
    const HANDLE h = CreateFileW(text::Widen(Name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return Failed();
    if (!SetStdHandle(STD_OUTPUT_HANDLE, h)) return Failed();
    return true;
}

bool Input::Open(const std::string& Name) {
    if (Name == "-") {
        const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
        handle_ = reinterpret_cast<std::intptr_t>(handle);
        console_ = IsConsole(handle);
        return true;
    }
    const HANDLE handle = CreateFileW(text::Widen(Name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return Failed();
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    own_ = true;
    return true;
}

std::ptrdiff_t Input::Read(char* Buffer, std::size_t Size) {
    const HANDLE handle = reinterpret_cast<HANDLE>(handle_);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return 0;  // started without standard input
    if (console_) {
        // Typed text as UTF-16, so that a caption typed by mistake is quoted
        // right in the message. Ctrl+Z at the start of a line ends the input.
        while (ConsolePending.empty() && !ConsoleEnded) {
            wchar_t wide[1024];
            DWORD read = 0;
            if (!ReadConsoleW(handle, wide, 1024, &read, nullptr)) {
                Failed();
                return -1;
            }
            if (read == 0) {
                ConsoleEnded = true;
                break;
            }
            DWORD keep = read;
            for (DWORD i = 0; i < read; ++i)
                if (wide[i] == 0x1A && (i == 0 || wide[i - 1] == L'\n')) {
                    keep = i;
                    ConsoleEnded = true;
                    break;
                }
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

Input::~Input() {
    if (own_) CloseHandle(reinterpret_cast<HANDLE>(handle_));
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
// gets text in an encoding that holds every character (PlainEncoding).
void ChooseLanguage() {
    if (PRIMARYLANGID(GetUserDefaultUILanguage()) != LANG_CHINESE) return;
    if ((IsConsole(HandleOf(Stream::Out)) || IsConsole(HandleOf(Stream::Err))) && !ShowsChinese(GetConsoleOutputCP()))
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

// TApplication on Win32: the message loop of the one GUI thread.
#include "forms/win32/Win32Controls.h"

#include <commctrl.h>

#include <cstdio>
#include <string>

#include "forms/Forms.h"

namespace {
forms::win32::Backend backend;
TApplication application;

// Takes the current folder (and, where the system allows, every folder but
// System32) out of the DLL search before anything loads a DLL, so that a
// planted copy next to a document or the program is never picked up. The
// program runs on Windows XP SP3 and up, so both functions are looked up in
// the kernel32 that is already loaded: SetDefaultDllDirectories exists from
// Windows 8 on (on 7 and Vista only with update KB2533623), SetDllDirectoryW
// from XP SP1 on; imported directly, either would stop the program from
// starting where it is missing.
void NarrowDllSearch() {
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (!kernel) return;
    constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
    using SetDefaultDirs = BOOL(WINAPI*)(DWORD);
    using SetDirectory = BOOL(WINAPI*)(LPCWSTR);
    if (auto setDefault = reinterpret_cast<SetDefaultDirs>(
            reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")))) {
        if (setDefault(kSearchSystem32)) return;
    }
    if (auto setDirectory =
            reinterpret_cast<SetDirectory>(reinterpret_cast<void*>(GetProcAddress(kernel, "SetDllDirectoryW"))))
        setDirectory(L"");
}
}  // namespace

TApplication* Application = &application;

TApplication::TApplication() : TComponent(nullptr) {}

// Frees the forms, and with them their windows, before the process ends.
TApplication::~TApplication() { DestroyComponents(); }

void TApplication::Initialize() {
    NarrowDllSearch();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    forms::native::SetBackend(&backend);
}

void TApplication::Run() {
    if (!ShowMainForm()) return;
    MSG msg;
    for (;;) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) return;  // WM_QUIT: the main window was closed
        // The documented failure is -1. Wine 8 also hands back the status of
        // a fault inside the call (0xC0000005, a negative BOOL; measured with
        // a WM_SETTEXT of 1 MiB to the edit box), so any negative value fails.
        if (got < 0) {
            // The loop cannot go on. Said out loud and ended with exit code 1,
            // so that it is never taken for the user closing the window.
            const DWORD error = GetLastError();
            wchar_t detail[64];
            if (error) wsprintfW(detail, L" (GetMessageW, error %lu)", error);
            else wsprintfW(detail, L"GetMessageW returned 0x%08lX and gave no error code.", static_cast<DWORD>(got));
            const std::wstring text = L"bindcalc has to stop: the window system could not deliver its messages.\n\n" +
                                      (error ? forms::win32::SystemErrorText(error) : std::wstring()) + detail;
            Stop({forms::win32::Narrow(text)});
            return;
        }
        // The dialog manager gives Tab and Shift+Tab their meaning among the
        // form's controls; everything else is dispatched as usual.
        HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        if (root && IsDialogMessageW(root, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The reason goes to standard error as well: a GUI program usually has none,
// but one started from a console with its output redirected, or under Wine,
// keeps it where the message box could not be shown.
void TApplication::ShowException(const forms::TError& E) {
    std::fputs("bindcalc: ", stderr);
    std::fputs(E.Message.c_str(), stderr);
    std::fputc('\n', stderr);
    MessageBoxW(nullptr, forms::win32::Widen(E.Message).c_str(), L"bindcalc", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

// TApplication on Win32: the message loop of the one GUI thread.
#include "forms/win32/Win32Controls.h"

#include <commctrl.h>

#include "forms/Forms.h"

namespace {
forms::win32::Backend backend;
TApplication application;
}  // namespace

TApplication* Application = &application;

TApplication::TApplication() : TComponent(nullptr) {}

// Frees the forms, and with them their windows, before the process ends.
TApplication::~TApplication() { DestroyComponents(); }

void TApplication::Initialize() {
    // Before anything loads a DLL: look for them in System32 only, never in
    // the current or the program's folder, where a planted copy could wait.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    forms::native::SetBackend(&backend);
}

void TApplication::Run() {
    if (!MainForm) return;
    MainForm->HandleNeeded();
    MainForm->NativeForm()->ShowMain();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // The dialog manager gives Tab and Shift+Tab their meaning among the
        // form's controls; everything else is dispatched as usual.
        HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        if (root && IsDialogMessageW(root, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void TApplication::ShowException(const std::exception& E) {
    MessageBoxW(nullptr, forms::win32::Widen(E.what()).c_str(), L"bindcalc", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

// The floor for the Windows start-up benchmark: bindcalc's window written by
// hand on the Win32 API, the plain way, with no component layer and no design
// reader. The same window class settings, styles, caption, client size,
// controls at the same rectangles (scaled by the screen's density over 96),
// Tahoma at 8 points, system colours, manifest and icon (floor.rc takes both
// from ui/), and the same message loop with the dialog manager for Tab.
#include <windows.h>
#include <commctrl.h>

#include "calc/BindFlags.h"  // the captions and weights; the table alone, no code

namespace {

constexpr int kFirstId = 100;  // above IDOK and IDCANCEL, which Enter and Escape send
constexpr int kTops[calc::BindFlagCount] = {16, 39, 64, 87, 112, 135, 160, 183};
HWND boxes[calc::BindFlagCount];
HWND edit;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
            if (HIWORD(wp) == BN_CLICKED && LOWORD(wp) >= kFirstId && LOWORD(wp) < kFirstId + calc::BindFlagCount) {
                int value = 0;
                for (std::size_t i = 0; i < calc::BindFlagCount; ++i)
                    if (SendMessageW(boxes[i], BM_GETCHECK, 0, 0) == BST_CHECKED) value += calc::BindFlags[i].Weight;
                wchar_t text[12];
                wsprintfW(text, L"%d", value);
                SetWindowTextW(edit, text);
                return 0;
            }
            break;
        case WM_ACTIVATE:
            if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp)) SetFocus(boxes[0]);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    // System32 only, as bindcalc asks where the system has the call (it is
    // newer than XP, so it is looked up, and the floor starts where bindcalc does).
    using SetDefaultDirs = BOOL(WINAPI*)(DWORD);
    if (auto setDefault = reinterpret_cast<SetDefaultDirs>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories"))))
        setDefault(0x00000800);  // LOAD_LIBRARY_SEARCH_SYSTEM32
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, L"MAINICON");
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0));
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"Floor";
    if (!RegisterClassExW(&wc)) return 1;

    HDC screen = GetDC(nullptr);
    const int ppi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    auto px = [ppi](int v) { return MulDiv(v, ppi, 96); };
    HFONT font = CreateFontW(-px(11), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");

    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, exStyle = WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;
    RECT frame{0, 0, px(272), px(285)};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    HWND window = CreateWindowExW(exStyle, L"Floor", L"绑定属性计算", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance,
                                  nullptr);
    if (!window) return 1;

    for (std::size_t i = 0; i < calc::BindFlagCount; ++i) {
        wchar_t caption[16];
        const auto& text = calc::BindFlags[i].Caption;
        caption[MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), caption, 15)] = 0;
        boxes[i] = CreateWindowExW(0, WC_BUTTONW, caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                                   px(24), px(kTops[i]), px(97), px(17), window,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstId + i)), instance, nullptr);
        SendMessageW(boxes[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    edit = CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
                           px(24), px(206), px(121), px(21), window,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstId + calc::BindFlagCount)), instance,
                           nullptr);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    ShowWindow(window, show);
    UpdateWindow(window);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    DeleteObject(font);
    return static_cast<int>(msg.wParam);
}

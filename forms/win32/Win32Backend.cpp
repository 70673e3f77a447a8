#include "forms/win32/Win32Backend.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <oleacc.h>

#include "forms/Application.h"
#include "forms/Forms.h"
#include "forms/StdCtrls.h"
#include "text/Utf16.h"

using text::Widen;

namespace forms::win32 {

namespace {

// The back end's own texts in the user's language (UserWording): a
// system's reason with its code, "Access is denied. (error 5)" or
// "拒绝访问。（错误 5）", and what the message loop says when it must stop.
struct Wording {
    const wchar_t* NoText;        // where the system has no text for an error
    const wchar_t* WithCode;      // the system's reason (or NoReason), then its code
    const wchar_t* NoReason;      // where the system gave no code either
    const wchar_t* LoopWithCode;  // GetMessageW's failure: the system's reason, then its code
    const wchar_t* LoopNoCode;    // an empty %s, then what GetMessageW returned
    const char* HasToStop;        // after the program's title, before the reason
};
constexpr Wording English{L"no text for this error", L"%s (error %lu)", L"the system gave no reason",
                          L"%s (GetMessageW, error %lu)", L"%sGetMessageW returned 0x%08lX and gave no error code.",
                          " has to stop: the window system could not deliver its messages.\n\n"};
constexpr Wording Chinese{L"此错误没有说明", L"%s（错误 %lu）", L"系统没有给出原因", L"%s（GetMessageW，错误 %lu）",
                          L"%sGetMessageW 返回了 0x%08lX，没有给出错误代码。",
                          " 无法继续运行：窗口系统无法向它传递消息。\n\n"};

// Chinese where the user's display language is, Simplified or Traditional,
// as bindcalc-cli decides it too.
bool UserReadsChinese() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE; }
const Wording& Words() { return UserReadsChinese() ? Chinese : English; }

}  // namespace

std::wstring SystemErrorText(DWORD Error) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, Error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring out = n ? std::wstring(text, n) : Words().NoText;
    if (text) LocalFree(text);
    while (!out.empty() && (out.back() == L'\n' || out.back() == L'\r' || out.back() == L' ')) out.pop_back();
    return out;
}

namespace {

constinit Backend backend;

// Why the system failed, in UTF-8, as Format (for wsprintfW) lays it out
// with two values: the system's text for Error (or Otherwise, where Error is
// 0), then Value. L"%s (error %lu)" gives "Access is denied. (error 5)". A
// system text is a few hundred characters at most, well within the 1,024
// that wsprintfW writes.
std::string Reason(const wchar_t* Format, DWORD Error, const wchar_t* Otherwise, DWORD Value) {
    wchar_t text[1024];
    wsprintfW(text, Format, Error ? SystemErrorText(Error).c_str() : Otherwise, Value);
    return text::Narrow(text);
}

// Reads and writes a window's text, in UTF-8.
std::string WindowText(HWND Window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Window)) + 1, L'\0');
    const int length = GetWindowTextW(Window, text.data(), static_cast<int>(text.size()));
    return text::Narrow({text.data(), static_cast<std::size_t>(length)});
}

void SetWindowText(HWND Window, const std::string& Utf8) { SetWindowTextW(Window, Widen(Utf8).c_str()); }

constexpr wchar_t FormClass[] = L"TForm";
// Control ids start well above IDOK (1) and IDCANCEL (2): the dialog
// manager sends those for Enter and Escape, and no box must take them for a click.
constexpr int FirstControlId = 100;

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
    constexpr DWORD SearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
    using SetDefaultDirs = BOOL(WINAPI*)(DWORD);
    using SetDirectory = BOOL(WINAPI*)(LPCWSTR);
    if (auto setDefault = reinterpret_cast<SetDefaultDirs>(
            reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")))) {
        if (setDefault(SearchSystem32)) return;
    }
    if (auto setDirectory =
            reinterpret_cast<SetDirectory>(reinterpret_cast<void*>(GetProcAddress(kernel, "SetDllDirectoryW"))))
        setDirectory(L"");
}


// A scale factor kept as a fraction, applied with rounding as MulDiv does.
struct Scale {
    int M = 1, D = 1;
    int operator()(int v) const { return MulDiv(v, M, D); }
};

// A control's window, which keeps its peer in GWLP_USERDATA: the form finds
// the peer behind a child's notification there, with no list of its own.
class Win32Control : public forms::native::Control {
public:
    explicit Win32Control(HWND Window) : hwnd_(Window) {
        SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Win32Control() override {
        if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
    }
    void SetText(const std::string& Text) override { SetWindowText(hwnd_, Text); }
    std::string GetText() const override { return WindowText(hwnd_); }
    // Runs when the control tells its form it was clicked (BN_CLICKED).
    virtual void Clicked() {}

protected:
    HWND hwnd_;
};

class Win32CheckBox final : public Win32Control {
public:
    Win32CheckBox(HWND Window, TCheckBox& Box) : Win32Control(Window), box_(Box) {}
    void SetChecked(bool Checked) override {
        // BM_SETCHECK sends no BN_CLICKED: TCheckBox raises OnClick itself
        // for a change made by code, so it is raised once either way.
        SendMessageW(hwnd_, BM_SETCHECK, Checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    // BS_AUTOCHECKBOX has toggled itself before it tells its form.
    void Clicked() override { box_.Changed(SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED); }

private:
    TCheckBox& box_;
};

class Win32Form final : public forms::native::Form {
public:
    Win32Form(HWND Window, HFONT Font, Scale S) : hwnd_(Window), font_(Font), scale_(S) {
        SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Win32Form() override {
        if (hwnd_ && IsWindow(hwnd_)) {
            SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
            DestroyWindow(hwnd_);
        }
        DeleteObject(font_);
    }

    void SetText(const std::string& Text) override { SetWindowText(hwnd_, Text); }

    void ShowMain() override {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        GetStartupInfoW(&startup);
        int show = SW_SHOWNORMAL;
        if (startup.dwFlags & STARTF_USESHOWWINDOW) {
            if (startup.wShowWindow == SW_SHOWMAXIMIZED) show = SW_SHOWMAXIMIZED;
            else if (startup.wShowWindow == SW_SHOWMINNOACTIVE) show = SW_SHOWMINNOACTIVE;
        }
        ShowWindow(hwnd_, show);
        // Windows may put the start-up show command in place of the first
        // SW_SHOWNORMAL (a hidden or minimised start, say); the second call
        // is taken as asked, so any other command gives the designed size.
        if (show == SW_SHOWNORMAL && (!IsWindowVisible(hwnd_) || IsIconic(hwnd_) || IsZoomed(hwnd_)))
            ShowWindow(hwnd_, SW_SHOWNORMAL);
        UpdateWindow(hwnd_);
    }

    // A child window for Control, in the form's font; null where the window system refuses it.
    HWND CreateChild(DWORD ExStyle, const wchar_t* Class, DWORD Style, const TControl& Control,
                     const std::string& Text) {
        HWND child = CreateWindowExW(ExStyle, Class, Widen(Text).c_str(), WS_CHILD | WS_VISIBLE | Style,
                                     scale_(Control.Left), scale_(Control.Top), scale_(Control.Width),
                                     scale_(Control.Height), hwnd_,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId_++)),
                                     GetModuleHandleW(nullptr), nullptr);
        if (child) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        return child;
    }

    LRESULT Handle(UINT Msg, WPARAM WParam, LPARAM LParam) {
        switch (Msg) {
            case WM_COMMAND:
                // Only a child's peer is asked: another program may post any window here.
                if (HIWORD(WParam) == BN_CLICKED && LParam && IsChild(hwnd_, reinterpret_cast<HWND>(LParam))) {
                    if (auto* control = reinterpret_cast<Win32Control*>(
                            GetWindowLongPtrW(reinterpret_cast<HWND>(LParam), GWLP_USERDATA))) {
                        control->Clicked();
                        return 0;
                    }
                }
                break;
            case WM_ACTIVATE:
                // Leaving: remember the focused control. Coming back (or the
                // first time): give it the focus again, else the first tab stop.
                if (LOWORD(WParam) == WA_INACTIVE) {
                    HWND focus = GetFocus();
                    if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
                } else if (!HIWORD(WParam)) {
                    FocusControl();
                }
                return 0;
            case WM_SETFOCUS:
                FocusControl();
                return 0;
            case WM_CLOSE:
                // Closing the main window ends the message loop; the window
                // itself goes when the application frees its forms.
                ShowWindow(hwnd_, SW_HIDE);
                PostQuitMessage(0);
                return 0;
            case WM_DESTROY:
                hwnd_ = nullptr;
                return 0;
        }
        return DefWindowProcW(hwnd_, Msg, WParam, LParam);
    }

private:
    void FocusControl() {
        HWND target = lastFocus_ && IsWindow(lastFocus_) ? lastFocus_ : GetNextDlgTabItem(hwnd_, nullptr, FALSE);
        if (target) SetFocus(target);
    }

    HWND hwnd_;
    HFONT font_;
    Scale scale_;
    int nextId_ = FirstControlId;
    HWND lastFocus_ = nullptr;
};

LRESULT CALLBACK FormProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
    auto* form = reinterpret_cast<Win32Form*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
    if (form) return form->Handle(Msg, WParam, LParam);
    return DefWindowProcW(Window, Msg, WParam, LParam);
}

HBRUSH BrushOf(TColor Color) {
    if (IsSystemColor(Color)) return GetSysColorBrush(SystemColorIndex(Color));
    return CreateSolidBrush(static_cast<COLORREF>(Color));
}

// The program's icon is the resource of that name in its executable.
bool RegisterFormClass(const TForm& Form, std::string_view Icon) {
    static bool registered = false;
    if (registered) return true;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::wstring icon = Widen(Icon);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = FormProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, icon.c_str());
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance, icon.c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0));
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = BrushOf(Form.Color);
    wc.lpszClassName = FormClass;
    registered = RegisterClassExW(&wc) != 0;
    return registered;
}

// Density: the form's font is scaled by the screen's pixels per inch (Ppi)
// over the design's, then every place and size by the scaled font's text
// height over the design's (ScaleOf). At 144 ppi: Tahoma -11 becomes -17
// (16.5 rounded away from zero), a line of it 21 pixels high, so a left of
// 24 becomes 24 * 21 / 13 = 39 (38.8 rounded).
HFONT FontOf(const TForm& Form, int Ppi) {
    const int fontHeight = Ppi == Form.PixelsPerInch ? Form.Font.Height : MulDiv(Form.Font.Height, Ppi, Form.PixelsPerInch);
    return CreateFontW(fontHeight, 0, 0, 0, Form.Font.Has(TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL,
                       Form.Font.Has(TFontStyle::fsItalic), Form.Font.Has(TFontStyle::fsUnderline),
                       Form.Font.Has(TFontStyle::fsStrikeOut), static_cast<BYTE>(Form.Font.Charset),
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       Widen(Form.Font.Name).c_str());
}

// The scale of every place and size: the text height of Font, the scaled
// font, measured on Screen, over the design's; none at the design's density.
Scale ScaleOf(const TForm& Form, int Ppi, HDC Screen, HFONT Font) {
    if (Ppi == Form.PixelsPerInch) return {};
    HGDIOBJ old = SelectObject(Screen, Font);
    SIZE zero{};
    GetTextExtentPoint32W(Screen, L"0", 1, &zero);
    SelectObject(Screen, old);
    return {static_cast<int>(zero.cy), Form.TextHeight};
}

DWORD StyleOf(const TForm& Form) {
    DWORD style = WS_CLIPCHILDREN;
    switch (Form.BorderStyle) {
        case TFormBorderStyle::bsNone: style |= WS_POPUP; break;
        case TFormBorderStyle::bsSingle:
        case TFormBorderStyle::bsToolWindow: style |= WS_CAPTION; break;
        case TFormBorderStyle::bsDialog: style |= WS_CAPTION | DS_MODALFRAME; break;
        case TFormBorderStyle::bsSizeable:
        case TFormBorderStyle::bsSizeToolWin: style |= WS_CAPTION | WS_THICKFRAME; break;
    }
    if (Form.BorderIcons & biSystemMenu) {
        style |= WS_SYSMENU;
        if (Form.BorderIcons & biMinimize) style |= WS_MINIMIZEBOX;
        if (Form.BorderIcons & biMaximize) style |= WS_MAXIMIZEBOX;
    }
    return style;
}

DWORD ExStyleOf(const forms::native::FormOptions& Options) {
    DWORD exStyle = WS_EX_CONTROLPARENT;
    if (Options.OwnTaskbarButton) exStyle |= WS_EX_APPWINDOW;
    return exStyle;
}

// Where the window opens: the system's choice, the design's place, or
// centred on the screen (a 300 by 300 frame on a 1024 by 768 screen at 362, 234).
POINT PlaceOf(const forms::native::FormOptions& Options, Scale S, int Width, int Height) {
    switch (Options.Place) {
        case forms::native::Placement::System: break;
        case forms::native::Placement::Designed: return {S(Options.Left), S(Options.Top)};
        case forms::native::Placement::ScreenCenter:
            return {(GetSystemMetrics(SM_CXSCREEN) - Width) / 2, (GetSystemMetrics(SM_CYSCREEN) - Height) / 2};
    }
    return {CW_USEDEFAULT, CW_USEDEFAULT};
}

// Frames are drawn as the window system likes; makes Window's client area
// exactly Width by Height.
void FitClientArea(HWND Window, int Width, int Height) {
    RECT client{};
    GetClientRect(Window, &client);
    const int dw = Width - client.right, dh = Height - client.bottom;
    if (dw || dh) {
        RECT outer{};
        GetWindowRect(Window, &outer);
        SetWindowPos(Window, nullptr, 0, 0, outer.right - outer.left + dw, outer.bottom - outer.top + dh,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Why the system refused the window just asked for: its reason and code for
// the call that failed. Error 0 happens too: Wine's CreateWindowExW, when
// its desktop process failed to start, sets none.
std::string LastErrorReason() {
    const DWORD error = GetLastError();
    return Reason(Words().WithCode, error, Words().NoReason, error);
}

}  // namespace

void Backend::Start(const forms::native::Program& Program) {
    program_ = Program;
    NarrowDllSearch();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

forms::native::Created<forms::native::Form> Backend::CreateForm(TForm& Form, const forms::native::FormOptions& Options) {
    if (!RegisterFormClass(Form, program_.Icon)) return forms::native::Created<forms::native::Form>::Refused(LastErrorReason());

    HDC screen = GetDC(nullptr);
    const int ppi = GetDeviceCaps(screen, LOGPIXELSY);
    HFONT font = FontOf(Form, ppi);
    const Scale scale = ScaleOf(Form, ppi, screen, font);
    ReleaseDC(nullptr, screen);

    const DWORD style = StyleOf(Form);
    const DWORD exStyle = ExStyleOf(Options);
    RECT frame{0, 0, scale(Form.ClientWidth), scale(Form.ClientHeight)};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const POINT at = PlaceOf(Options, scale, width, height);
    const std::string caption = Form.Caption;
    HWND hwnd = CreateWindowExW(exStyle, FormClass, Widen(caption).c_str(), style, at.x, at.y, width, height, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!hwnd) {
        auto refused = forms::native::Created<forms::native::Form>::Refused(LastErrorReason());
        DeleteObject(font);
        return refused;
    }
    auto peer = std::make_unique<Win32Form>(hwnd, font, scale);
    FitClientArea(hwnd, scale(Form.ClientWidth), scale(Form.ClientHeight));
    return peer;
}

forms::native::Created<forms::native::Control> Backend::CreateCheckBox(TCheckBox& Box, forms::native::Form& Parent) {
    auto& form = static_cast<Win32Form&>(Parent);  // made by CreateForm above
    // BS_AUTOCHECKBOX: two states only, toggled by the control on a click or
    // the space bar, which then tells the form with BN_CLICKED.
    HWND hwnd = form.CreateChild(0, WC_BUTTONW, BS_AUTOCHECKBOX | (Box.TabStop ? WS_TABSTOP : 0), Box, Box.Caption);
    if (!hwnd) return forms::native::Created<forms::native::Control>::Refused(LastErrorReason());
    auto peer = std::make_unique<Win32CheckBox>(hwnd, Box);
    if (Box.Checked) peer->SetChecked(true);
    return peer;
}

namespace {

// oleacc's annotation service and the property it sets (oleacc.h's
// CLSID_AccPropServices, IID_IAccPropServices and PROPID_ACC_NAME), kept
// here so that no GUID library is linked for three values.
constexpr CLSID kAccPropServices = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr IID kIAccPropServices = {0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr GUID kAccName = {0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};

// Gives Window the accessible name Name by Dynamic Annotation, which every
// Windows from XP on has: the default accessible object that a screen reader
// gets for the window then answers get_accName with Name. An edit box has no
// caption, and the default object would look for a label before it in the
// window order, where this form has none. COM is left initialised on this,
// the GUI thread, for the program's life, so that oleacc, which keeps the
// annotation, stays loaded while the window lives. Where the service fails
// the box keeps its default, nameless object; nothing else depends on it.
void SetAccessibleName(HWND Window, const std::string& Name) {
    if (FAILED(CoInitialize(nullptr))) return;  // S_FALSE: already initialised, also fine
    IAccPropServices* services = nullptr;
    if (FAILED(CoCreateInstance(kAccPropServices, nullptr, CLSCTX_INPROC_SERVER, kIAccPropServices,
                                reinterpret_cast<void**>(&services))))
        return;
    services->SetHwndPropStr(Window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kAccName, Widen(Name).c_str());
    services->Release();
}

// An edit box with an accessible name, set when it is first asked for: every
// client of the accessibility API (a screen reader, UI Automation) sends
// WM_GETOBJECT before it reads the window's object, and the name is in place
// when that message returns. A start that nobody reads aloud loads no COM,
// oleacc or RPC, which would slow every start and grow the process for
// nothing.
class Win32Edit final : public Win32Control {
public:
    Win32Edit(HWND Window, std::string Name) : Win32Control(Window), name_(std::move(Name)) {
        if (name_.empty()) return;
        proc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }
    ~Win32Edit() override {
        if (proc_ && IsWindow(hwnd_)) SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc_));
    }

private:
    // Runs for every message to the box while it is subclassed.
    static LRESULT CALLBACK Proc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
        auto* self = reinterpret_cast<Win32Edit*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
        if (Msg == WM_GETOBJECT && !self->named_) {
            self->named_ = true;
            SetAccessibleName(Window, self->name_);
        }
        return CallWindowProcW(self->proc_, Window, Msg, WParam, LParam);
    }

    std::string name_;
    WNDPROC proc_ = nullptr;
    bool named_ = false;
};

}  // namespace

forms::native::Created<forms::native::Control> Backend::CreateEdit(TEdit& Edit, forms::native::Form& Parent) {
    auto& form = static_cast<Win32Form&>(Parent);
    HWND hwnd = form.CreateChild(WS_EX_CLIENTEDGE, WC_EDITW, ES_LEFT | ES_AUTOHSCROLL | (Edit.TabStop ? WS_TABSTOP : 0),
                                 Edit, Edit.Text);
    if (!hwnd) return forms::native::Created<forms::native::Control>::Refused(LastErrorReason());
    return std::make_unique<Win32Edit>(hwnd, Edit.AccessibleName);
}

forms::native::RunResult Backend::Run(forms::native::Form& Main) {
    Main.ShowMain();
    MSG msg;
    for (;;) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) return {};  // WM_QUIT: the main window was closed
        // The documented failure is -1. Wine 8 also hands back the status of
        // a fault inside the call (0xC0000005, a negative BOOL; measured with
        // a WM_SETTEXT of 1 MiB to the edit box), so any negative value fails.
        if (got < 0) {
            // The loop cannot go on. Said out loud and ended with exit code 1,
            // so that it is never taken for the user closing the window.
            const DWORD error = GetLastError();
            const Wording& words = Words();
            const std::string reason = error ? Reason(words.LoopWithCode, error, nullptr, error)
                                             : Reason(words.LoopNoCode, 0, L"", static_cast<DWORD>(got));
            return {forms::native::RunResult::Failed, {forms::Concat({program_.Title, words.HasToStop, reason})}};
        }
        // The dialog manager gives Tab and Shift+Tab their meaning among the
        // form's controls; everything else is dispatched as usual.
        HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        if (root && IsDialogMessageW(root, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

const forms::native::Wording& Backend::UserWording() const {
    return UserReadsChinese() ? forms::native::ChineseWording : forms::native::EnglishWording;
}

// The reason goes to standard error as well: a GUI program usually has none,
// but one started from a console with its output redirected, or under Wine,
// keeps it where the message box could not be shown.
void Backend::ShowError(const forms::TError& Error) {
    forms::native::WriteError(program_.Title, Error);
    MessageBoxW(nullptr, Widen(Error.Message).c_str(), Widen(program_.Title).c_str(),
                MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace forms::win32

// The main block's Initialize() starts the program on Windows.
void TApplication::Initialize() { Initialize(forms::win32::backend); }

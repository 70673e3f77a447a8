/*
 * Starts the program under test, finds its window and controls from outside, and sends them input.
 * The constructor launches the process and waits for its form; the other methods work on the
 * process and window handles it keeps, and the destructor ends the process and closes the handles.
 * Controls lists the form's children, and Box and Edit pick from that list by position. The paths
 * come from the one Options object that Opts returns, which main fills before the tests run.
 */
#include "tests/ui/Program.h"

#include "text/Utf16.h"


namespace uitest {

Options& Opts() {
    static Options options;
    return options;
}

std::string Utf8(const std::wstring& Text) { return text::Narrow(Text); }

std::wstring TextOf(HWND Window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(Window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return L"<no answer>";
    // One character more than the length, for the terminating zero that WM_GETTEXT writes. The
    // count it returns leaves the zero out, so the resize below drops it; if this second message
    // times out, the count stays 0 and the text is empty.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(Window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 2000,
                        &copied);
    text.resize(copied);
    return text;
}

RECT RectInParent(HWND Child) {
    RECT r{};
    GetWindowRect(Child, &r);
    // A RECT is laid out as two POINTs, so mapping 2 points converts both corners from screen to
    // parent coordinates.
    MapWindowPoints(HWND_DESKTOP, GetParent(Child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

SIZE ClientSize(HWND Window) {
    RECT r{};
    GetClientRect(Window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

namespace {
struct Search {
    DWORD Pid;
    bool VisibleOnly;
    std::vector<HWND> Found;
};

// Returns TRUE for skipped windows as well, since FALSE would end the enumeration.
BOOL CALLBACK Collect(HWND Window, LPARAM Param) {
    auto& s = *reinterpret_cast<Search*>(Param);
    DWORD pid = 0;
    GetWindowThreadProcessId(Window, &pid);
    if (pid != s.Pid || (s.VisibleOnly && !IsWindowVisible(Window))) return TRUE;
    wchar_t cls[64] = {};
    GetClassNameW(Window, cls, 64);
    if (lstrcmpiW(cls, L"IME") != 0) s.Found.push_back(Window);
    return TRUE;
}
}  // namespace

// A path already in Windows form comes back unchanged, so converting twice does no harm.
std::wstring WindowsPath(std::wstring Path) {
    if (!Path.empty() && Path[0] == L'/') Path = L"Z:" + Path;
    for (auto& c : Path)
        if (c == L'/') c = L'\\';
    return Path;
}

std::vector<HWND> TopLevelWindows(DWORD ProcessId, bool VisibleOnly) {
    Search s{ProcessId, VisibleOnly, {}};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&s));
    return s.Found;
}

Program::Program(const Launch& How) {
    const std::wstring exe = WindowsPath(Opts().Exe);
    // Quoted, so that a path with spaces stays one argument. CreateProcessW may write into the
    // command line, which is why it gets this string's own buffer.
    std::wstring cmd = L"\"" + exe + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    if (How.Show) {
        si.dwFlags |= STARTF_USESHOWWINDOW;
        si.wShowWindow = *How.Show;
    }
    if (How.StartPosition) {
        si.dwFlags |= STARTF_USEPOSITION;
        si.dwX = static_cast<DWORD>(How.StartPosition->x);
        si.dwY = static_cast<DWORD>(How.StartPosition->y);
    }
    // Where the program does not start or show, the test fails here and goes
    // on with no window, so that what it checks next fails as well.
    if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_)) {
        ADD_FAILURE() << "cannot start " << Utf8(exe) << " (error " << GetLastError() << ")";
        pi_ = {};
        return;
    }
    // The window counts as there once it is shown (a start with SW_HIDE
    // still ends with the window shown) and has its nine controls.
    WaitFor([&] {
        auto windows = TopLevelWindows(pi_.dwProcessId);
        if (windows.size() != 1) return false;
        form_ = windows[0];
        return Controls().size() == 9;
    }, std::chrono::milliseconds(10000));
    if (!form_) {
        TerminateProcess(pi_.hProcess, 99);
        CloseHandle(pi_.hThread);
        CloseHandle(pi_.hProcess);
        // The handles are closed already, and the destructor closes those in pi_ again, so they
        // must be cleared here.
        pi_ = {};
        ADD_FAILURE() << "bindcalc.exe showed no window within 10 s";
    }
}

Program::~Program() {
    // After a failed start the handle is null and the wait fails instead of timing out, so nothing
    // is posted or terminated.
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) {
        if (IsWindow(form_)) PostMessageW(form_, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(pi_.hProcess, 3000) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 99);
    }
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
}

std::vector<HWND> Program::Controls() const {
    std::vector<HWND> out;
    for (HWND c = GetWindow(form_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

HWND Program::Box(int Number) const {
    auto c = Controls();
    // Box 1 is the first child and box 8 the eighth; the ninth is the edit box. With any other
    // number of children the result is null rather than a wrong control.
    return Number >= 1 && Number <= 8 && c.size() == 9 ? c[static_cast<std::size_t>(Number - 1)] : nullptr;
}

HWND Program::Edit() const {
    auto c = Controls();
    return c.size() == 9 ? c[8] : nullptr;
}

bool Program::Checked(int Number) const { return SendMessageW(Box(Number), BM_GETCHECK, 0, 0) == BST_CHECKED; }

HWND Program::Focus() const {
    // GetFocus would see only the calling thread's focus, so the program's GUI thread is asked for
    // its state. The call fails unless cbSize is set.
    GUITHREADINFO gti{};
    gti.cbSize = sizeof gti;
    return GetGUIThreadInfo(pi_.dwThreadId, &gti) ? gti.hwndFocus : nullptr;
}

HWND Program::Active() const {
    GUITHREADINFO gti{};
    gti.cbSize = sizeof gti;
    return GetGUIThreadInfo(pi_.dwThreadId, &gti) ? gti.hwndActive : nullptr;
}

::testing::AssertionResult Program::EditReads(const std::wstring& Text) const {
    std::wstring now;
    // The lambda keeps its last reading in now, so a failure reports the very text that was
    // compared.
    if (WaitFor([&] { return (now = EditText()) == Text; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "Edit1 reads \"" << Utf8(now) << "\", not \"" << Utf8(Text) << "\"";
}

void Program::PressKey(WORD Key) const {
    HWND target = Focus();
    // Bits 16 to 23 carry the scan code and the low bits a repeat count of 1. Tab, scan code 0x0F,
    // gives 0x000F0001 when pressed; its release also sets bit 30, was down before, and bit 31,
    // being released: 0xC00F0001.
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(Key, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(target, WM_KEYDOWN, Key, 1 | scan);
    PostMessageW(target, WM_KEYUP, Key, 1 | scan | (1L << 30) | (1L << 31));
}

void Program::TypeChord(std::initializer_list<WORD> Keys) const {
    std::vector<INPUT> in;
    for (WORD k : Keys) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = k;
        in.push_back(i);
    }
    // Releases in reverse order: Alt and F4 become Alt down, F4 down, F4 up, Alt up. One SendInput
    // call keeps other input from coming in between.
    for (auto it = Keys.end(); it != Keys.begin();) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = *--it;
        i.ki.dwFlags = KEYEVENTF_KEYUP;
        in.push_back(i);
    }
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

void Program::ClickAt(POINT Screen) const {
    SetCursorPos(Screen.x, Screen.y);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
}

bool Program::BringToFront() const {
    SetForegroundWindow(form_);
    // The system may refuse the request, so the result goes by which window is really in front.
    return WaitFor([&] { return GetForegroundWindow() == form_; });
}

std::optional<DWORD> Program::WaitExit(std::chrono::milliseconds Bound) const {
    // A Bound of 0 only asks whether the process has ended. The exit code is read after the end,
    // as a running process reports STILL_ACTIVE instead.
    if (WaitForSingleObject(pi_.hProcess, static_cast<DWORD>(Bound.count())) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(pi_.hProcess, &code);
    return code;
}

}  // namespace uitest

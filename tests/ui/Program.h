// Starts the real bindcalc.exe and drives its window from outside, as a user
// (or the shell) would: with the show command of STARTUPINFO, real messages
// and key presses, and by reading what the window system reports back.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace uitest {

// Set by main from the command line.
struct Options {
    std::wstring Exe;          // bindcalc.exe, as a Windows path
    std::wstring Cli;          // bindcalc-cli.exe, whose image is checked too; empty: not checked
    std::wstring Screenshot;   // where to write the window's picture (BMP); empty: none
    int ExpectDpi = 0;         // the density this run must see; 0: any
};
Options& Opts();

// Polls Done until it holds or Bound has passed; true if it held. Every wait on
// the other process goes through here: no fixed sleeps.
template <class F>
bool WaitFor(F Done, std::chrono::milliseconds Bound = std::chrono::milliseconds(5000)) {
    const auto end = std::chrono::steady_clock::now() + Bound;
    for (;;) {
        if (Done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::string Utf8(const std::wstring& Text);
// "/work/x/bindcalc.exe" is Z:\work\x\bindcalc.exe: Wine maps drive Z: to the root.
std::wstring WindowsPath(std::wstring Path);
std::wstring TextOf(HWND Window);  // WM_GETTEXT: GetWindowText is stale across processes under Wine
RECT RectInParent(HWND Child);     // the child's whole window rectangle in its parent's client coordinates
SIZE ClientSize(HWND Window);

// The visible top-level windows of a process, leaving out the system's
// hidden "IME" windows.
std::vector<HWND> TopLevelWindows(DWORD ProcessId, bool VisibleOnly = true);

struct Launch {
    std::optional<WORD> Show;             // STARTF_USESHOWWINDOW with this command; none: no flag
    std::optional<POINT> StartPosition;   // STARTF_USEPOSITION
};

// One run of bindcalc.exe. The destructor ends it (politely, then by force)
// if a test left it running.
class Program {
public:
    explicit Program(const Launch& How = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    HWND Form() const { return form_; }
    DWORD ThreadId() const { return pi_.dwThreadId; }
    DWORD ProcessId() const { return pi_.dwProcessId; }
    HANDLE Process() const { return pi_.hProcess; }

    // The form's children in z-order, which is their tab order.
    std::vector<HWND> Controls() const;
    HWND Box(int Number) const;  // CheckBox1 is 1
    HWND Edit() const;

    std::wstring EditText() const { return TextOf(Edit()); }
    bool Checked(int Number) const;
    HWND Focus() const;  // the focused window of the program's GUI thread
    HWND Active() const;

    // Waits for Edit1 to read Text; on a timeout returns what it reads.
    ::testing::AssertionResult EditReads(const std::wstring& Text) const;

    // A press and release of one key, posted to the focused control: the
    // program's message loop sees it as the keyboard would deliver it.
    void PressKey(WORD Key) const;
    // The same through the system's input queue (needs the form in front).
    void TypeChord(std::initializer_list<WORD> Keys) const;
    void ClickAt(POINT Screen) const;
    bool BringToFront() const;

    // Waits for the process to end; its exit code, or nothing on a timeout.
    std::optional<DWORD> WaitExit(std::chrono::milliseconds Bound = std::chrono::milliseconds(5000)) const;

private:
    PROCESS_INFORMATION pi_{};
    HWND form_ = nullptr;
};

}  // namespace uitest

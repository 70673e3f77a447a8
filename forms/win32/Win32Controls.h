// The Win32 peers behind TForm, TCheckBox and TEdit. Text crosses the
// boundary as UTF-8 and reaches the window system as UTF-16 through the W
// API, so the captions show whatever the system's code page is.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/Native.h"

class TCheckBox;

namespace forms::win32 {

std::wstring Widen(const std::string& Utf8);
std::string Narrow(const std::wstring& Utf16);

// The system's text for an error code, without its trailing line break.
std::wstring SystemErrorText(DWORD Error);

// Reads and writes a window's text, in UTF-8.
std::string WindowText(HWND Window);
void SetWindowText(HWND Window, const std::string& Utf8);

// The Win32 back end: registers the form's window class once, makes the
// windows, and sizes them for the screen's density. Each Create gives null
// where the window system refuses the window.
class Backend final : public forms::native::Backend {
public:
    std::unique_ptr<forms::native::Form> CreateForm(TForm& Form) override;
    std::unique_ptr<forms::native::Control> CreateCheckBox(TCheckBox& Box, forms::native::Form& Parent) override;
    std::unique_ptr<forms::native::Control> CreateEdit(TEdit& Edit, forms::native::Form& Parent) override;
    std::string FailureReason() const override { return failure_; }

private:
    // Keeps the system's reason (and its code) where a Create failed, and
    // forgets it where one succeeded.
    void NoteFailure();
    std::string failure_;
};

}  // namespace forms::win32

// The Win32 back end: the message loop of the one GUI thread, and the
// windows behind TForm, TCheckBox and TEdit. Text crosses the boundary as
// UTF-8 and reaches the window system as UTF-16 through the W API, so the
// captions show whatever the system's code page is.
#pragma once

#include <memory>
#include <string>

#include "forms/Native.h"

namespace forms::win32 {

// The system's text for an error code, without its trailing line break.
std::wstring SystemErrorText(unsigned long Error);

// Registers the form's window class once, makes the windows and sizes them
// for the screen's density. Each Create gives null where the window system
// refuses the window.
class Backend final : public forms::native::Backend {
public:
    void Start(const forms::native::Program& Program) override;
    std::unique_ptr<forms::native::Form> CreateForm(TForm& Form, const forms::native::FormOptions& Options) override;
    std::unique_ptr<forms::native::Control> CreateCheckBox(TCheckBox& Box, forms::native::Form& Parent) override;
    std::unique_ptr<forms::native::Control> CreateEdit(TEdit& Edit, forms::native::Form& Parent) override;
    forms::native::RunResult Run(forms::native::Form& Main) override;
    void ShowError(const forms::TError& Error) override;
    void Quit() override {}
    std::string FailureReason() const override { return failure_; }

private:
    // Keeps the system's reason (and its code) for the Create that just
    // failed. Each Create first forgets the last one's, so that a reason
    // never outlives the failure it explains.
    void NoteFailure();

    forms::native::Program program_;
    std::string failure_;
};

}  // namespace forms::win32

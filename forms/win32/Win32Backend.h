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
// for the screen's density. A window the system refuses comes back with the
// system's reason and its code.
class Backend final : public forms::native::Backend {
public:
    void Start(const forms::native::Program& Program) override;
    forms::native::Created<forms::native::Form> CreateForm(TForm& Form,
                                                           const forms::native::FormOptions& Options) override;
    forms::native::Created<forms::native::Control> CreateCheckBox(TCheckBox& Box, forms::native::Form& Parent) override;
    forms::native::Created<forms::native::Control> CreateEdit(TEdit& Edit, forms::native::Form& Parent) override;
    forms::native::RunResult Run(forms::native::Form& Main) override;
    void ShowError(const forms::TError& Error) override;
    const forms::native::Wording& UserWording() const override;
    void Quit() override {}

private:
    forms::native::Program program_;
};

}  // namespace forms::win32

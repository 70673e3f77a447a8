// The Qt 6 Widgets back end: one QApplication and its event loop, and the
// widgets behind TForm, TCheckBox and TEdit. Text crosses the boundary as
// UTF-8 and becomes QString there; positions and sizes are the design's own
// numbers taken as Qt's device-independent pixels, because Qt already scales
// those for the screen's density (scaling them here as well would make a
// 24-pixel margin 48 on a 2x screen, then 96 on the screen).
#pragma once

#include <memory>
#include <string>

#include "forms/Native.h"

class QApplication;

namespace forms::qt {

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
    void Quit() override;

private:
    forms::native::Program program_;
    // The program reads no command line, so Qt gets a fixed one of its own,
    // the program's title alone: its options such as -platform are not taken
    // from the user's arguments, while its environment variables
    // (QT_QPA_PLATFORM, QT_SCALE_FACTOR) still work. QApplication keeps a
    // reference to argc, and argv, for its lifetime.
    std::string name_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    // Made by Start and freed by Quit alone. Where the loop never finished
    // (an error stopped the start) it is left to the process's end on
    // purpose: by the time this back end's static is destroyed Qt's own
    // statics are gone, and ~QApplication would read freed state.
    QApplication* app_ = nullptr;
};

}  // namespace forms::qt

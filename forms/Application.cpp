// TApplication, the same on every platform: what differs is the back end's
// (forms::native::Backend), which the core reaches only through the one the
// application is given. An object of its own, so that a program or test that
// makes forms but never runs an application does not need one.
#include "forms/Application.h"

#include "forms/Native.h"

namespace {
TApplication application;
}  // namespace

TApplication* Application = &application;

TApplication::TApplication() : TComponent(nullptr) {}

// TComponent frees the forms, and with them their windows, where Run has not.
TApplication::~TApplication() = default;

void TApplication::Initialize(forms::native::Backend& Platform) {
    Platform.Start({Title, Icon});
    platform_ = &Platform;
    if (waiting_) platform_->ShowError(waiting_);
}

void TApplication::Run() {
    if (!platform_ || !MainForm || ExitCode != 0) return;
    if (!MainForm->HandleNeeded(*platform_, MainFormOnTaskBar)) {
        Stop(MainForm->Error());
        return;
    }
    const forms::native::RunResult result = platform_->Run(*MainForm->NativeForm());
    switch (result.How) {
        case forms::native::RunResult::Failed: Stop(result.Error); break;
        case forms::native::RunResult::Continues: break;
        case forms::native::RunResult::Closed:
            // The forms with their windows go first, then the platform,
            // while main has not yet returned.
            DestroyComponents();
            MainForm = nullptr;
            platform_->Quit();
            break;
    }
}

void TApplication::ShowException(const forms::TError& E) {
    if (platform_) platform_->ShowError(E);
    else if (!waiting_) waiting_ = E;
}

void TApplication::Stop(const forms::TError& E) {
    ShowException(E);
    ExitCode = 1;
}

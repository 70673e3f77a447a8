// TApplication, the same on every platform: what differs is the back end's
// (forms::native::Backend), which the core reaches only through the one it
// is given. An object of its own, so that a program or test that makes forms
// but never runs an application does not need one.
#include "forms/Forms.h"

#include <cstdio>

namespace {
TApplication application;
}  // namespace

TApplication* Application = &application;

TApplication::TApplication() : TComponent(nullptr) {}

// TComponent frees the forms, and with them their windows, where Run has not.
TApplication::~TApplication() = default;

void TApplication::Initialize(forms::native::Backend& Backend) {
    Backend.Start({Title, Icon});
    backend_ = &Backend;
    forms::native::SetBackend(&Backend);
}

void TApplication::Run() {
    if (!backend_ || !MainForm || ExitCode != 0) return;
    if (!MainForm->HandleNeeded(MainFormOnTaskBar)) {
        Stop(MainForm->Error());
        return;
    }
    const forms::native::RunResult result = backend_->Run(*MainForm->NativeForm());
    switch (result.How) {
        case forms::native::RunResult::Failed: Stop(result.Error); break;
        case forms::native::RunResult::Continues: break;
        case forms::native::RunResult::Closed:
            // The forms with their windows go first, then the platform,
            // while main has not yet returned.
            DestroyComponents();
            MainForm = nullptr;
            backend_->Quit();
            break;
    }
}

// Written in pieces, without a string built for it: printf's formatting
// would weigh 30 KB in a static Windows program.
void forms::native::WriteError(std::string_view Title, const forms::TError& Error) {
    std::fwrite(Title.data(), 1, Title.size(), stderr);
    std::fputs(": ", stderr);
    std::fputs(Error.Message.c_str(), stderr);
    std::fputc('\n', stderr);
}

void TApplication::Stop(const forms::TError& E) {
    ShowException(E);
    ExitCode = 1;
}

// What TApplication does the same on every back end; each back end's own
// Application.cpp gives the rest. An object of its own, so that a program or
// test that makes forms but never runs an application does not need one.
#include "forms/Forms.h"

void TApplication::Stop(const forms::TError& E) {
    ShowException(E);
    ExitCode = 1;
}

bool TApplication::ShowMainForm() {
    if (!MainForm || ExitCode != 0) return false;
    if (!MainForm->HandleNeeded()) {
        Stop(MainForm->Error());
        return false;
    }
    MainForm->NativeForm()->ShowMain();
    return true;
}

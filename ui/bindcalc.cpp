// The main block: name the program (with the project's name, from
// Version.h), start the application on the platform whose back end it links,
// make the one window, run until it
// closes. A design that cannot be read is reported by CreateForm, and Run
// then returns at once, so the program ends with exit code 1. The icon is
// the resource TApplication::Icon names, MAINICON.
#include "Version.h"
#include "forms/Application.h"
#include "ui/Unit1.h"

int main() {
    Application->Title = BINDCALC_NAME;
    Application->Initialize();
    Application->MainFormOnTaskBar = true;
    Application->CreateForm(Form1);
    Application->Run();
    return Application->ExitCode;
}

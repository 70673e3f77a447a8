// The main block: name the program, start the application, make the one
// window, run until it closes. A design that cannot be read is reported by
// CreateForm, and Run then returns at once, so the program ends with exit
// code 1. The icon is the resource TApplication::Icon names, MAINICON.
#include "ui/Unit1.h"

int main() {
    Application->Title = "bindcalc";
    Application->Initialize();
    Application->MainFormOnTaskBar = true;
    Application->CreateForm(Form1);
    Application->Run();
    return Application->ExitCode;
}

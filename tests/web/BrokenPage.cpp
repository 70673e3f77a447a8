// The main block with a design that does not fit, for the test that the page
// tells the user the line and the reason instead of showing a window.
#include "tests/scenarios/BrokenForm1.h"

int main() {
    Application->Initialize();
    TBrokenForm1* form = nullptr;
    Application->CreateForm(form);
    Application->Run();
    return Application->ExitCode;
}

// The main block: start the application, make the one window, run until it closes.
#include <exception>

#include "ui/Unit1.h"

int main() {
    try {
        Application->Initialize();
        Application->MainFormOnTaskBar = true;
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const std::exception& E) {
        Application->ShowException(E);
        return 1;
    }
    return Application->ExitCode;
}

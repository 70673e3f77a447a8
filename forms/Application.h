// The application that runs the forms: its platform, its main form and how
// the program ends.
#pragma once

#include <string_view>

#include "forms/Classes.h"
#include "forms/Forms.h"

// The program's run. The main block sets the properties, calls Initialize,
// makes its forms and calls Run. The application holds the one platform the
// program runs on and makes every form's window there.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // The program's name: the title of its message boxes, and on a Linux
    // desktop its application name and the name of its .desktop file. Set
    // before Initialize, which hands it to the platform; text that lasts as
    // long as the application does, such as a literal.
    std::string_view Title;
    // The name of the program's icon among its resources: the Windows
    // resource script's ICON, or on Qt the resource file of that alias.
    std::string_view Icon = "MAINICON";
    // The main window gets the taskbar button itself.
    bool MainFormOnTaskBar = false;
    TForm* MainForm = nullptr;

    // Starts the platform of the back end the program links, which defines
    // this (forms_backend): linking it is how a program chooses its
    // platform, and the main block reads the same on each.
    void Initialize();
    // Starts Platform, which the application holds from then on.
    void Initialize(forms::native::Backend& Platform);
    // The platform Initialize started; null before.
    forms::native::Backend* Platform() const { return platform_; }

    // Creates a form owned by the application; the first becomes the main
    // form. A form that could not be made stops the program (Stop).
    template <class T>
    void CreateForm(T*& Reference) {
        Reference = new T(this);
        if (!MainForm) MainForm = Reference;
        if (Reference->Error()) Stop(Reference->Error());
    }

    // Shows the main form and runs the message loop until it is closed;
    // returns at once where an error has stopped the program already.
    void Run();
    // What the process ends with: 0 for a normal close; set non-zero by
    // whatever ends the program abnormally (1 for an error at start).
    int ExitCode = 0;

    // Tells the user of an error, as the platform shows one. Before
    // Initialize there is no platform yet: the first such error waits, and
    // Initialize shows it once the platform has started.
    void ShowException(const forms::TError& E);

private:
    // Ends the program on an error: shows it (ShowException), sets ExitCode
    // to 1, and Run does nothing more.
    void Stop(const forms::TError& E);

    forms::native::Backend* platform_ = nullptr;
    forms::TError waiting_;  // for the platform, from before Initialize
};

extern TApplication* Application;

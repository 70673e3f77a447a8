// Forms built from their stored design, and the application that runs them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/Controls.h"
#include "forms/Design.h"
#include "forms/Reader.h"

enum class TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };

// A top-level window. A derived form's constructor calls ReadDesign with its
// stored design; the native window is made when the form is first shown.
// A form that could not be made says why in Error().
class TForm : public TWinControl {
    std::string GetCaption() const;
    void SetCaption(std::string Value);

public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    TProperty<std::string, TForm, &TForm::GetCaption, &TForm::SetCaption> Caption{this};
    int ClientWidth = 0;
    int ClientHeight = 0;
    TColor Color = clBtnFace;
    TFont Font;  // every control of the form uses it
    TPosition Position = TPosition::poDefaultPosOnly;
    TFormBorderStyle BorderStyle = TFormBorderStyle::bsSizeable;
    int BorderIcons = biSystemMenu | biMinimize | biMaximize;
    int PixelsPerInch = 96;  // the density the design was made at
    int TextHeight = 13;     // the height of a line of Font's text at that density

    bool ReadProperty(TReader& Reader, const forms::design::Property& Prop) override;

    // Why the form cannot be used: the first fault of its design, or of its
    // native window; empty while it is whole.
    const forms::TError& Error() const { return error_; }

    // Makes the native window and its controls, if they are not made yet.
    // False, with Error() saying why, where that cannot be done.
    bool HandleNeeded() { return HandleNeeded(false); }
    // The controls whose parent is this form, in tab order.
    std::vector<TControl*> TabOrderList() const;

    forms::native::Form* NativeForm() const;

protected:
    // Makes the controls the design names, sets their properties, binds them
    // to the form's fields and wires their events. False, with Error()
    // naming the design's line, for anything it does not know.
    bool ReadDesign(const forms::TDesignText& Design, const TPublished& Published);
    // Marks the form unusable, for a fault a derived form finds itself.
    void SetError(std::string Message);

    bool CreateNative(forms::native::Form& Parent) override;

private:
    friend class TApplication;
    // HandleNeeded for a window with a taskbar button of its own or without.
    bool HandleNeeded(bool OwnTaskbarButton);
    // What the window needs besides the form's properties: where it opens.
    forms::native::FormOptions WindowOptions(bool OwnTaskbarButton) const;
    bool ReadRoot(TReader& Reader, const forms::design::Object& Root);
    bool Fail(std::initializer_list<std::string_view> Message);

    std::string caption_;
    forms::TError error_;
};

// The program's run: its platform, its forms and how it ends. The main block
// sets the properties, calls Initialize, makes its forms and calls Run.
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

    // Starts the platform of this build (the back end the program links).
    void Initialize() { Initialize(forms::native::PlatformBackend()); }
    // Starts Backend's platform; every form is made on it from then on.
    void Initialize(forms::native::Backend& Backend);

    // Creates a form owned by the application; the first becomes the main
    // form. A form that could not be made is reported, and stops the program
    // (ExitCode 1).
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

    // Tells the user of an error, as the platform shows one: the platform
    // started, else the platform of this build, which shows it as far as it
    // can before it has started.
    void ShowException(const forms::TError& E) {
        (backend_ ? *backend_ : forms::native::PlatformBackend()).ShowError(E);
    }

private:
    // Reports an error that stops the program (ShowException): it ends with
    // ExitCode 1, and Run does nothing more.
    void Stop(const forms::TError& E);

    forms::native::Backend* backend_ = nullptr;
};

extern TApplication* Application;

// What a back end (forms/win32, forms/qt, forms/web) supplies: the platform
// the application starts and runs on, and the native window or widget behind
// each control. Only the component layer's sources and the back ends include
// this header (the layer's headers name its classes, nothing more), so a
// program sees none of it: it talks to TApplication, TForm, TCheckBox and
// TEdit.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "forms/Classes.h"

class TForm;
class TCheckBox;
class TEdit;

namespace forms::native {

// One native window or widget. The component owns what only the program
// changes (a caption, a check box's state) and writes it through; what the
// user changes comes back by itself: a check box's new state with its event
// (TCheckBox::Changed), an edit box's text when the program asks for it.
class Control {
public:
    virtual ~Control() = default;
    virtual void SetText(const std::string& Text) = 0;
    // Edit boxes only, whose text the user may have typed; no other control
    // is ever asked.
    virtual std::string GetText() const { return {}; }
    // Check boxes only; no other control is ever given a state.
    virtual void SetChecked(bool) {}
};

class Form : public Control {
public:
    // Shows the window as the application's main window, in the state the
    // platform asks for at start-up.
    virtual void ShowMain() = 0;
};

// What the program tells the platform of itself: TApplication's properties.
struct Program {
    std::string_view Title;  // its name in its messages, and on a desktop its name and its .desktop file's
    std::string_view Icon;   // the name of its icon among its resources
};

// Where a window opens, worked out by the core from TForm::Position.
enum class Placement {
    System,        // where the window system puts a new window (poDefault, poDefaultPosOnly)
    Designed,      // at the design's Left and Top (poDesigned, poDefaultSizeOnly)
    ScreenCenter,  // its frame centred on the screen (poScreenCenter)
};

// What a window needs besides its form's properties, from the core.
struct FormOptions {
    bool OwnTaskbarButton = false;  // the main form, with TApplication::MainFormOnTaskBar
    Placement Place = Placement::System;
    int Left = 0;  // for Placement::Designed, in the design's pixels
    int Top = 0;
};

// How an event loop came back from Backend::Run.
struct RunResult {
    enum Kind {
        Closed,     // the main window was closed: the forms may go, then Quit
        Failed,     // the loop cannot go on; Error says why
        Continues,  // the platform runs the loop itself (a page's): the forms must stay
    };
    Kind How = Closed;
    forms::TError Error;
};

// What a Create gives: the native window or widget, or, where the platform
// refused it, none and the system's reason ("Access is denied. (error 5)",
// empty where the platform says nothing), for the message that names the
// window.
template <class Peer>
struct Created {
    template <class Derived>
    Created(std::unique_ptr<Derived> Made) : Native(std::move(Made)) {}
    static Created Refused(const std::string& Reason) {
        Created refused(std::unique_ptr<Peer>{});
        refused.Reason = Reason;
        return refused;
    }
    std::unique_ptr<Peer> Native;
    std::string Reason;
};

// The layer's own words in the rare message that tells the user why a
// window cannot be made, around the window's name and the system's reason:
// "cannot create the window 'Form1': Access is denied. (error 5)", or on a
// Chinese system "无法创建窗口“Form1”：拒绝访问。（错误 5）". A platform hands
// the core the one its user reads, so one that never shows Chinese (the
// page) carries none.
struct Wording {
    std::string_view CannotCreate, Window, Control, Open, Close, Because;
};
extern const Wording EnglishWording;
extern const Wording ChineseWording;

// A platform. TApplication calls Start, then makes the forms on it, runs the
// loop for the main one and, once it is closed and the forms are freed, Quit.
class Backend {
public:
    virtual ~Backend() = default;
    // Readies the platform for Program before any window is made. A second
    // call may repeat what the first did, and is harmless.
    virtual void Start(const Program& Program) = 0;
    virtual Created<Form> CreateForm(TForm& Form, const FormOptions& Options) = 0;
    // The children are made after their form, in tab order; Parent is the
    // Form this back end made, so a back end may cast it to its own class.
    virtual Created<Control> CreateCheckBox(TCheckBox& Box, Form& Parent) = 0;
    virtual Created<Control> CreateEdit(TEdit& Edit, Form& Parent) = 0;
    // Shows Main as the application's main window and runs the event loop
    // for it until it is closed.
    virtual RunResult Run(Form& Main) = 0;
    // Tells the user of an error that stops the program, as the platform
    // shows one; before Start too, as far as the platform can.
    virtual void ShowError(const forms::TError& Error) = 0;
    // Frees what Start made, after a Run that came back Closed.
    virtual void Quit() = 0;
    // The words of the layer's messages in the language of the platform's
    // user: Chinese where the user's system is Chinese.
    virtual const Wording& UserWording() const { return EnglishWording; }
};

// Writes "Title: message" and a line break to standard error, for a back end
// whose user may see it there.
void WriteError(std::string_view Title, const forms::TError& Error);

}  // namespace forms::native

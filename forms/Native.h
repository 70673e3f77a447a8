// What a back end (forms/win32, forms/qt) supplies: the native window or
// widget behind each control. Only the component layer and the back ends see
// this header; a program talks to TForm, TCheckBox and TEdit.
#pragma once

#include <memory>
#include <string>

class TForm;
class TCheckBox;
class TEdit;

namespace forms::native {

// One native window or widget. Check boxes answer the state calls; for any
// other control they are never made.
class Control {
public:
    virtual ~Control() = default;
    virtual void SetText(const std::string& Text) = 0;
    virtual std::string GetText() const = 0;
    virtual void SetChecked(bool) {}
    virtual bool GetChecked() const { return false; }
};

class Form : public Control {
public:
    // Shows the window as the application's main window, in the state the
    // platform asks for at start-up.
    virtual void ShowMain() = 0;
};

// Each Create returns null where the platform refuses the window; the
// component layer then reports which one could not be made.
class Backend {
public:
    virtual ~Backend() = default;
    virtual std::unique_ptr<Form> CreateForm(TForm& Form) = 0;
    // The children are made after their form, in tab order; Parent is the
    // Form this back end made, so a back end may cast it to its own class.
    virtual std::unique_ptr<Control> CreateCheckBox(TCheckBox& Box, Form& Parent) = 0;
    virtual std::unique_ptr<Control> CreateEdit(TEdit& Edit, Form& Parent) = 0;
    // Why the last Create gave null, in the system's words, for the message
    // that names the window; empty where the platform says nothing.
    virtual std::string FailureReason() const { return {}; }
};

// Set by TApplication::Initialize. Until then components hold their
// properties without native windows, which is how the design can be read and
// checked where there is no window system at all.
Backend* CurrentBackend();
void SetBackend(Backend* Backend);

}  // namespace forms::native

// Forms built from their stored design, and the application that runs them.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "forms/Controls.h"
#include "forms/Design.h"

enum class TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };

// What a form class offers its design: its control fields and its handlers,
// each under the name the design uses for it.
class TPublished {
public:
    explicit TPublished(std::string_view ClassName) : className_(ClassName) {}

    template <class T>
    TPublished& Field(std::string_view Name, T*& Ref) {
        static_assert(std::is_base_of_v<TComponent, T>);
        fields_.push_back({Name, T::ClassName, [&Ref](TComponent* c) {
                               T* typed = dynamic_cast<T*>(c);
                               if (typed) Ref = typed;
                               return typed != nullptr;
                           }});
        return *this;
    }
    TPublished& Method(std::string_view Name, TNotifyEvent Handler) {
        methods_.push_back({Name, std::move(Handler)});
        return *this;
    }

    struct FieldEntry {
        std::string_view Name;
        std::string_view ClassName;
        std::function<bool(TComponent*)> Bind;  // false where the class does not fit
    };
    struct MethodEntry {
        std::string_view Name;
        TNotifyEvent Handler;
    };

    std::string_view ClassName() const { return className_; }
    const std::vector<FieldEntry>& Fields() const { return fields_; }
    const FieldEntry* FindField(std::string_view Name) const;
    const TNotifyEvent* FindMethod(std::string_view Name) const;

private:
    std::string_view className_;
    std::vector<FieldEntry> fields_;
    std::vector<MethodEntry> methods_;
};

// A top-level window. A derived form's constructor calls ReadDesign with its
// stored design; the native window is made when the form is first shown.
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

    bool ReadProperty(const forms::design::Property& Prop, const TPublished& Published) override;

    // Makes the native window and its controls, if they are not made yet.
    void HandleNeeded();
    // The controls whose parent is this form, in tab order.
    std::vector<TControl*> TabOrderList() const;

    forms::native::Form* NativeForm() const;

protected:
    // Makes the controls the design names, sets their properties, binds them
    // to the form's fields and wires their events. Throws EDesignError, naming
    // the design's line, for anything it does not know.
    void ReadDesign(const forms::TDesignText& Design, const TPublished& Published);

    void CreateNative(forms::native::Form& Parent) override;

private:
    std::string caption_;
};

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    void Initialize();
    // The main window gets the taskbar button itself.
    bool MainFormOnTaskBar = false;
    TForm* MainForm = nullptr;

    // Creates a form owned by the application; the first becomes the main form.
    template <class T>
    void CreateForm(T*& Reference) {
        Reference = new T(this);
        if (!MainForm) MainForm = Reference;
    }

    // Shows the main form and runs the message loop until it is closed.
    void Run();
    // What the process ends with: 0 for a normal close; set non-zero by
    // whatever ends the program abnormally.
    int ExitCode = 0;

    // Tells the user of an error that stops the program.
    void ShowException(const std::exception& E);

private:
    struct Impl;
    Impl* impl_ = nullptr;
};

extern TApplication* Application;

// The standard controls: the check box and the single-line edit box.
#pragma once

#include <string>
#include <string_view>

#include "forms/Controls.h"

// A two-state check box with its box to the left of its caption.
class TCheckBox : public TWinControl {
    std::string GetCaption() const;
    void SetCaption(std::string Value);
    bool GetChecked() const;
    void SetChecked(bool Value);

public:
    static constexpr std::string_view ClassName = "TCheckBox";
    explicit TCheckBox(TComponent* AOwner);

    TProperty<std::string, TCheckBox, &TCheckBox::GetCaption, &TCheckBox::SetCaption> Caption{this};
    // Setting it to a new state raises OnClick, just as a click does.
    TProperty<bool, TCheckBox, &TCheckBox::GetChecked, &TCheckBox::SetChecked> Checked{this};
    // Raised after every change of state: mouse, keyboard or code.
    TNotifyEvent OnClick;

    bool ReadProperty(TReader& Reader, const forms::design::Property& Prop) override;

    // The back end's word that the user has put the native box in state
    // Now: the box takes it as its own and raises OnClick. Nothing is asked
    // of the native box again, so a click crosses in once.
    void Changed(bool Now);

protected:
    // Raises OnClick.
    void Click();

    forms::native::Created<forms::native::Control> CreateNative(forms::native::Backend& Platform,
                                                                forms::native::Form& Parent) override;

private:
    // The box's own state and caption, from the design until the program or
    // the user changes them; the native box shows what these hold.
    std::string caption_;
    bool checked_ = false;
};

class TEdit : public TWinControl {
    std::string GetText() const;
    void SetText(std::string Value);

public:
    static constexpr std::string_view ClassName = "TEdit";
    explicit TEdit(TComponent* AOwner);

    TProperty<std::string, TEdit, &TEdit::GetText, &TEdit::SetText> Text{this};
    // What a screen reader calls the box, which shows no caption of its own;
    // nothing in the window shows it. Read when the native box is made.
    std::string AccessibleName;

    bool ReadProperty(TReader& Reader, const forms::design::Property& Prop) override;

protected:
    forms::native::Created<forms::native::Control> CreateNative(forms::native::Backend& Platform,
                                                                forms::native::Form& Parent) override;

private:
    std::string text_;
};

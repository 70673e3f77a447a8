/*
 * Both controls hold their values in fields that ReadProperty fills from the design, and write
 * later changes through to the native box once there is one. A check box's state changes, from
 * code through SetChecked or from the user through Changed, meet in Click.
 */
#include "forms/StdCtrls.h"

#include "forms/Native.h"
#include "forms/Reader.h"

namespace design = forms::design;

// --- TCheckBox --------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {}

std::string TCheckBox::GetCaption() const { return caption_; }

void TCheckBox::SetCaption(std::string Value) {
    // Goes before the move below, which leaves Value's contents unspecified.
    if (native_) native_->SetText(Value);
    caption_ = std::move(Value);
}

bool TCheckBox::GetChecked() const { return checked_; }

void TCheckBox::SetChecked(bool Value) {
    // Setting the present state raises nothing, so a handler that does so cannot recurse.
    if (checked_ == Value) return;
    // Stored before Click, so a handler that reads Checked sees the new state.
    checked_ = Value;
    if (native_) native_->SetChecked(Value);
    Click();
}

void TCheckBox::Changed(bool Now) {
    checked_ = Now;
    Click();
}

void TCheckBox::Click() {
    if (OnClick) OnClick(this);
}

bool TCheckBox::ReadProperty(TReader& Reader, const design::Property& Prop) {
    if (Prop.Name == "Caption") Reader.String(Prop, caption_);
    else if (Prop.Name == "Checked") Reader.Bool(Prop, checked_);  // where the box starts, not a change
    else if (Prop.Name == "OnClick") Reader.Event(Prop, *this, OnClick);
    else return TWinControl::ReadProperty(Reader, Prop);
    // True says the name is known, even where Reader refused the value; that fault stays in
    // Reader.Error().
    return true;
}

forms::native::Created<forms::native::Control> TCheckBox::CreateNative(forms::native::Backend& Platform,
                                                                   forms::native::Form& Parent) {
    return Platform.CreateCheckBox(*this, Parent);
}

// --- TEdit ------------------------------------------------------------------

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {}

// Typing does not update text_, so it answers only while there is no native box.
std::string TEdit::GetText() const { return native_ ? native_->GetText() : text_; }

void TEdit::SetText(std::string Value) {
    if (native_) native_->SetText(Value);
    text_ = std::move(Value);
}

bool TEdit::ReadProperty(TReader& Reader, const design::Property& Prop) {
    if (Prop.Name == "Text") Reader.String(Prop, text_);
    else if (Prop.Name == "AccessibleName") Reader.String(Prop, AccessibleName);
    else return TWinControl::ReadProperty(Reader, Prop);
    return true;
}

forms::native::Created<forms::native::Control> TEdit::CreateNative(forms::native::Backend& Platform,
                                                                   forms::native::Form& Parent) {
    return Platform.CreateEdit(*this, Parent);
}

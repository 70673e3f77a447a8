#include "forms/StdCtrls.h"

#include "forms/Forms.h"

namespace design = forms::design;

// --- TCheckBox --------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {}

std::string TCheckBox::GetCaption() const { return native_ ? native_->GetText() : caption_; }

void TCheckBox::SetCaption(std::string Value) {
    if (native_) native_->SetText(Value);
    caption_ = std::move(Value);
}

bool TCheckBox::GetChecked() const { return native_ ? native_->GetChecked() : checked_; }

void TCheckBox::SetChecked(bool Value) {
    if (GetChecked() == Value) return;
    if (native_) native_->SetChecked(Value);
    checked_ = Value;
    Click();
}

void TCheckBox::Click() {
    if (native_) checked_ = native_->GetChecked();
    if (OnClick) OnClick(this);
}

bool TCheckBox::ReadProperty(const design::Property& Prop, const TPublished& Published) {
    if (Prop.Name == "Caption") {
        caption_ = Prop.AsString();
    } else if (Prop.Name == "Checked") {
        checked_ = Prop.AsBool();  // a design's state is where the box starts, not a change
    } else if (Prop.Name == "OnClick") {
        const std::string& handler = Prop.AsIdent();
        const TNotifyEvent* method = Published.FindMethod(handler);
        if (!method) Prop.Fail("unknown handler '" + handler + "' for OnClick of '" + Name + "'");
        OnClick = *method;
    } else {
        return TWinControl::ReadProperty(Prop, Published);
    }
    return true;
}

void TCheckBox::CreateNative(forms::native::Form& Parent) {
    native_ = forms::native::CurrentBackend()->CreateCheckBox(*this, Parent);
}

// --- TEdit ------------------------------------------------------------------

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {}

std::string TEdit::GetText() const { return native_ ? native_->GetText() : text_; }

void TEdit::SetText(std::string Value) {
    if (native_) native_->SetText(Value);
    text_ = std::move(Value);
}

bool TEdit::ReadProperty(const design::Property& Prop, const TPublished& Published) {
    if (Prop.Name == "Text") {
        text_ = Prop.AsString();
        return true;
    }
    return TWinControl::ReadProperty(Prop, Published);
}

void TEdit::CreateNative(forms::native::Form& Parent) {
    native_ = forms::native::CurrentBackend()->CreateEdit(*this, Parent);
}

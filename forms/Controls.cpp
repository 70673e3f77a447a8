#include "forms/Controls.h"

#include <algorithm>

#include "forms/Native.h"
#include "forms/Reader.h"

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}
TControl::~TControl() { SetParent(nullptr); }

void TControl::SetParent(TWinControl* Value) {
    if (parent_ == Value) return;
    if (parent_) {
        auto& siblings = parent_->controls_;
        // A set parent_ means this control is in that list, so find cannot miss.
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    parent_ = Value;
    if (parent_) parent_->controls_.push_back(this);
}

// Controls that outlive their parent (they have another owner) keep no
// pointer to it.
TWinControl::~TWinControl() {
    // Children this control owns are freed later, by ~TComponent, when controls_ is gone; a null
    // parent_ makes their SetParent(nullptr) return at once.
    for (TComponent* control : controls_) static_cast<TControl*>(control)->parent_ = nullptr;
}

forms::native::Created<forms::native::Control> TControl::CreateNative(forms::native::Backend&, forms::native::Form&) {
    return forms::native::Created<forms::native::Control>::Refused("no platform makes it as a form's control");
}

bool TControl::ReadProperty(TReader& Reader, const forms::design::Property& Prop) {
    const std::string& n = Prop.Name;
    if (n == "Left") Reader.Int(Prop, Left);
    else if (n == "Top") Reader.Int(Prop, Top);
    else if (n == "Width") Reader.Int(Prop, Width);
    else if (n == "Height") Reader.Int(Prop, Height);
    else if (n == "TabOrder") Reader.Int(Prop, TabOrder);
    else if (n == "TabStop") Reader.Bool(Prop, TabStop);
    else return false;
    return true;
}

// Visual controls: where they sit, their font and colours, their native peer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/Classes.h"
#include "forms/Graphics.h"

namespace forms::design { struct Property; }
class TReader;

// The native peers a back end makes (forms/Native.h), named here only: the
// program never sees what they are.
namespace forms::native {
class Backend;
class Control;
class Form;
struct FormOptions;
template <class Peer>
struct Created;
}  // namespace forms::native

class TWinControl;

class TControl : public TComponent {
    TWinControl* GetParent() const { return parent_; }
    void SetParent(TWinControl* Value);

public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    // The place and size in the design, in pixels at the design's density.
    // The back end scales them once, when it makes the native control.
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int TabOrder = -1;  // -1 until the design gives one
    bool TabStop = true;

    // The window it sits in, which lists it among its Controls.
    TProperty<TWinControl*, TControl, &TControl::GetParent, &TControl::SetParent> Parent{this};

    // Reads one property of the stored design; false where this class has no
    // property of that name. A value of the wrong kind is the reader's error.
    virtual bool ReadProperty(TReader& Reader, const forms::design::Property& Prop);

    forms::native::Control* Native() const { return native_.get(); }

protected:
    friend class TForm;
    // Makes the native control on Platform, whose Parent exists already.
    // Refused unless the class is one a back end makes as a form's control
    // (TCheckBox, TEdit): a form is a top-level window, never another's.
    virtual forms::native::Created<forms::native::Control> CreateNative(forms::native::Backend& Platform,
                                                                        forms::native::Form& Parent);
    std::unique_ptr<forms::native::Control> native_;

private:
    friend class TWinControl;
    TWinControl* parent_ = nullptr;
};

// A control that holds others: those whose Parent it is, in the order they
// were put there.
class TWinControl : public TControl {
public:
    using TControl::TControl;
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int Index) const { return static_cast<TControl*>(controls_[static_cast<std::size_t>(Index)]); }

private:
    friend class TControl;
    // Every one a TControl, held as the owners' lists hold components, so
    // that one copy of std::vector's growth code serves both kinds of list.
    std::vector<TComponent*> controls_;
};

// Forms built from their stored design.
#pragma once

#include <initializer_list>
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

    // Makes the native window and its controls on Platform, if they are not
    // made yet; the main form gets a taskbar button of its own where
    // OwnTaskbarButton says so. All or nothing: false, with Error() saying
    // why, where the platform refuses any of them, and then none is left
    // made, so that another call tries them all again. A form whose design
    // could not be read gets none.
    bool HandleNeeded(forms::native::Backend& Platform, bool OwnTaskbarButton = false);
    // The controls whose parent is this form, in tab order.
    std::vector<TControl*> TabOrderList() const;

    forms::native::Form* NativeForm() const;

protected:
    // Makes the controls the design names, sets their properties, binds them
    // to the form's fields and wires their events. False, with Error()
    // naming the design's line, for anything it does not know.
    bool ReadDesign(const forms::TDesignText& Design, const TPublished& Published);
    // Marks the form unusable, Error() the message joined from its parts: for
    // a fault the form finds itself, or a derived form does. False, for
    // `return Fail(...)`.
    bool Fail(std::initializer_list<std::string_view> Message);

private:
    // What the window needs besides the form's properties: where it opens.
    forms::native::FormOptions WindowOptions(bool OwnTaskbarButton) const;
    bool ReadRoot(TReader& Reader, const forms::design::Object& Root);

    std::string caption_;
    forms::TError error_;
    bool windowFault_ = false;  // error_ is a refused window's, not the design's
};

#include "forms/Forms.h"

#include "forms/Native.h"

namespace design = forms::design;

const forms::native::Wording forms::native::EnglishWording{"cannot create the ", "window", "control", " '", "'", ": "};
const forms::native::Wording forms::native::ChineseWording{"无法创建", "窗口", "控件", "“", "”", "："};

// --- TForm ------------------------------------------------------------------

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {}

TForm::~TForm() {
    // The controls' native windows go before the form's own.
    DestroyComponents();
}

std::string TForm::GetCaption() const { return caption_; }

// The native window is given the text first, because the move below leaves Value unspecified.
void TForm::SetCaption(std::string Value) {
    if (native_) native_->SetText(Value);
    caption_ = std::move(Value);
}

// True means the name is known, not that its value was good: a value of the wrong kind is left in
// Reader.Error(), which ReadRoot checks after each property. Names are compared exactly, case
// included, and one not listed here goes to TWinControl, whose answer is then the result.
bool TForm::ReadProperty(TReader& Reader, const design::Property& Prop) {
    const std::string& n = Prop.Name;
    if (n == "Caption") {
        std::string caption;
        // Assigning to Caption goes through SetCaption; when the value cannot be read, the old
        // caption stays.
        if (Reader.String(Prop, caption)) Caption = std::move(caption);
    } else if (n == "ClientWidth") Reader.Int(Prop, ClientWidth);
    else if (n == "ClientHeight") Reader.Int(Prop, ClientHeight);
    else if (n == "Color") Reader.Color(Prop, Color);
    else if (n == "Font.Name") Reader.String(Prop, Font.Name);
    else if (n == "Font.Height") Reader.Int(Prop, Font.Height);
    else if (n == "Font.Color") Reader.Color(Prop, Font.Color);
    else if (n == "Font.Charset") {
        // The charset may be written as a number or as one of two names: DEFAULT_CHARSET gives 1
        // and ANSI_CHARSET gives 0.
        if (Prop.Value.Kind == design::ValueKind::Integer) Reader.Int(Prop, Font.Charset);
        else Reader.Ident(Prop, {{"DEFAULT_CHARSET", fcDefaultCharset}, {"ANSI_CHARSET", 0}}, Font.Charset);
    } else if (n == "Font.Style")
        Reader.Set(Prop, {{"fsBold", static_cast<int>(TFontStyle::fsBold)},
                          {"fsItalic", static_cast<int>(TFontStyle::fsItalic)},
                          {"fsUnderline", static_cast<int>(TFontStyle::fsUnderline)},
                          {"fsStrikeOut", static_cast<int>(TFontStyle::fsStrikeOut)}},
                   Font.Style);
    else if (n == "Position")
        Reader.Enum(Prop,
                    {{"poDesigned", 0}, {"poDefault", 1}, {"poDefaultPosOnly", 2}, {"poDefaultSizeOnly", 3},
                     {"poScreenCenter", 4}},
                    Position);
    else if (n == "BorderStyle")
        Reader.Enum(Prop,
                    {{"bsNone", 0}, {"bsSingle", 1}, {"bsSizeable", 2}, {"bsDialog", 3}, {"bsToolWindow", 4},
                     {"bsSizeToolWin", 5}},
                    BorderStyle);
    else if (n == "BorderIcons")
        Reader.Set(Prop,
                   {{"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize}, {"biMaximize", biMaximize},
                    {"biHelp", biHelp}},
                   BorderIcons);
    else if (n == "PixelsPerInch") Reader.Int(Prop, PixelsPerInch);
    else if (n == "TextHeight") Reader.Int(Prop, TextHeight);
    else return TWinControl::ReadProperty(Reader, Prop);
    return true;
}

// A design that does not parse is never applied, so a syntax error leaves the form's properties
// and controls as they were. A fault found later, in ReadRoot, can leave the form partly filled.
bool TForm::ReadDesign(const forms::TDesignText& Design, const TPublished& Published) {
    design::Object root;
    error_ = design::Parse(Design, root);
    if (error_) return false;
    TReader reader(Design.Name, Published);
    const bool read = ReadRoot(reader, root);
    error_ = reader.Error();
    return read && !error_;
}

// The form's own properties, then each control: made from the class its
// field holds, bound to that field, and given its properties.
bool TForm::ReadRoot(TReader& Reader, const design::Object& Root) {
    const TPublished& published = Reader.Published();
    const std::string& form = Root.ClassName;
    if (form != published.ClassName())
        return Reader.Fail(Root.Line, {"the design is of class '", form, "', not '", published.ClassName(), "'"});
    Name = Root.Name;
    for (const design::Property& prop : Root.Properties) {
        // An unknown name is reported with the property's own line; a known name with a bad value
        // has already put its error in the reader, so the next check only has to stop.
        if (!ReadProperty(Reader, prop)) return Reader.Fail(prop.Line, {"unknown property '", prop.Name, "' of ", form});
        if (Reader.Error()) return false;
    }

    for (const design::Object& obj : Root.Children) {
        // Controls made earlier in this loop are already owned and named, so a repeated name is
        // caught here, before a second control is made for the same field.
        if (FindComponent(obj.Name)) return Reader.Fail(obj.Line, {"a second control named '", obj.Name, "'"});
        const TPublished::FieldEntry* field = published.FindField(obj.Name);
        if (!field)
            return Reader.Fail(obj.Line, {"unknown control '", obj.Name, "': ", form, " has no field of that name"});
        if (!published.HasClass(obj.ClassName))
            return Reader.Fail(obj.Line, {"unknown class '", obj.ClassName, "' of '", obj.Name, "'"});
        // Create makes the field's class whatever the design says, so a differing class must be
        // refused before the properties are read against the wrong type.
        if (obj.ClassName != field->ClassName)
            return Reader.Fail(obj.Line, {"'", obj.Name, "' is a ", obj.ClassName, " here, but ", form, ".", obj.Name,
                                          " is a ", field->ClassName});
        // The form is the owner, so a control made before a later fault is still freed with the
        // form. The name is set straight away because FindComponent relies on it, both for
        // duplicates and for the final check of the fields.
        TControl* control = field->Create(this);
        control->Name = obj.Name;
        control->Parent = this;
        for (const design::Property& prop : obj.Properties) {
            if (!control->ReadProperty(Reader, prop))
                return Reader.Fail(prop.Line,
                                   {"unknown property '", prop.Name, "' of ", obj.ClassName, " '", obj.Name, "'"});
            if (Reader.Error()) return false;
        }
        // The parser accepts deeper nesting, but only the form can hold controls here; the message
        // names the line of the first nested object.
        if (!obj.Children.empty())
            return Reader.Fail(obj.Children.front().Line,
                               {"'", obj.Name, "' is a ", obj.ClassName, " and holds no controls"});
    }
    // A field is bound where the form owns the control of its name, made above.
    for (const TPublished::FieldEntry& field : published.Fields())
        if (!FindComponent(field.Name))
            return Reader.Fail(Root.Line, {"'", field.Name, "' of ", form, " is missing from the design"});
    return true;
}

bool TForm::Fail(std::initializer_list<std::string_view> Message) {
    error_ = {forms::Concat(Message), 0};
    return false;
}

std::vector<TControl*> TForm::TabOrderList() const {
    std::vector<TControl*> controls(static_cast<std::size_t>(ControlCount()));
    for (std::size_t i = 0; i < controls.size(); ++i) controls[i] = Controls(static_cast<int>(i));
    // An insertion sort, stable, as nine controls need no more. A control
    // with no TabOrder of its own (-1, as unsigned the largest) comes after
    // those that have one.
    auto key = [](const TControl* c) { return static_cast<unsigned>(c->TabOrder); };
    // Controls with TabOrder 2, -1 and 0 come out as 0, 2, -1: the 0 moves past both others, while
    // -1 counts as 4294967295 and stays last. The strict comparison keeps controls with equal keys
    // in their original order.
    for (std::size_t i = 1; i < controls.size(); ++i) {
        TControl* c = controls[i];
        std::size_t j = i;
        for (; j > 0 && key(controls[j - 1]) > key(c); --j) controls[j] = controls[j - 1];
        controls[j] = c;
    }
    return controls;
}

// The cast holds because HandleNeeded fills native_ from CreateForm; before that the result is
// null.
forms::native::Form* TForm::NativeForm() const { return static_cast<forms::native::Form*>(native_.get()); }

forms::native::FormOptions TForm::WindowOptions(bool OwnTaskbarButton) const {
    using forms::native::Placement;
    // This start value also covers a Position outside the listed cases. Left and Top are passed on
    // for every placement, though they matter only for Designed.
    Placement place = Placement::System;
    switch (Position) {
        case TPosition::poDefault:
        case TPosition::poDefaultPosOnly: place = Placement::System; break;
        case TPosition::poDesigned:
        case TPosition::poDefaultSizeOnly: place = Placement::Designed; break;
        case TPosition::poScreenCenter: place = Placement::ScreenCenter; break;
    }
    return {OwnTaskbarButton, place, Left, Top};
}

bool TForm::HandleNeeded(forms::native::Backend& Platform, bool OwnTaskbarButton) {
    if (native_) return true;
    if (error_ && !windowFault_) return false;  // a design that could not be read gets no window
    error_ = {};  // what an earlier call could not make, this one tries afresh
    windowFault_ = false;
    // The window or control the system refused, with the system's reason,
    // in the user's language, which is asked only then.
    auto refused = [&](bool Window, std::string_view Refused, std::string_view Why) {
        windowFault_ = true;
        const forms::native::Wording& words = Platform.UserWording();
        return Fail({words.CannotCreate, Window ? words.Window : words.Control, words.Open, Refused, words.Close,
                     Why.empty() ? "" : words.Because, Why});
    };
    forms::native::Created<forms::native::Form> form = Platform.CreateForm(*this, WindowOptions(OwnTaskbarButton));
    if (!form.Native) return refused(true, Name, form.Reason);
    native_ = std::move(form.Native);
    const std::vector<TControl*> controls = TabOrderList();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        forms::native::Created<forms::native::Control> made = controls[i]->CreateNative(Platform, *NativeForm());
        if (!made.Native) {
            const std::string& name = controls[i]->Name;
            // All or nothing: what was made goes again, the last first and
            // the window after its controls, so that no half-made form stays
            // behind and a second call makes every one.
            for (std::size_t j = i; j > 0; --j) controls[j - 1]->native_.reset();
            native_.reset();
            return refused(false, name, made.Reason);
        }
        controls[i]->native_ = std::move(made.Native);
    }
    return true;
}

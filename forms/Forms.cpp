#include "forms/Forms.h"

#include <algorithm>
#include <memory>

#include "forms/StdCtrls.h"

namespace forms::native {
namespace {
Backend* current = nullptr;
}
Backend* CurrentBackend() { return current; }
void SetBackend(Backend* B) { current = B; }
}  // namespace forms::native

using forms::EDesignError;
namespace design = forms::design;

// --- TControl ---------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}
TControl::~TControl() = default;

bool TControl::ReadProperty(const design::Property& Prop, const TPublished&) {
    const std::string& n = Prop.Name;
    if (n == "Left") Left = Prop.AsInt();
    else if (n == "Top") Top = Prop.AsInt();
    else if (n == "Width") Width = Prop.AsInt();
    else if (n == "Height") Height = Prop.AsInt();
    else if (n == "TabOrder") TabOrder = Prop.AsInt();
    else if (n == "TabStop") TabStop = Prop.AsBool();
    else return false;
    return true;
}

// --- TPublished ---------------------------------------------------------------

const TPublished::FieldEntry* TPublished::FindField(std::string_view Name) const {
    for (const FieldEntry& f : fields_)
        if (f.Name == Name) return &f;
    return nullptr;
}

const TNotifyEvent* TPublished::FindMethod(std::string_view Name) const {
    for (const MethodEntry& m : methods_)
        if (m.Name == Name) return &m.Handler;
    return nullptr;
}

// --- TForm ------------------------------------------------------------------

namespace {

struct Named {
    const char* Name;
    int Value;
};

// Looks a design identifier up in a table of the names a property accepts.
int Lookup(const design::Property& prop, const std::string& word, std::initializer_list<Named> names) {
    for (const Named& n : names)
        if (word == n.Name) return n.Value;
    prop.Fail("'" + word + "' is not a value of '" + prop.Name + "'");
}

TColor ReadColor(const design::Property& prop) {
    if (prop.Value.Kind == design::ValueKind::Integer) return static_cast<TColor>(prop.Value.Integer);
    return Lookup(prop, prop.AsIdent(),
                  {{"clBtnFace", clBtnFace}, {"clWindowText", clWindowText}, {"clWindow", clWindow}});
}

int ReadSet(const design::Property& prop, std::initializer_list<Named> names) {
    int bits = 0;
    for (const std::string& item : prop.AsSet()) bits |= Lookup(prop, item, names);
    return bits;
}

// The classes a design may name for the controls of a form.
TControl* CreateControl(const design::Object& obj, TComponent* owner) {
    if (obj.ClassName == TCheckBox::ClassName) return new TCheckBox(owner);
    if (obj.ClassName == TEdit::ClassName) return new TEdit(owner);
    return nullptr;
}

}  // namespace

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {}

TForm::~TForm() {
    // The controls' native windows go before the form's own.
    DestroyComponents();
}

std::string TForm::GetCaption() const { return native_ ? native_->GetText() : caption_; }

void TForm::SetCaption(std::string Value) {
    if (native_) native_->SetText(Value);
    caption_ = std::move(Value);
}

bool TForm::ReadProperty(const design::Property& Prop, const TPublished& Published) {
    const std::string& n = Prop.Name;
    if (n == "Caption") Caption = Prop.AsString();
    else if (n == "ClientWidth") ClientWidth = Prop.AsInt();
    else if (n == "ClientHeight") ClientHeight = Prop.AsInt();
    else if (n == "Color") Color = ReadColor(Prop);
    else if (n == "Font.Name") Font.Name = Prop.AsString();
    else if (n == "Font.Height") Font.Height = Prop.AsInt();
    else if (n == "Font.Color") Font.Color = ReadColor(Prop);
    else if (n == "Font.Charset")
        Font.Charset = Prop.Value.Kind == design::ValueKind::Integer
                           ? Prop.AsInt()
                           : Lookup(Prop, Prop.AsIdent(), {{"DEFAULT_CHARSET", fcDefaultCharset}, {"ANSI_CHARSET", 0}});
    else if (n == "Font.Style")
        Font.Style = ReadSet(Prop, {{"fsBold", static_cast<int>(TFontStyle::fsBold)},
                                    {"fsItalic", static_cast<int>(TFontStyle::fsItalic)},
                                    {"fsUnderline", static_cast<int>(TFontStyle::fsUnderline)},
                                    {"fsStrikeOut", static_cast<int>(TFontStyle::fsStrikeOut)}});
    else if (n == "Position")
        Position = static_cast<TPosition>(Lookup(Prop, Prop.AsIdent(),
                                                 {{"poDesigned", 0},
                                                  {"poDefault", 1},
                                                  {"poDefaultPosOnly", 2},
                                                  {"poDefaultSizeOnly", 3},
                                                  {"poScreenCenter", 4}}));
    else if (n == "BorderStyle")
        BorderStyle = static_cast<TFormBorderStyle>(Lookup(Prop, Prop.AsIdent(),
                                                           {{"bsNone", 0},
                                                            {"bsSingle", 1},
                                                            {"bsSizeable", 2},
                                                            {"bsDialog", 3},
                                                            {"bsToolWindow", 4},
                                                            {"bsSizeToolWin", 5}}));
    else if (n == "BorderIcons")
        BorderIcons = ReadSet(Prop, {{"biSystemMenu", biSystemMenu},
                                     {"biMinimize", biMinimize},
                                     {"biMaximize", biMaximize},
                                     {"biHelp", biHelp}});
    else if (n == "PixelsPerInch") PixelsPerInch = Prop.AsInt();
    else if (n == "TextHeight") TextHeight = Prop.AsInt();
    else return TWinControl::ReadProperty(Prop, Published);
    return true;
}

void TForm::ReadDesign(const forms::TDesignText& Design, const TPublished& Published) {
    const design::Object root = design::Parse(Design);
    auto fail = [&](int line, const std::string& message) -> void { throw EDesignError(Design.Name, line, message); };

    if (root.ClassName != Published.ClassName())
        fail(root.Line, "the design is of class '" + root.ClassName + "', not '" + std::string(Published.ClassName()) + "'");
    Name = root.Name;
    for (const design::Property& prop : root.Properties)
        if (!ReadProperty(prop, Published))
            fail(prop.Line, "unknown property '" + prop.Name + "' of " + root.ClassName);

    std::vector<std::string_view> bound;
    for (const design::Object& obj : root.Children) {
        if (FindComponent(obj.Name)) fail(obj.Line, "a second control named '" + obj.Name + "'");
        const TPublished::FieldEntry* field = Published.FindField(obj.Name);
        if (!field) fail(obj.Line, "unknown control '" + obj.Name + "': " + root.ClassName + " has no field of that name");
        TControl* control = CreateControl(obj, this);
        if (!control) fail(obj.Line, "unknown class '" + obj.ClassName + "' of '" + obj.Name + "'");
        control->Name = obj.Name;
        control->Parent = this;
        if (!field->Bind(control))
            fail(obj.Line, "'" + obj.Name + "' is a " + obj.ClassName + " here, but " + root.ClassName + "." +
                               obj.Name + " is a " + std::string(field->ClassName));
        bound.push_back(field->Name);
        for (const design::Property& prop : obj.Properties)
            if (!control->ReadProperty(prop, Published))
                fail(prop.Line, "unknown property '" + prop.Name + "' of " + obj.ClassName + " '" + obj.Name + "'");
        if (!obj.Children.empty())
            fail(obj.Children.front().Line, "'" + obj.Name + "' is a " + obj.ClassName + " and holds no controls");
    }
    for (const TPublished::FieldEntry& field : Published.Fields())
        if (std::find(bound.begin(), bound.end(), field.Name) == bound.end())
            fail(root.Line, "'" + std::string(field.Name) + "' of " + root.ClassName + " is missing from the design");
}

std::vector<TControl*> TForm::TabOrderList() const {
    std::vector<TControl*> controls;
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* control = dynamic_cast<TControl*>(Components(i));
        if (control && control->Parent == this) controls.push_back(control);
    }
    // A control with no TabOrder of its own comes after those that have one.
    std::stable_sort(controls.begin(), controls.end(), [](const TControl* a, const TControl* b) {
        unsigned ka = static_cast<unsigned>(a->TabOrder), kb = static_cast<unsigned>(b->TabOrder);
        return ka < kb;
    });
    return controls;
}

forms::native::Form* TForm::NativeForm() const { return static_cast<forms::native::Form*>(native_.get()); }

void TForm::HandleNeeded() {
    if (native_) return;
    forms::native::Backend* backend = forms::native::CurrentBackend();
    if (!backend) throw Exception("a form was shown before TApplication::Initialize");
    native_ = backend->CreateForm(*this);
    for (TControl* control : TabOrderList()) control->CreateNative(*NativeForm());
}

void TForm::CreateNative(forms::native::Form&) {
    throw Exception("a form is a top-level window and has no parent");
}

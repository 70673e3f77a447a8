/*
 * Finds published fields, classes and handlers by name, and turns a design's parsed values into
 * typed C++ values. Each reading call checks the value's kind, converts it, and writes Out only on
 * success, so a component's default survives a bad value. The words of Ident, Set and Color are
 * matched in Lookup, while Event searches the TPublished table. Failures meet in Fail, which fills
 * the one error slot the calls share.
 */
#include "forms/Reader.h"

using forms::design::Property;
using forms::design::ValueKind;

// --- TPublished ---------------------------------------------------------------

const TPublished::FieldEntry* TPublished::FindField(std::string_view Name) const {
    // The first entry wins where two share a name. The result points into fields_, so it holds
    // only until Field() next grows the vector.
    for (const FieldEntry& f : fields_)
        if (f.Name == Name) return &f;
    return nullptr;
}

bool TPublished::HasClass(std::string_view ClassName) const {
    for (const FieldEntry& f : fields_)
        if (f.ClassName == ClassName) return true;
    return false;
}

const TNotifyEvent* TPublished::FindMethod(std::string_view Name) const {
    for (const MethodEntry& m : methods_)
        if (m.Name == Name) return &m.Handler;
    return nullptr;
}

// --- TReader --------------------------------------------------------------------

namespace {

const char* KindName(ValueKind kind) {
    // No default case, so a compiler that warns of unhandled enumerators points here when
    // ValueKind gains one.
    switch (kind) {
        case ValueKind::Integer: return "a number";
        case ValueKind::String: return "a string";
        case ValueKind::Identifier: return "a name";
        case ValueKind::Set: return "a set";
    }
    return "a value";
}

}  // namespace

bool TReader::Fail(int Line, std::initializer_list<std::string_view> Message) {
    if (!error_) error_ = forms::DesignError(file_, Line, forms::Concat(Message));
    return false;
}

bool TReader::Expect(const Property& Prop, ValueKind Kind) {
    if (Prop.Value.Kind == Kind) return true;
    // Int on a Width given as a string reports: 'Width' takes a number, not a string.
    return Fail(Prop.Line, {"'", Prop.Name, "' takes ", KindName(Kind), ", not ", KindName(Prop.Value.Kind)});
}

bool TReader::Int(const Property& Prop, int& Out) {
    if (!Expect(Prop, ValueKind::Integer)) return false;
    Out = static_cast<int>(Prop.Value.Integer);
    return true;
}

bool TReader::String(const Property& Prop, std::string& Out) {
    if (!Expect(Prop, ValueKind::String)) return false;
    Out = Prop.Value.Text;
    return true;
}

bool TReader::Bool(const Property& Prop, bool& Out) {
    if (!Expect(Prop, ValueKind::Identifier)) return false;
    const std::string& word = Prop.Value.Text;
    if (forms::design::SameText(word, "True")) Out = true;
    else if (forms::design::SameText(word, "False")) Out = false;
    else return Fail(Prop.Line, {"'", Prop.Name, "' takes True or False, not '", word, "'"});
    return true;
}

bool TReader::Color(const Property& Prop, TColor& Out) {
    if (Prop.Value.Kind == ValueKind::Integer) {
        Out = static_cast<TColor>(Prop.Value.Integer);
        return true;
    }
    // Out binds to Ident's int&, so TColor must stay an alias of int.
    return Ident(Prop, {{"clBtnFace", clBtnFace}, {"clWindowText", clWindowText}, {"clWindow", clWindow}}, Out);
}

bool TReader::Ident(const Property& Prop, std::initializer_list<TIdent> Names, int& Out) {
    return Expect(Prop, ValueKind::Identifier) && Lookup(Prop, Prop.Value.Text, Names, Out);
}

bool TReader::Set(const Property& Prop, std::initializer_list<TIdent> Names, int& Out) {
    if (!Expect(Prop, ValueKind::Set)) return false;
    // Gathered apart from Out, so a bad second item leaves Out as it was. Items worth 1 and 4 give
    // 5, a repeated item changes nothing, and an empty set stores 0.
    int bits = 0;
    for (const std::string& item : Prop.Value.Items) {
        int bit = 0;
        if (!Lookup(Prop, item, Names, bit)) return false;
        bits |= bit;
    }
    Out = bits;
    return true;
}

bool TReader::Event(const Property& Prop, const TComponent& Component, TNotifyEvent& Out) {
    if (!Expect(Prop, ValueKind::Identifier)) return false;
    const TNotifyEvent* method = published_.FindMethod(Prop.Value.Text);
    if (!method)
        return Fail(Prop.Line, {"unknown handler '", Prop.Value.Text, "' for ", Prop.Name, " of '", Component.Name, "'"});
    Out = *method;
    return true;
}

bool TReader::Lookup(const Property& Prop, const std::string& Word, std::initializer_list<TIdent> Names, int& Out) {
    // Exact match, case included: clwindow does not find clWindow.
    for (const TIdent& n : Names)
        if (Word == n.Name) {
            Out = n.Value;
            return true;
        }
    return Fail(Prop.Line, {"'", Word, "' is not a value of '", Prop.Name, "'"});
}

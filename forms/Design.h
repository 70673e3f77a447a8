// The stored design of a form, in the text form-description style:
//
//   object Form1: TForm1
//     Caption = #32465#23450
//     BorderIcons = [biSystemMenu, biMinimize]
//     object CheckBox1: TCheckBox
//       Left = 24
//       OnClick = CheckBox1Click
//     end
//   end
//
// One `Name = value` a line; values are integers, strings (quoted parts and
// #code UTF-16 units, joined), identifiers and sets of identifiers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/Classes.h"

namespace forms {

// A design as the build embeds it: the file's name, for messages, and its text.
struct TDesignText {
    std::string_view Name;
    std::string_view Text;
};

// A design that cannot be read or applied. what() reads "Unit1.dfm(12): ...".
class EDesignError : public Exception {
public:
    EDesignError(std::string_view File, int Line, const std::string& Message);
    int Line() const { return line_; }

private:
    int line_;
};

namespace design {

enum class ValueKind { Integer, String, Identifier, Set };

struct Value {
    ValueKind Kind = ValueKind::Integer;
    long long Integer = 0;
    std::string Text;                 // a string's UTF-8 text, or an identifier
    std::vector<std::string> Items;   // a set's identifiers
};

struct Property {
    std::string Name;  // may be dotted: Font.Height
    design::Value Value;
    int Line = 0;
    std::string_view File;

    // The value as the kind a reader expects; otherwise EDesignError at Line.
    int AsInt() const;
    const std::string& AsString() const;
    const std::string& AsIdent() const;
    const std::vector<std::string>& AsSet() const;
    bool AsBool() const;
    [[noreturn]] void Fail(const std::string& Message) const;
};

struct Object {
    std::string Name;
    std::string ClassName;
    int Line = 0;
    std::vector<Property> Properties;
    std::vector<Object> Children;
};

// Parses a whole design: one root object and nothing after it.
Object Parse(const TDesignText& Design);

}  // namespace design
}  // namespace forms

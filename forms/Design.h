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

// An error found at a line of a design: its message reads "Unit1.dfm(12): Reason".
TError DesignError(std::string_view File, int Line, std::string_view Reason);

namespace design {

// How deep objects may nest, the root being level 1. A form is two levels
// deep; the limit keeps a broken design from taking the reader's stack.
inline constexpr int MaxNesting = 64;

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
};

struct Object {
    std::string Name;
    std::string ClassName;
    int Line = 0;
    std::vector<Property> Properties;
    std::vector<Object> Children;
};

// Keywords and the names True and False are the same in any case: "End", "true".
bool SameText(std::string_view A, std::string_view B);

// Parses a whole design, one root object and nothing after it, into Root.
// Returns the first fault, naming its line; Root is then incomplete.
[[nodiscard]] TError Parse(const TDesignText& Design, Object& Root);

}  // namespace design
}  // namespace forms

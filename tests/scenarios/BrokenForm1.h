// TForm1 made from its design with one width written as a string, for the
// back ends' tests of a start that cannot read its design, which make it
// with TApplication::CreateForm.
#pragma once

#include <algorithm>
#include <string>

#include "forms/Application.h"
#include "ui/Unit1.h"

class TBrokenForm1 : public TForm1 {
public:
    explicit TBrokenForm1(TComponent* Owner) : TForm1(Owner, {"Unit1.dfm", Text()}) {}

    static const std::string& Text() {
        static const std::string text = [] {
            std::string t(Unit1_dfm.Text);
            t.replace(t.find("Width = 97"), 10, "Width = 'wide'");
            return t;
        }();
        return text;
    }

    // What the user must be told: the broken line and the reason.
    static std::string Message() {
        const std::string& t = Text();
        const auto line = 1 + std::count(t.begin(), t.begin() + static_cast<long>(t.find("'wide'")), '\n');
        return "Unit1.dfm(" + std::to_string(line) + "): 'Width' takes a number, not a string";
    }
};

// The window as the program builds it from its design: a TForm1 read from
// the embedded Unit1.dfm by the component layer, with no native window made
// (none is until a form is first shown, so this works with or without a
// window system). The UI tests of every platform check the real window
// against this table; DesignTest.cpp alone checks, by hand, that the table
// is the one users expect.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Design.h"
#include "ui/Unit1.h"

struct DesignedControl {
    std::string Name;            // "CheckBox1"
    std::string ClassName;       // "TCheckBox" or "TEdit", as the design names it
    int Left, Top, Width, Height;  // at the design's PixelsPerInch
    std::string Caption;         // a check box's; empty for the edit box
    // What a screen reader says for it: a box's caption, the edit box's
    // AccessibleName ("绑定值").
    std::string AccessibleName;
    bool IsCheckBox() const { return ClassName == TCheckBox::ClassName; }
};

struct DesignedWindow {
    std::string Caption;
    int ClientWidth, ClientHeight;
    TFont Font;
    int PixelsPerInch, TextHeight;
    std::vector<DesignedControl> Controls;  // in tab order
};

// The embedded design, read once. A design that cannot be read stops the
// test program at once, with the reader's message: nothing could be checked.
inline const DesignedWindow& Designed() {
    static const DesignedWindow window = [] {
        const TForm1 form(nullptr);
        forms::design::Object root;
        const forms::TError parsed = forms::design::Parse(Unit1_dfm, root);
        const forms::TError& error = parsed ? parsed : form.Error();
        if (error) {
            std::fprintf(stderr, "the window's design cannot be read: %s\n", error.Message.c_str());
            std::exit(2);
        }
        DesignedWindow w{form.Caption, form.ClientWidth, form.ClientHeight, form.Font, form.PixelsPerInch,
                         form.TextHeight, {}};
        for (TControl* c : form.TabOrderList()) {
            DesignedControl d{c->Name, {}, c->Left, c->Top, c->Width, c->Height, {}, {}};
            // The class as the design names it: the layer is built without
            // RTTI for Windows, so no dynamic_cast tells it.
            for (const forms::design::Object& o : root.Children)
                if (o.Name == d.Name) d.ClassName = o.ClassName;
            if (d.IsCheckBox()) d.Caption = d.AccessibleName = static_cast<const TCheckBox*>(c)->Caption;
            else if (d.ClassName == TEdit::ClassName) d.AccessibleName = static_cast<const TEdit*>(c)->AccessibleName;
            w.Controls.push_back(std::move(d));
        }
        return w;
    }();
    return window;
}

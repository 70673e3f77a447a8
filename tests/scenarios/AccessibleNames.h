// What a screen reader must hear for each of the window's nine controls, in
// tab order, taken from the program's own design: a box by its caption (from
// the binding table), Edit1 by the AccessibleName of its design. Each back
// end's test maps the kind to its platform's role and reads both back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/Unit1.h"

enum class AccessibleKind { CheckBox, Text };

struct AccessibleEntry {
    std::string Control;  // the design's name, e.g. "Edit1"
    AccessibleKind Kind;
    std::string Name;     // what the screen reader says for it, e.g. "禁止丢"
};

inline std::string_view KindName(AccessibleKind Kind) { return Kind == AccessibleKind::CheckBox ? "checkbox" : "text"; }

// Empty, with Error set, where the design cannot be read.
inline std::vector<AccessibleEntry> DesignedAccessibleNames(std::string* Error = nullptr) {
    TForm1 form(nullptr);
    if (form.Error()) {
        if (Error) *Error = form.Error().Message;
        return {};
    }
    // By field, not by class: the Windows build has no run-time type information.
    TCheckBox* const boxes[] = {form.CheckBox1, form.CheckBox2, form.CheckBox3, form.CheckBox4,
                                form.CheckBox5, form.CheckBox6, form.CheckBox7, form.CheckBox8};
    std::vector<AccessibleEntry> out;
    for (TControl* control : form.TabOrderList()) {
        if (control == form.Edit1) out.push_back({form.Edit1->Name, AccessibleKind::Text, form.Edit1->AccessibleName});
        for (TCheckBox* box : boxes)
            if (control == box) out.push_back({box->Name, AccessibleKind::CheckBox, box->Caption});
    }
    return out;
}

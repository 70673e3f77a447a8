// What a screen reader must hear for each of the window's nine controls, in
// tab order, taken from the program's own design as the layer reads it
// (DesignedWindow.h): a box by its caption, Edit1 by its AccessibleName. Each
// back end's test maps the kind to its platform's role and reads both back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/scenarios/DesignedWindow.h"

enum class AccessibleKind { CheckBox, Text };

struct AccessibleEntry {
    std::string Control;  // the design's name, e.g. "Edit1"
    AccessibleKind Kind;
    std::string Name;     // what the screen reader says for it, e.g. "禁止丢"
};

inline std::string_view KindName(AccessibleKind Kind) { return Kind == AccessibleKind::CheckBox ? "checkbox" : "text"; }

inline std::vector<AccessibleEntry> DesignedAccessibleNames() {
    std::vector<AccessibleEntry> out;
    for (const DesignedControl& c : Designed().Controls)
        out.push_back({c.Name, c.IsCheckBox() ? AccessibleKind::CheckBox : AccessibleKind::Text, c.AccessibleName});
    return out;
}

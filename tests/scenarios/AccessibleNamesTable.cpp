// Prints what a screen reader must hear for each control of the window, in
// tab order, one control a line: its name in the design, its kind (checkbox
// or text) and its accessible name, tab-separated, from the design itself
// (AccessibleNames.h). The Qt and web tests read the real program against it.
#include <cstdio>
#include <string>

#include "tests/scenarios/AccessibleNames.h"

int main() {
    // A design that cannot be read stops the program with the reader's message.
    const std::vector<AccessibleEntry> table = DesignedAccessibleNames();
    for (const AccessibleEntry& e : table) {
        if (e.Name.find_first_of("\t\n") != std::string::npos) {
            std::fprintf(stderr, "accessible_names: %s's name holds a tab or a line break\n", e.Control.c_str());
            return 1;
        }
        std::printf("%s\t%.*s\t%s\n", e.Control.c_str(), static_cast<int>(KindName(e.Kind).size()),
                    KindName(e.Kind).data(), e.Name.c_str());
    }
    return 0;
}

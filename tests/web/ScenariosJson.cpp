// Prints, as JSON, what the web page's tests replay and expect: the window
// as the layer reads it from its design (DesignedWindow.h: caption, client
// size and the controls in tab order with their rectangles and
// captions), the scenario table every UI test uses and what a start with a
// broken design must tell the user, so that the page is held to the same
// single copy of each. Built for node.
#include <cstdio>
#include <string_view>

#include "tests/scenarios/BindScenarios.h"
#include "tests/scenarios/BrokenForm1.h"
#include "tests/scenarios/DesignedWindow.h"

namespace {

void PutString(std::string_view Text) {
    std::putchar('"');
    for (char c : Text) {
        if (c == '"' || c == '\\') std::printf("\\%c", c);
        else if (static_cast<unsigned char>(c) < 0x20) std::printf("\\u%04x", c);
        else std::putchar(c);
    }
    std::putchar('"');
}

}  // namespace

int main() {
    const DesignedWindow& design = Designed();
    std::printf("{\"design\": {\"caption\": ");
    PutString(design.Caption);
    std::printf(", \"client\": [%d, %d],\n  \"controls\": [", design.ClientWidth, design.ClientHeight);
    for (std::size_t i = 0; i < design.Controls.size(); ++i) {
        const DesignedControl& c = design.Controls[i];
        std::printf(i ? ",\n   " : "\n   ");
        std::printf("{\"name\": ");
        PutString(c.Name);
        std::printf(", \"class\": ");
        PutString(c.ClassName);
        std::printf(", \"rect\": [%d, %d, %d, %d], \"caption\": ", c.Left, c.Top, c.Width, c.Height);
        PutString(c.Caption);
        std::putchar('}');
    }
    std::printf("]},\n \"scenarios\": [");
    for (std::size_t i = 0; i < BindScenarios.size(); ++i) {
        std::printf(i ? ",\n  " : "\n  ");
        std::printf("{\"why\": ");
        PutString(BindScenarios[i].Why);
        std::printf(", \"steps\": [");
        for (std::size_t j = 0; j < BindScenarios[i].Steps.size(); ++j) {
            const BindStep& step = BindScenarios[i].Steps[j];
            std::printf("%s[%d, ", j ? ", " : "", step.Box);
            PutString(step.Edit1);
            std::putchar(']');
        }
        std::printf("]}");
    }
    std::printf("],\n \"broken\": ");
    PutString(TBrokenForm1::Message());
    std::printf("}\n");
    return 0;
}

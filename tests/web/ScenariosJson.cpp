// Prints, as JSON, what the web page's tests replay and expect: the scenario
// table every UI test uses, the captions of the binding table and what a
// start with a broken design must tell the user, so that the page is held to
// the same single copy of each. Built for node.
#include <cstdio>
#include <string_view>

#include "calc/BindFlags.h"
#include "tests/scenarios/BindScenarios.h"
#include "tests/scenarios/BrokenForm1.h"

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
    std::printf("{\"captions\": [");
    for (std::size_t i = 0; i < calc::BindFlags.size(); ++i) {
        if (i) std::printf(", ");
        PutString(calc::BindFlags[i].Caption);
    }
    std::printf("],\n \"scenarios\": [");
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

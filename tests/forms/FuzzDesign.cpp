// libFuzzer target for the design reader, and for a TForm1 built from what it
// reads (no window system: the form only reads and checks its design). It
// checks what must hold for any bytes, not just that nothing crashes:
// - a design is refused with "f.dfm(N): reason", N from 1 to one more than
//   the text has newlines;
// - a design read nests no deeper than the limit;
// - the form fails with the reader's own error where the reader does, and
//   otherwise with an error of the same form, or is whole: every field bound.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "forms/Design.h"
#include "ui/Unit1.h"

// The program's embedded design is not what is fuzzed; this stands in for it.
extern const forms::TDesignText Unit1_dfm{"Unit1.dfm", {}};

namespace {

void Check(bool Holds) {
    if (!Holds) std::abort();
}

int Depth(const forms::design::Object& O) {
    int deepest = 0;
    for (const forms::design::Object& child : O.Children) {
        const int d = Depth(child);
        if (d > deepest) deepest = d;
    }
    return deepest + 1;
}

// The error names the file and a line of the text, and gives a reason.
void CheckError(const forms::TError& E, std::string_view Text) {
    int lines = 1;
    for (char c : Text) lines += c == '\n';
    Check(E.Line >= 1 && E.Line <= lines);
    const std::string prefix = "f.dfm(" + std::to_string(E.Line) + "): ";
    Check(E.Message.size() > prefix.size() && E.Message.compare(0, prefix.size(), prefix) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view text(reinterpret_cast<const char*>(Data), Size);
    const forms::TDesignText design{"f.dfm", text};

    forms::design::Object root;
    const forms::TError parsed = forms::design::Parse(design, root);
    if (parsed) CheckError(parsed, text);
    else Check(Depth(root) <= forms::design::MaxNesting);

    const TForm1 form(nullptr, design);
    if (parsed) {
        Check(form.Error().Message == parsed.Message);
    } else if (form.Error()) {
        CheckError(form.Error(), text);
    } else {
        const TControl* fields[] = {form.CheckBox1, form.CheckBox2, form.CheckBox3, form.CheckBox4, form.CheckBox5,
                                    form.CheckBox6, form.CheckBox7, form.CheckBox8, form.Edit1};
        for (const TControl* f : fields) Check(f && f->Parent == &form);
        Check(form.ControlCount() == 9);
    }
    return 0;
}

// The browser peers behind TForm, TCheckBox and TEdit: the page's own
// elements, a <section> with a heading and a client area for the form, a
// real <input type=checkbox> in its <label> for each check box and a real
// <input type=text> for each edit box. Positions and sizes are the design's
// numbers taken as CSS pixels, which the browser already scales for the
// screen's density and for its own zoom, as Qt does for its pixels.
#pragma once

#include <memory>

#include "forms/Native.h"

namespace forms::web {

class Backend final : public forms::native::Backend {
public:
    std::unique_ptr<forms::native::Form> CreateForm(TForm& Form) override;
    std::unique_ptr<forms::native::Control> CreateCheckBox(TCheckBox& Box, forms::native::Form& Parent) override;
    std::unique_ptr<forms::native::Control> CreateEdit(TEdit& Edit, forms::native::Form& Parent) override;
};

// Shows a message that stops the program in the page, and in the console.
void ShowError(const char* Message);

}  // namespace forms::web

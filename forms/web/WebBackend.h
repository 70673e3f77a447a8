// The web back end: the browser's own event loop, and the page's elements
// behind TForm, TCheckBox and TEdit: a <section> with a heading and a client
// area for the form, a real <input type=checkbox> in its <label> for each
// check box and a real <input type=text> for each edit box. The page's
// markup holds them already, written from the same program when the page
// was built (Markup.cpp), and the back end takes them over. Positions and
// sizes are the design's numbers taken as CSS pixels, which the browser
// already scales for the screen's density and for its own zoom, as Qt does
// for its pixels. A page has no window to place, so a form sits where the
// page puts it whatever its Position.
#pragma once

#include <memory>

#include "forms/Native.h"

namespace forms::web {

// Emscripten keeps the runtime alive after main returns (EXIT_RUNTIME=0),
// and with it the forms, which are never freed: the page's events call into
// them until the page is closed.
class Backend final : public forms::native::Backend {
public:
    // A page has no taskbar button of its own; the tab shows the title,
    // which the main form sets.
    void Start(const forms::native::Program&) override {}
    forms::native::Created<forms::native::Form> CreateForm(TForm& Form,
                                                           const forms::native::FormOptions& Options) override;
    forms::native::Created<forms::native::Control> CreateCheckBox(TCheckBox& Box, forms::native::Form& Parent) override;
    forms::native::Created<forms::native::Control> CreateEdit(TEdit& Edit, forms::native::Form& Parent) override;
    // Shows the main form and returns: the browser runs the event loop.
    forms::native::RunResult Run(forms::native::Form& Main) override;
    // In the page, and in the console.
    void ShowError(const forms::TError& Error) override;
    void Quit() override {}
};

}  // namespace forms::web

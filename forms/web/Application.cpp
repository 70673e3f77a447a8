// TApplication in a web page: the browser runs the event loop, so Run shows
// the main window and returns. Emscripten keeps the runtime alive after main
// returns (EXIT_RUNTIME=0), and with it the forms, which are never freed:
// the page's events call into them until the page is closed.
#include "forms/Forms.h"
#include "forms/web/WebControls.h"

namespace {
forms::web::Backend backend;
TApplication application;
}  // namespace

TApplication* Application = &application;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

// A page has no taskbar button of its own; the tab shows the title, which the
// main form sets.
void TApplication::Initialize() { forms::native::SetBackend(&backend); }

void TApplication::Run() { ShowMainForm(); }

void TApplication::ShowException(const forms::TError& E) { forms::web::ShowError(E.Message.c_str()); }

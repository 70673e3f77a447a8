// TApplication on Qt 6 Widgets: one QApplication and its event loop.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>
#include <memory>

#include "forms/Forms.h"
#include "forms/qt/QtControls.h"

namespace {
forms::qt::Backend backend;
TApplication application;
}  // namespace

// The icon's Qt resource, built from the program's icon picture; a static
// library's resources are registered by hand, outside any namespace as
// Q_INIT_RESOURCE must be.
static void RegisterIcon() { Q_INIT_RESOURCE(mainicon); }

TApplication* Application = &application;

struct TApplication::Impl {
    // The program reads no command line, so Qt gets a fixed one of its own:
    // its options such as -platform are not taken from the user's arguments,
    // while its environment variables (QT_QPA_PLATFORM, QT_SCALE_FACTOR)
    // still work. QApplication keeps a reference to argc for its lifetime.
    int argc = 1;
    char name[9] = "bindcalc";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
};

TApplication::TApplication() : TComponent(nullptr) {}

// Run has freed the forms and the QApplication already. Where it never
// finished (an error stopped the start), the QApplication is left to the
// process's end on purpose: by the time this global is destroyed Qt's own
// statics are gone, and ~QApplication would read freed state.
TApplication::~TApplication() {
    if (impl_ && !impl_->app) delete impl_;
}

void TApplication::Initialize() {
    if (impl_) return;
    impl_ = new Impl;
    RegisterIcon();
    // Ties the windows to bindcalc.desktop, whose icon and name a desktop
    // shows for them (the Wayland app id, the X11 class's partner).
    QGuiApplication::setDesktopFileName(QStringLiteral("bindcalc"));
    impl_->app = std::make_unique<QApplication>(impl_->argc, impl_->argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
    forms::native::SetBackend(&backend);
}

// Every top-level window has its own taskbar entry on a Linux desktop, and
// Qt keeps no hidden application window, so MainFormOnTaskBar asks nothing
// more. The loop ends when the last window, the main form, is closed.
void TApplication::Run() {
    if (!MainForm || !impl_) return;
    MainForm->HandleNeeded();
    MainForm->NativeForm()->ShowMain();
    QApplication::exec();
    // Everything Qt goes before main returns, while Qt's statics still stand:
    // the forms with their widgets first, then the QApplication.
    DestroyComponents();
    MainForm = nullptr;
    impl_->app.reset();
}

void TApplication::ShowException(const std::exception& E) {
    if (impl_ && impl_->app) {
        QMessageBox::critical(nullptr, QStringLiteral("bindcalc"), QString::fromUtf8(E.what()));
    } else {
        std::fprintf(stderr, "bindcalc: %s\n", E.what());
    }
}

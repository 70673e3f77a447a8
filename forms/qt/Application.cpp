// TApplication on Qt 6 Widgets: one QApplication and its event loop.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QResource>
#include <fontconfig/fontconfig.h>
#include <pthread.h>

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

namespace {

// Fontconfig reads and parses its configuration (about 5 ms on a desktop
// machine, with its caches made) inside the first font call, which Qt makes
// on this thread. Started on a second thread
// before the QApplication, that parse runs while Qt connects to the display;
// the thread is joined before anything of ours asks Qt for a font, so Qt
// finds the configuration loaded. Fontconfig makes its default configuration
// with an atomic swap, so even a font call of Qt's own in the meantime would
// only parse a second copy and drop it, never share a half-built one.
class FontConfigLoader {
public:
    FontConfigLoader() { started_ = pthread_create(&thread_, nullptr, &Load, nullptr) == 0; }
    ~FontConfigLoader() { Join(); }
    // Where no thread could start, Qt's first font call loads it as usual.
    void Join() {
        if (started_) pthread_join(thread_, nullptr);
        started_ = false;
    }

private:
    static void* Load(void*) {
        FcInit();
        return nullptr;
    }
    pthread_t thread_{};
    bool started_ = false;
};

// The window icon: MAINICON, the same icon file the Windows program carries,
// whose one picture is an uncompressed DIB (32 by 32, 32 bits a pixel: B, G,
// R, A bytes with straight alpha, rows bottom-up). Copying those pixels needs
// no image decoder. A PNG read through QIcon or QImageReader, even with its
// format given, makes Qt load every image format plugin (gif, ico, jpeg here)
// to ask whether it reads PNG too, before its own reader is used. An icon
// file not of that form gives no icon rather than a wrong one.
QImage IconPicture(const QByteArray& File) {
    auto byte = [&File](qsizetype At) { return static_cast<uchar>(File[At]); };
    auto u16 = [&](qsizetype At) { return static_cast<quint16>(byte(At) | byte(At + 1) << 8); };
    auto u32 = [&](qsizetype At) { return static_cast<quint32>(u16(At)) | static_cast<quint32>(u16(At + 2)) << 16; };
    // ICONDIR (6 bytes), then the first ICONDIRENTRY, whose last field is
    // where its image starts; there a BITMAPINFOHEADER of 40 bytes, whose
    // height counts the colour rows and the AND mask's rows alike.
    if (File.size() < 22 || u16(0) != 0 || u16(2) != 1 || u16(4) < 1) return {};
    const qsizetype at = u32(18);
    if (at < 22 || at > File.size() - 40 || u32(at) != 40) return {};
    const int width = static_cast<int>(u32(at + 4)), height = static_cast<int>(u32(at + 8)) / 2;
    if (width <= 0 || width > 256 || height <= 0 || height > 256 || u16(at + 14) != 32 || u32(at + 16) != 0) return {};
    const qsizetype pixels = at + 40;
    if (File.size() - pixels < qsizetype{width} * height * 4) return {};
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        qsizetype in = pixels + qsizetype{height - 1 - y} * width * 4;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, in += 4) out[x] = qRgba(byte(in + 2), byte(in + 1), byte(in), byte(in + 3));
    }
    return image;
}

QIcon ProgramIcon() {
    const QImage picture = IconPicture(QResource(QStringLiteral(":/MAINICON")).uncompressedData());
    return picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
}

}  // namespace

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
    FontConfigLoader fonts;
    impl_ = new Impl;
    RegisterIcon();
    // Ties the windows to bindcalc.desktop, whose icon and name a desktop
    // shows for them (the Wayland app id, the X11 class's partner).
    QGuiApplication::setDesktopFileName(QStringLiteral("bindcalc"));
    impl_->app = std::make_unique<QApplication>(impl_->argc, impl_->argv);
    QApplication::setWindowIcon(ProgramIcon());
    fonts.Join();
    forms::native::SetBackend(&backend);
}

// Every top-level window has its own taskbar entry on a Linux desktop, and
// Qt keeps no hidden application window, so MainFormOnTaskBar asks nothing
// more. The loop ends when the last window, the main form, is closed.
void TApplication::Run() {
    if (!impl_ || !ShowMainForm()) return;
    QApplication::exec();
    // Everything Qt goes before main returns, while Qt's statics still stand:
    // the forms with their widgets first, then the QApplication.
    DestroyComponents();
    MainForm = nullptr;
    impl_->app.reset();
}

void TApplication::ShowException(const forms::TError& E) {
    if (impl_ && impl_->app) {
        QMessageBox::critical(nullptr, QStringLiteral("bindcalc"), QString::fromStdString(E.Message));
    } else {
        std::fprintf(stderr, "bindcalc: %s\n", E.Message.c_str());
    }
}

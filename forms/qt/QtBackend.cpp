#include "forms/qt/QtBackend.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QResource>
#include <QScreen>
#include <QTranslator>
#include <QWidget>
#include <fontconfig/fontconfig.h>
#include <pthread.h>

#include <algorithm>
#include <string_view>

#include "forms/Application.h"
#include "forms/Forms.h"
#include "forms/StdCtrls.h"

namespace forms::qt {

namespace {

Backend backend;

QString ToQ(std::string_view Utf8) { return QString::fromUtf8(Utf8.data(), static_cast<qsizetype>(Utf8.size())); }
// For the components' text properties, which give a std::string.
QString ToQ(const std::string& Utf8) { return ToQ(std::string_view(Utf8)); }
std::string FromQ(const QString& Text) { return Text.toStdString(); }

// Fontconfig reads and parses its configuration inside the first font call,
// which Qt makes on this thread. Started on a second thread before the
// QApplication, that parse runs while Qt connects to the display;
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

// The program's icon: the Qt resource of that name, at the root.
QIcon ProgramIcon(std::string_view Name) {
    const QImage picture = IconPicture(QResource(QStringLiteral(":/") + ToQ(Name)).uncompressedData());
    return picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
}

// The system colours a design names, as the palette roles that play their
// part in Qt; clBtnFace, the form's usual background, is the button role.
QPalette::ColorRole RoleOf(TColor Color) {
    switch (Color) {
        case clWindow: return QPalette::Base;
        case clWindowText: return QPalette::WindowText;
        case clBtnFace: return QPalette::Button;
        default: return QPalette::Window;
    }
}

QColor RgbOf(TColor Color) {
    const TRgb rgb = ColorToRgb(Color);
    return QColor(rgb.Red, rgb.Green, rgb.Blue);
}

// The design's font where this machine has it, else the desktop's own sans
// serif at the same size, so "Tahoma" -11 is an 11-pixel Tahoma or an
// 11-pixel DejaVu Sans (say), never a 9-point one. Glyphs the family lacks,
// such as the Chinese captions', come from the system's font fallback.
QFont FontOf(const TFont& Font) {
    const QString family = ToQ(Font.Name);
    QFont font = QFontDatabase::hasFamily(family) ? QFont(family) : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    // The em height is what Qt's pixel size means; a positive Height is the
    // whole cell, leading included, so the em is shrunk until the line fits in it.
    const int height = Font.EmHeight();
    font.setPixelSize(height);
    if (Font.Height > 0) {
        const int cell = QFontMetrics(font).height();
        if (cell > height) font.setPixelSize(std::max(1, height * height / cell));
    }
    font.setBold(Font.Has(TFontStyle::fsBold));
    font.setItalic(Font.Has(TFontStyle::fsItalic));
    font.setUnderline(Font.Has(TFontStyle::fsUnderline));
    font.setStrikeOut(Font.Has(TFontStyle::fsStrikeOut));
    return font;
}

Qt::WindowFlags FlagsOf(const TForm& Form) {
    Qt::WindowFlags flags = Qt::Window;
    if (Form.BorderStyle == TFormBorderStyle::bsNone) return flags | Qt::FramelessWindowHint;
    if (Form.BorderStyle == TFormBorderStyle::bsToolWindow || Form.BorderStyle == TFormBorderStyle::bsSizeToolWin)
        flags = Qt::Tool;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (Form.BorderIcons & biSystemMenu) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (Form.BorderIcons & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
        if (Form.BorderIcons & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

// A check box the whole of whose rectangle takes the click, as a Windows
// button does: Qt's own counts only the square and the caption's text, so a
// click at x = 90 of a 97-wide box with a 3-character caption (which ends
// near x = 55) would otherwise do nothing.
class CheckBoxWidget final : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& Pos) const override { return rect().contains(Pos); }
};

// A peer owns its widget, unless Qt has freed it already with its parent.
template <class W, class Peer = forms::native::Control>
class QtWidget : public Peer {
public:
    explicit QtWidget(W* Widget) : widget_(Widget) {}
    ~QtWidget() override { delete widget_.data(); }
    W* Widget() const { return widget_.data(); }

protected:
    QPointer<W> widget_;
};

class QtForm final : public QtWidget<QWidget, forms::native::Form> {
public:
    QtForm(QWidget* Widget, const forms::native::FormOptions& Options) : QtWidget(Widget), options_(Options) {}

    void SetText(const std::string& Text) override { widget_->setWindowTitle(ToQ(Text)); }

    // Linux has no start-up show command, so the window opens in its designed
    // size; where it opens is the window manager's choice unless the design
    // fixes it.
    void ShowMain() override {
        if (!shown_) {
            shown_ = true;
            if (options_.Place == forms::native::Placement::Designed) {
                widget_->move(options_.Left, options_.Top);
            } else if (options_.Place == forms::native::Placement::ScreenCenter) {
                if (QScreen* screen = widget_->screen()) {
                    QRect frame = widget_->frameGeometry();
                    frame.moveCenter(screen->availableGeometry().center());
                    widget_->move(frame.topLeft());
                }
            }
        }
        widget_->show();
    }

    // Children join the focus chain in the order they are made, which is tab
    // order; Tab after the last goes round to the first, and when the window
    // first becomes active Qt gives the focus to the first of the chain.
    void AddChild(QWidget* Child, const TControl& Control) {
        Child->setObjectName(ToQ(Control.Name));
        Child->setGeometry(Control.Left, Control.Top, Control.Width, Control.Height);
        Child->setFocusPolicy(Control.TabStop ? Qt::StrongFocus : Qt::ClickFocus);
        if (last_) QWidget::setTabOrder(last_, Child);
        last_ = Child;
        Child->show();
    }
private:
    forms::native::FormOptions options_;
    bool shown_ = false;
    QPointer<QWidget> last_;
};

class QtCheckBox final : public QtWidget<QCheckBox> {
public:
    using QtWidget::QtWidget;
    void SetText(const std::string& Text) override { widget_->setText(ToQ(Text)); }
    // setChecked emits no clicked(): TCheckBox raises OnClick itself for a
    // change made by code, so it is raised once either way.
    void SetChecked(bool Checked) override { widget_->setChecked(Checked); }
};

class QtEdit final : public QtWidget<QLineEdit> {
public:
    using QtWidget::QtWidget;
    void SetText(const std::string& Text) override { widget_->setText(ToQ(Text)); }
    std::string GetText() const override { return FromQ(widget_->text()); }
};

}  // namespace

void Backend::Start(const forms::native::Program& Program) {
    if (app_) return;
    FontConfigLoader fonts;
    program_ = Program;
    name_ = Program.Title;
    argv_[0] = name_.data();
    // Ties the windows to the program's .desktop file, whose icon and name a
    // desktop shows for them (the Wayland app id, the X11 class's partner).
    QGuiApplication::setDesktopFileName(ToQ(Program.Title));
    app_ = new QApplication(argc_, argv_);
    QApplication::setWindowIcon(ProgramIcon(Program.Icon));
    // Qt's own texts, such as the edit box's context menu and a message
    // box's buttons, in the session's language (LANGUAGE, LC_ALL,
    // LC_MESSAGES, LANG), as the desktop's other programs show them: Qt's
    // translations (Debian's qt6-translations-l10n) where they are
    // installed, else Qt's English.
    auto* texts = new QTranslator(app_);
    if (texts->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(texts);
    fonts.Join();
}

// Every top-level window has its own taskbar entry on a Linux desktop, and
// Qt keeps no hidden application window, so MainFormOnTaskBar asks nothing
// more. The loop ends when the last window, the main form, is closed.
forms::native::RunResult Backend::Run(forms::native::Form& Main) {
    Main.ShowMain();
    QApplication::exec();
    return {};
}

// Everything Qt goes before main returns, while Qt's statics still stand:
// the forms with their widgets went first, now the QApplication.
void Backend::Quit() {
    delete app_;
    app_ = nullptr;
}

void Backend::ShowError(const forms::TError& Error) {
    if (app_) QMessageBox::critical(nullptr, ToQ(program_.Title), ToQ(Error.Message));
    else forms::native::WriteError(program_.Title, Error);
}

// In the language Qt's own texts are loaded in (Start): the session's first.
const forms::native::Wording& Backend::UserWording() const {
    const QStringList languages = QLocale().uiLanguages();
    return !languages.isEmpty() && languages.first().startsWith(QLatin1String("zh")) ? forms::native::ChineseWording
                                                                                       : forms::native::EnglishWording;
}

forms::native::Created<forms::native::Form> Backend::CreateForm(TForm& Form, const forms::native::FormOptions& Options) {
    auto* widget = new QWidget(nullptr, FlagsOf(Form));
    widget->setObjectName(ToQ(Form.Name));
    widget->setWindowTitle(ToQ(Form.Caption));
    widget->setFont(FontOf(Form.Font));  // the children inherit it

    // System colours stay roles of the desktop's palette, so the window
    // follows the desktop's theme; only an RGB colour of the design is fixed.
    QPalette palette = widget->palette();
    bool fixed = false;
    if (IsSystemColor(Form.Color)) {
        widget->setBackgroundRole(RoleOf(Form.Color));
    } else {
        palette.setColor(QPalette::Window, RgbOf(Form.Color));
        widget->setBackgroundRole(QPalette::Window);
        fixed = true;
    }
    if (IsSystemColor(Form.Font.Color)) {
        widget->setForegroundRole(RoleOf(Form.Font.Color));
    } else {
        palette.setColor(QPalette::WindowText, RgbOf(Form.Font.Color));
        palette.setColor(QPalette::Text, RgbOf(Form.Font.Color));
        fixed = true;
    }
    if (fixed) widget->setPalette(palette);
    widget->setAutoFillBackground(true);

    // The client area, without the frame, is what resize() sets. Children sit
    // at fixed places with no layout, so a bigger or maximised window moves none.
    if (Form.BorderStyle == TFormBorderStyle::bsSizeable || Form.BorderStyle == TFormBorderStyle::bsSizeToolWin)
        widget->resize(Form.ClientWidth, Form.ClientHeight);
    else
        widget->setFixedSize(Form.ClientWidth, Form.ClientHeight);
    return std::make_unique<QtForm>(widget, Options);
}

forms::native::Created<forms::native::Control> Backend::CreateCheckBox(TCheckBox& Box, forms::native::Form& Parent) {
    auto& form = static_cast<QtForm&>(Parent);  // made by CreateForm above
    auto* widget = new CheckBoxWidget(ToQ(Box.Caption), form.Widget());
    widget->setTristate(false);
    widget->setChecked(Box.Checked);  // where the design starts it; no change, so no OnClick
    form.AddChild(widget, Box);
    // clicked() comes once for each change a user makes, by mouse on the box
    // or its caption, or by the space bar, with the state it leaves the box
    // in; toggled() would come for changes by code as well, which TCheckBox
    // has already raised.
    QObject::connect(widget, &QCheckBox::clicked, widget, [&Box](bool Checked) { Box.Changed(Checked); });
    return std::make_unique<QtCheckBox>(widget);
}

forms::native::Created<forms::native::Control> Backend::CreateEdit(TEdit& Edit, forms::native::Form& Parent) {
    auto& form = static_cast<QtForm&>(Parent);
    auto* widget = new QLineEdit(ToQ(Edit.Text), form.Widget());
    widget->setAccessibleName(ToQ(Edit.AccessibleName));
    form.AddChild(widget, Edit);
    return std::make_unique<QtEdit>(widget);
}

}  // namespace forms::qt

// The main block's Initialize() starts the program on Linux and the other desktops Qt runs on.
void TApplication::Initialize() { Initialize(forms::qt::backend); }

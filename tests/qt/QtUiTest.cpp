// The Linux window on its real Qt widgets, driven with QTest mouse and key
// events under the offscreen platform: what it shows at start, its focus and
// tab order, the value after every change of a box (the scenario table the
// Windows UI tests replay too), its fonts, and that nothing moves on resize.
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

#include <array>
#include <cstring>
#include <memory>

#include "forms/Native.h"
#include "tests/scenarios/BindScenarios.h"
#include "tests/scenarios/BrokenForm1.h"
#include "tests/scenarios/ClickCounter.h"
#include "tests/scenarios/DesignedWindow.h"
#include "ui/Unit1.h"

namespace {

// The designed rectangle, in device-independent pixels whatever the scale.
QRect RectOf(const DesignedControl& c) { return {c.Left, c.Top, c.Width, c.Height}; }

// The designed font's pixel size, from the design's own number: a negative
// Height is the character height in pixels at the design's density (-11: 11
// pixels), and Qt's pixels are the design's at every scale, since Qt scales
// them for the screen itself.
int DesignedPixelSize() {
    if (Designed().Font.Height >= 0) qFatal("the design's font height is not a character height");
    return -Designed().Font.Height;
}

// Ways a user changes a box: a click on its square, on its caption, on the
// blank end of its rectangle right of a short caption, or the space bar.
enum class Toggle { Square, Caption, BlankEnd, Space };

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

// Before the first use of Toggle as a test column, which instantiates its
// QMetaTypeId: a specialisation after that is ill-formed (clang refuses it).
Q_DECLARE_METATYPE(Toggle)

class QtUiTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form_;
    QWidget* window_ = nullptr;
    std::array<QCheckBox*, 8> boxes_{};
    QLineEdit* edit_ = nullptr;

    // Makes and shows a fresh window, as the program does, and finds its widgets.
    bool Show() {
        form_ = std::make_unique<TForm1>(Application);
        if (form_->Error() || !form_->HandleNeeded(*Application->Platform())) return false;
        form_->NativeForm()->ShowMain();
        window_ = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("Form1") && w->isVisible()) window_ = w;
        if (!window_) return false;
        for (int i = 0; i < 8; ++i) boxes_[i] = window_->findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(i + 1));
        edit_ = window_->findChild<QLineEdit*>(QStringLiteral("Edit1"));
        return QTest::qWaitForWindowActive(window_);
    }

    QWidget* Child(const std::string& name) const { return window_->findChild<QWidget*>(Q(name)); }

    void Change(QCheckBox* box, Toggle how) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QRect text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        switch (how) {
            case Toggle::Square:
                QTest::mouseClick(box, Qt::LeftButton, {},
                                  box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center());
                break;
            case Toggle::Caption:
                QTest::mouseClick(box, Qt::LeftButton, {},
                                  QPoint(text.left() + box->fontMetrics().horizontalAdvance(box->text()) / 2, text.center().y()));
                break;
            case Toggle::BlankEnd:
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2));
                break;
            case Toggle::Space:
                box->setFocus(Qt::TabFocusReason);
                QTest::keyClick(box, Qt::Key_Space);
                break;
        }
    }

    QImage Grab() const { return window_->grab().toImage(); }

private Q_SLOTS:
    void init() { QVERIFY(Show()); }
    void cleanup() {
        form_.reset();
        window_ = nullptr;
    }

    void startsAsDesigned() {
        const DesignedWindow& designed = Designed();
        QCOMPARE(window_->windowTitle(), Q(designed.Caption));
        // The client area; the frame is the window manager's.
        QCOMPARE(window_->size(), QSize(designed.ClientWidth, designed.ClientHeight));
        // Sizeable, with the close, minimise and maximise buttons.
        QVERIFY(window_->minimumSize() != window_->maximumSize());
        const Qt::WindowFlags buttons = Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
        QCOMPARE(window_->windowFlags() & buttons, buttons);
        int boxes = 0;
        for (const DesignedControl& c : designed.Controls) {
            QWidget* w = Child(c.Name);
            QVERIFY2(w, c.Name.c_str());
            QCOMPARE(w->geometry(), RectOf(c));
            QCOMPARE(w->focusPolicy(), Qt::StrongFocus);
            auto* box = qobject_cast<QCheckBox*>(w);
            QCOMPARE(box != nullptr, c.IsCheckBox());
            if (!box) continue;
            ++boxes;
            QCOMPARE(box->text(), Q(c.Caption));
            QVERIFY(!box->isTristate());
            QVERIFY(!box->isChecked());
            // The square on the left, the caption after it.
            QStyleOptionButton option;
            option.initFrom(box);
            const QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
            const QRect caption = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
            QVERIFY(square.right() < caption.left());
        }
        QCOMPARE(boxes, static_cast<int>(boxes_.size()));
        QCOMPARE(edit_->text(), QString());  // not "0": no box has changed yet
        QVERIFY(!edit_->isReadOnly());
    }

    void showsTheProgramIcon() {
        QImage expected(QStringLiteral(BINDCALC_ICON_PNG));
        QVERIFY(!expected.isNull());
        const QImage shown = window_->windowIcon().pixmap(QSize(32, 32), 1.0).toImage();
        // Qt keeps icons premultiplied; the file's edge pixels are not.
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    // The background is the palette's button face, as clBtnFace is on Windows.
    void fillsWithButtonFace() {
        const QImage image = Grab();
        const qreal dpr = image.devicePixelRatio();
        const QColor face = window_->palette().color(QPalette::Button);
        for (QPoint p : {QPoint(5, 5), QPoint(200, 100), QPoint(260, 270)})
            QCOMPARE(image.pixelColor(QPoint(qRound(p.x() * dpr), qRound(p.y() * dpr))), face);
    }

    void focusStartsOnCheckBox1AndTabGoesRound() {
        const std::vector<DesignedControl>& order = Designed().Controls;
        QCOMPARE(QApplication::focusWidget(), Child(order.front().Name));
        for (std::size_t step = 1; step <= order.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const std::string& expected = order[step % order.size()].Name;
            QVERIFY2(QApplication::focusWidget() == Child(expected), expected.c_str());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), edit_);
        // Tabbing changes no box.
        QCOMPARE(edit_->text(), QString());
    }

    void showsTheValueAfterEveryChange_data() {
        QTest::addColumn<int>("scenario");
        QTest::addColumn<Toggle>("how");
        for (int s = 0; s < static_cast<int>(BindScenarios.size()); ++s) {
            const char* why = BindScenarios[static_cast<std::size_t>(s)].Why;
            QTest::addRow("square: %s", why) << s << Toggle::Square;
            QTest::addRow("caption: %s", why) << s << Toggle::Caption;
            QTest::addRow("blank end: %s", why) << s << Toggle::BlankEnd;
            QTest::addRow("space: %s", why) << s << Toggle::Space;
        }
    }
    void showsTheValueAfterEveryChange() {
        QFETCH(int, scenario);
        QFETCH(Toggle, how);
        std::array<bool, 8> expected{};
        for (const BindStep& step : BindScenarios[static_cast<std::size_t>(scenario)].Steps) {
            QCheckBox* box = boxes_[static_cast<std::size_t>(step.Box - 1)];
            Change(box, how);
            expected[static_cast<std::size_t>(step.Box - 1)] ^= true;
            for (std::size_t i = 0; i < 8; ++i) QCOMPARE(boxes_[i]->isChecked(), expected[i]);
            QCOMPARE(edit_->text(), QString::fromLatin1(step.Edit1));
        }
    }

    // OnClick once for each change, whoever makes it, and never without one.
    void raisesOnClickOncePerChange() {
        TCheckBox* box = form_->CheckBox3;
        ClickCounter clicks(*box);
        Change(boxes_[2], Toggle::Square);
        QCOMPARE(clicks.Count, 1);
        Change(boxes_[2], Toggle::Space);
        QCOMPARE(clicks.Count, 2);
        box->Checked = true;  // by code: TCheckBox raises it, the widget must not again
        QCOMPARE(clicks.Count, 3);
        QVERIFY(boxes_[2]->isChecked());
        QCOMPARE(edit_->text(), QStringLiteral("4"));
        box->Checked = true;  // no change, no event
        QCOMPARE(clicks.Count, 3);
        // A press on the box released outside it is no click.
        QTest::mousePress(boxes_[2], Qt::LeftButton, {}, QPoint(8, 8));
        QTest::mouseRelease(boxes_[2], Qt::LeftButton, {}, QPoint(8, 60));
        QCOMPARE(clicks.Count, 3);
        QVERIFY(boxes_[2]->isChecked());
    }

    void typedTextStaysUntilTheNextChange() {
        QTest::mouseClick(edit_, Qt::LeftButton);
        QTest::keyClicks(edit_, QStringLiteral("99x"));
        QCOMPARE(edit_->text(), QStringLiteral("99x"));
        for (QCheckBox* box : boxes_) QVERIFY(!box->isChecked());
        Change(boxes_[1], Toggle::Square);
        QCOMPARE(edit_->text(), QStringLiteral("2"));
    }

    void resizingOrMaximisingMovesNothing() {
        window_->resize(640, 480);
        QTRY_COMPARE(window_->size(), QSize(640, 480));
        for (const DesignedControl& c : Designed().Controls) QCOMPARE(Child(c.Name)->geometry(), RectOf(c));
        window_->showMaximized();
        QTRY_VERIFY(window_->isMaximized());
        for (const DesignedControl& c : Designed().Controls) QCOMPARE(Child(c.Name)->geometry(), RectOf(c));
        Change(boxes_[7], Toggle::Square);
        QCOMPARE(edit_->text(), QStringLiteral("256"));
    }

    // Without the designed face (Tahoma): the desktop's sans serif, still
    // at the designed 11 pixels.
    void fallsBackToTheSansSerifAt11Pixels() {
        if (QFontDatabase::hasFamily(Q(Designed().Font.Name))) QSKIP("Tahoma is installed here");
        const QString sans = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        for (const DesignedControl& c : Designed().Controls) {
            const QFont font = Child(c.Name)->font();
            QCOMPARE(font.family(), sans);
            QCOMPARE(font.pixelSize(), DesignedPixelSize());
            QCOMPARE(QFontInfo(font).pixelSize(), DesignedPixelSize());
        }
    }

    // Every character of every caption has a real glyph (not the missing-glyph
    // box, index 0) in the box's font or in one the system falls back to.
    void drawsTheChineseCaptions() {
        for (QCheckBox* box : boxes_) {
            QTextLayout layout(box->text(), box->font());
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            int glyphs = 0;
            for (const QGlyphRun& run : layout.glyphRuns())
                for (quint32 index : run.glyphIndexes()) {
                    ++glyphs;
                    QVERIFY2(index != 0, qPrintable(box->text() + QStringLiteral(" in ") + run.rawFont().familyName()));
                }
            QCOMPARE(glyphs, box->text().size());
        }
    }

    // Start-up as the main block runs it, with a design that does not fit:
    // the user is told the line and the reason, the program ends with exit
    // code 1, and Run shows no window and runs no loop.
    void aBrokenDesignIsReportedAndEndsWithExitCode1() {
        QString shown;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        poll.start(2);
        TBrokenForm1* form = nullptr;
        Application->CreateForm(form);
        poll.stop();
        std::unique_ptr<TBrokenForm1> owned(form);
        QCOMPARE(shown, Q(TBrokenForm1::Message()));
        QCOMPARE(Application->ExitCode, 1);
        QCOMPARE(Application->MainForm, form);
        Application->Run();
        QCOMPARE(form->NativeForm(), nullptr);
        // The application as the other tests expect it.
        Application->MainForm = nullptr;
        Application->ExitCode = 0;
    }

    // The edit box's context menu, opened as a right click on it opens it,
    // says its actions in the session's language: Qt's own English, or in
    // a zh_CN session Qt's Chinese (Debian's qt6-translations-l10n), each
    // action's text Chinese but for its access key, "复制(&C)".
    void editMenuSpeaksTheSessionsLanguage() {
        const QPoint at = edit_->mapTo(window_, edit_->rect().center());
        QTest::mouseClick(window_->windowHandle(), Qt::RightButton, {}, at);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QStringList texts;
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
        menu->close();
        const QStringList english = {QStringLiteral("&Undo"),  QStringLiteral("&Redo"),  QStringLiteral("Cu&t"),
                                     QStringLiteral("&Copy"),  QStringLiteral("&Paste"), QStringLiteral("Delete"),
                                     QStringLiteral("Select All")};
        QCOMPARE(texts.size(), english.size());
        if (Session != QLatin1String("zh_CN.UTF-8")) {
            QCOMPARE(texts, english);
            return;
        }
        const QRegularExpression chinese(QStringLiteral("^[\\x{4e00}-\\x{9fff}]+(\\(&[A-Z]\\))?$"));
        for (const QString& text : texts) QVERIFY2(chinese.match(text).hasMatch(), qPrintable(texts.join(u' ')));
    }

public:
    // The session's locale, which main() sets before the program starts.
    static inline QString Session;

private Q_SLOTS:
    // Last: once added, Tahoma stays for the rest of the run.
    void usesTahomaWhereItExists() {
        if (!QFontDatabase::hasFamily(Q(Designed().Font.Name))) {
            if (QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")) < 0)
                QSKIP("no Tahoma on this machine (Debian's fonts-wine has one)");
            cleanup();
            QVERIFY(Show());  // a window made after the font came
        }
        for (const DesignedControl& c : Designed().Controls) {
            const QFont font = Child(c.Name)->font();
            QCOMPARE(QFontInfo(font).family(), Q(Designed().Font.Name));
            QCOMPARE(QFontInfo(font).pixelSize(), DesignedPixelSize());
        }
        drawsTheChineseCaptions();
    }
};

// The QApplication is the program's own, made by TApplication::Initialize,
// in a session of the locale that --session names (C.UTF-8 unless told), as
// a desktop session sets it: LANG alone.
int main(int argc, char** argv) {
    QtUiTest::Session = QStringLiteral("C.UTF-8");
    if (argc > 2 && std::strcmp(argv[1], "--session") == 0) {
        QtUiTest::Session = QString::fromLocal8Bit(argv[2]);
        argv[2] = argv[0];
        argc -= 2;
        argv += 2;
    }
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) qunsetenv(name);
    qputenv("LANG", QtUiTest::Session.toLocal8Bit());
    Application->Initialize();
    QtUiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "QtUiTest.moc"

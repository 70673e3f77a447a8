#include "forms/qt/QtControls.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdint>

#include "forms/Forms.h"
#include "forms/StdCtrls.h"

namespace forms::qt {

namespace {

QString ToQ(const std::string& Utf8) { return QString::fromUtf8(Utf8.data(), static_cast<qsizetype>(Utf8.size())); }
std::string FromQ(const QString& Text) { return Text.toStdString(); }

// The system colours a design names, as the palette roles that play their
// part in Qt; clBtnFace, the form's usual background, is the button role.
QPalette::ColorRole RoleOf(TColor Color) {
    switch (SystemColorIndex(Color)) {
        case 5: return QPalette::Base;         // COLOR_WINDOW
        case 8: return QPalette::WindowText;   // COLOR_WINDOWTEXT
        case 15: return QPalette::Button;      // COLOR_BTNFACE
        default: return QPalette::Window;
    }
}

// An RGB TColor keeps red in its low byte: 0x00BBGGRR.
QColor RgbOf(TColor Color) {
    const auto c = static_cast<std::uint32_t>(Color);
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// The design's font where this machine has it, else the desktop's own sans
// serif at the same size, so "Tahoma" -11 is an 11-pixel Tahoma or an
// 11-pixel DejaVu Sans (say), never a 9-point one. Glyphs the family lacks,
// such as the Chinese captions', come from the system's font fallback.
QFont FontOf(const TFont& Font) {
    const QString family = ToQ(Font.Name);
    QFont font = QFontDatabase::hasFamily(family) ? QFont(family) : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    // A negative height is the character (em) height, which is what Qt's
    // pixel size means; a positive one is the whole cell, leading included,
    // so the em is shrunk until the line fits in it.
    const int height = Font.Height < 0 ? -Font.Height : Font.Height;
    font.setPixelSize(height > 0 ? height : 11);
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
    QtForm(QWidget* Widget, const TForm& Form) : QtWidget(Widget), position_(Form.Position), left_(Form.Left), top_(Form.Top) {}

    void SetText(const std::string& Text) override { widget_->setWindowTitle(ToQ(Text)); }
    std::string GetText() const override { return FromQ(widget_->windowTitle()); }

    // Linux has no start-up show command, so the window opens in its designed
    // size; where it opens is the window manager's choice unless the design
    // fixes it.
    void ShowMain() override {
        if (!shown_) {
            shown_ = true;
            if (position_ == TPosition::poDesigned || position_ == TPosition::poDefaultSizeOnly) {
                widget_->move(left_, top_);
            } else if (position_ == TPosition::poScreenCenter) {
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
    TPosition position_;
    int left_, top_;
    bool shown_ = false;
    QPointer<QWidget> last_;
};

class QtCheckBox final : public QtWidget<QCheckBox> {
public:
    using QtWidget::QtWidget;
    void SetText(const std::string& Text) override { widget_->setText(ToQ(Text)); }
    std::string GetText() const override { return FromQ(widget_->text()); }
    // setChecked emits no clicked(): TCheckBox raises OnClick itself for a
    // change made by code, so it is raised once either way.
    void SetChecked(bool Checked) override { widget_->setChecked(Checked); }
    bool GetChecked() const override { return widget_->isChecked(); }
};

class QtEdit final : public QtWidget<QLineEdit> {
public:
    using QtWidget::QtWidget;
    void SetText(const std::string& Text) override { widget_->setText(ToQ(Text)); }
    std::string GetText() const override { return FromQ(widget_->text()); }
};

}  // namespace

std::unique_ptr<forms::native::Form> Backend::CreateForm(TForm& Form) {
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
    return std::make_unique<QtForm>(widget, Form);
}

std::unique_ptr<forms::native::Control> Backend::CreateCheckBox(TCheckBox& Box, forms::native::Form& Parent) {
    auto& form = static_cast<QtForm&>(Parent);  // made by CreateForm above
    auto* widget = new CheckBoxWidget(ToQ(Box.Caption), form.Widget());
    widget->setTristate(false);
    widget->setChecked(Box.Checked);  // where the design starts it; no change, so no OnClick
    form.AddChild(widget, Box);
    // clicked() comes once for each change a user makes, by mouse on the box
    // or its caption, or by the space bar; toggled() would come for changes
    // by code as well, which TCheckBox has already raised.
    QObject::connect(widget, &QCheckBox::clicked, widget, [&Box] { Box.Click(); });
    return std::make_unique<QtCheckBox>(widget);
}

std::unique_ptr<forms::native::Control> Backend::CreateEdit(TEdit& Edit, forms::native::Form& Parent) {
    auto& form = static_cast<QtForm&>(Parent);
    auto* widget = new QLineEdit(ToQ(Edit.Text), form.Widget());
    widget->setAccessibleName(ToQ(Edit.AccessibleName));
    form.AddChild(widget, Edit);
    return std::make_unique<QtEdit>(widget);
}

}  // namespace forms::qt

// The floor for the Qt start-up benchmark: bindcalc's window written by hand
// on Qt Widgets, the plain way, with no component layer and no design reader.
// The same caption, client size, controls at the same rectangles, font rule
// (Tahoma at 11 pixels where fontconfig has it, else the desktop's sans serif
// at 11), palette roles, window flags, icon picture and desktop file name.
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QIcon>
#include <QLineEdit>
#include <QWidget>

#include "calc/BindFlags.h"

int main(int argc, char** argv) {
    QGuiApplication::setDesktopFileName(QStringLiteral("bindcalc"));
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/bindcalc.png")));

    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                Qt::WindowMaximizeButtonHint);
    window.setWindowTitle(QStringLiteral("绑定属性计算"));
    QFont font = QFontDatabase::hasFamily(QStringLiteral("Tahoma"))
                     ? QFont(QStringLiteral("Tahoma"))
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    window.setFont(font);
    window.setBackgroundRole(QPalette::Button);
    window.setForegroundRole(QPalette::WindowText);
    window.setAutoFillBackground(true);
    window.resize(272, 285);

    // The check boxes' tops step by 23 and 25 in turn.
    static const int tops[calc::BindFlagCount] = {16, 39, 64, 87, 112, 135, 160, 183};
    // Children join the tab order in the order they are made: the boxes, then the edit box.
    QCheckBox* boxes[calc::BindFlagCount];
    for (std::size_t i = 0; i < calc::BindFlagCount; ++i) {
        const auto& caption = calc::BindFlags[i].Caption;
        boxes[i] = new QCheckBox(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())), &window);
        boxes[i]->setGeometry(24, tops[i], 97, 17);
    }
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(24, 206, 121, 21);
    for (QCheckBox* box : boxes) {
        QObject::connect(box, &QCheckBox::clicked, edit, [&boxes, edit] {
            calc::BindStates states{};
            for (std::size_t j = 0; j < calc::BindFlagCount; ++j) states[j] = boxes[j]->isChecked();
            edit->setText(QString::fromStdString(calc::BindValueText(calc::CalcBindValue(states))));
        });
    }
    window.show();
    return QApplication::exec();
}

// The floor bindcalc's start-up is measured against: a bare QApplication
// showing one empty widget of the calculator's client size, built the same
// way (Release, no sanitizers, the same Qt) and started the same way.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(272, 285);
    window.show();
    return QApplication::exec();
}

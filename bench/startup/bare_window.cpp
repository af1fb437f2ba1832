// The yardstick of the start-up comparison: a bare Qt Widgets window with a label, built
// with the same flags as sanma, that ends after its first paint.

#include "app/first_paint.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setCentralWidget(new QLabel(QStringLiteral("青岚数阵三码通析")));
    w.resize(1100, 780);
    QuitAfterFirstPaint quit;
    w.installEventFilter(&quit);
    w.show();
    return QApplication::exec();
}

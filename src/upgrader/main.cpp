// sanma_up: downloads and opens a newer installer of sanma.

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setObjectName(u"Form1"_s);
    w.setWindowTitle(u"青岚数阵软件升级"_s);
    auto* l = new QVBoxLayout(&w);
    l->addWidget(new QLabel(u"正在准备升级..."_s));
    w.resize(360, 120);
    w.show();
    return QApplication::exec();
}

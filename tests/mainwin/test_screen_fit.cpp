// Every window on a laptop screen of 1600 × 1000 pixels at scale 2 (800 × 500 to lay out
// in): each window opens inside the screen's free area and its layout can shrink to it.

#include "../common/app_fixture.h"
#include "app/sanma_app.h"
#include "ui/brokengroup/form45.h"
#include "ui/charts/form14.h"
#include "ui/charts/form27.h"
#include "ui/filters/backtest_window.h"
#include "ui/invest/form17.h"
#include "ui/main/form29.h"
#include "ui/sumtail/form6.h"
#include "ui/update/form19.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestScreenFit : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> f_;

    QWidget* window(const QString& name) {
        SanmaApp& app = *f_->app;
        if (name == u"main") return &app.form29();
        if (name == u"trend") return &app.form14();
        if (name == u"distribution") return &app.form27();
        if (name == u"sumTail") return &app.form6();
        if (name == u"plan") return &app.form17();
        if (name == u"data") return &app.form19();
        if (name == u"brokenGroup") return &app.form45();
        if (name == u"backtest") return &app.backtestWindow();
        return nullptr;
    }

private slots:
    void initTestCase() {
        f_ = std::make_unique<AppFixture>(QStringList{u"data_3D.txt"_s}, u"sanma-fit-test"_s);
    }
    void cleanupTestCase() { f_.reset(); }

    void opensInsideTheScreen_data() {
        QTest::addColumn<QString>("name");
        for (const char* n : {"main", "trend", "distribution", "sumTail", "plan", "data",
                              "brokenGroup", "backtest"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void opensInsideTheScreen() {
        QFETCH(QString, name);
        QWidget* w = window(name);
        QVERIFY2(w, qPrintable(name));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QRect free = w->screen()->availableGeometry();
        QVERIFY2(free.contains(w->frameGeometry()),
                 qPrintable(u"%1 at %2,%3 %4×%5 on a %6×%7 screen"_s.arg(name)
                                .arg(w->frameGeometry().x())
                                .arg(w->frameGeometry().y())
                                .arg(w->frameGeometry().width())
                                .arg(w->frameGeometry().height())
                                .arg(free.width())
                                .arg(free.height())));
        // The layout could go smaller still: the user can shrink the window on the screen.
        const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
        QVERIFY2(
            least.width() <= free.width() && least.height() <= free.height(),
            qPrintable(
                u"%1 needs at least %2×%3"_s.arg(name).arg(least.width()).arg(least.height())));
        w->close();
    }
};

int main(int argc, char** argv) {
    // The offscreen platform's screen as the test wants it, and the scale a high-density
    // laptop screen is given.
    // The file is named relative to the working folder: the platform option is split at
    // colons, so a Windows path with its drive letter would not reach the platform whole.
    QTemporaryDir dir(QDir::current().filePath(u"screen-fit-XXXXXX"_s));
    const QString config = QDir::current().relativeFilePath(dir.filePath(u"screen.json"_s));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(R"({"windowFrameMargins": true, "screens": [{"name": "laptop", "x": 0, "y": 0,
        "width": 1600, "height": 1000, "logicalDpi": 96}]})");
    f.close();
    qputenv("QT_SCALE_FACTOR", "2");
    const QByteArray platform = "offscreen:configfile=" + config.toLocal8Bit();
    std::vector<char*> args(argv, argv + argc);
    char platformFlag[] = "-platform";
    args.push_back(platformFlag);
    args.push_back(const_cast<char*>(platform.constData()));
    int n = int(args.size());
    QApplication app(n, args.data());
    TestScreenFit t;
    return QTest::qExec(&t, n, args.data()); // what QApplication left of the arguments
}
#include "test_screen_fit.moc"

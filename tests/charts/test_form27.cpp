// The distribution window on the sample 3D history.

#include "../common/app_fixture.h"
#include "../common/clicks.h"
#include "../common/fake_platform.h"
#include "app/sanma_app.h"
#include "ui/charts/form27.h"
#include "ui/main/form29.h"
#include "ui/surfaces/qt_canvas.h"
#include "ui/surfaces/qt_grid.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString Version = QStringLiteral(SANMA_VERSION_TEXT); // this build's own
}

class TestForm27 : public QObject {
    Q_OBJECT
private slots:
    void openPickAndTrend() {
        AppFixture f({u"data_3D.txt"_s}, u"sanma-form27-test"_s,
                     [](AppConfig& c) { c.webSite = u"http://example.org"_s; });
        SanmaApp& app = *f.app;
        QTest::mouseClick(NEED(QRadioButton, app.form29(), u"Lottery_3D"_s), Qt::LeftButton);
        QTest::mouseClick(NEED(QPushButton, app.form29(), u"DistributionButton"_s), Qt::LeftButton);
        Form27& w = app.form27();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), u"分布图--第2025217期     青岚数阵三码通析"_s + Version +
                                      u"---(http://example.org)"_s);
        QCOMPARE(NEED(QLabel, w, u"Label5"_s)->text(), u"10期"_s);
        QCOMPARE(w.range().periods(), 10);
        QCOMPARE(w.grid().grid().rows(), 14);
        QCOMPARE(NEED(QComboBox, w, u"Combo1"_s)->currentText(), u"2025207"_s);

        // A new end issue: the label, the grid and the 10-period picture follow.
        auto* combo2 = NEED(QComboBox, w, u"Combo2"_s);
        const QImage before = w.picture(3).canvas().image();
        const int index = combo2->findText(u"2025212"_s);
        combo2->setCurrentIndex(index);
        emit combo2->activated(index);
        QCOMPARE(w.range().periods(), 5);
        QCOMPARE(NEED(QLabel, w, u"Label5"_s)->text(), u"5期"_s);
        QCOMPARE(NEED(QLabel, w, u"Label1"_s)->text(), u"10期"_s);
        QCOMPARE(w.grid().grid().rows(), 9);
        QVERIFY(w.picture(3).canvas().image() != before);
        // A start after the end: a negative count and the three fixed rows.
        auto* combo1 = NEED(QComboBox, w, u"Combo1"_s);
        const int late = combo1->findText(u"2025215"_s);
        combo1->setCurrentIndex(late);
        emit combo1->activated(late);
        QCOMPARE(NEED(QLabel, w, u"Label5"_s)->text(), u"-3期"_s);
        QCOMPARE(w.grid().grid().rows(), 3);

        // The trend tab draws the chart and the legend; an option redraws it.
        w.tabs().setCurrentIndex(2);
        QVERIFY(NEED(QLabel, w, u"Label7"_s)->text().startsWith(u"1 2 3 5 7为质数"_s));
        // At the foot of the chart, where the newest draws are.
        auto& v = *NEED(QScrollBar, w, u"VScroll1_0"_s);
        QVERIFY(v.maximum() > 0);
        QCOMPARE(v.value(), v.maximum());
        QTest::mouseClick(NEED(QRadioButton, w, u"Option1_4"_s), Qt::LeftButton);
        QCOMPARE(w.chartPosition(), 3);
    }

    // Nothing loaded and no web site: no "第期" and no address in the title.
    void titleOfAnEmptyHistory_data() {
        QTest::addColumn<QString>("web");
        QTest::addColumn<QString>("title");
        QTest::newRow("no web site") << QString() << u"分布图     青岚数阵三码通析"_s + Version;
        QTest::newRow("a web site")
            << u"http://example.org"_s
            << u"分布图     青岚数阵三码通析"_s + Version + u"---(http://example.org)"_s;
    }
    void titleOfAnEmptyHistory() {
        QFETCH(QString, web);
        QFETCH(QString, title);
        AppFixture f({u"data_ssl.txt"_s}, u"sanma-form27-empty"_s,
                     [&](AppConfig& c) { c.webSite = web; });
        clickNamed(f.app->form29(), u"Lottery_SSL"_s);
        QCOMPARE(f.app->draws().DrawCount, 0);
        clickNamed(f.app->form29(), u"DistributionButton"_s);
        QCOMPARE(f.app->form27().windowTitle(), title);
    }
};

QTEST_MAIN(TestForm27)
#include "test_form27.moc"

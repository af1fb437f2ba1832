// The technical analysis window on the sample CQSSC history.

#include "../common/app_fixture.h"
#include "../common/clicks.h"
#include "../common/fake_platform.h"
#include "app/sanma_app.h"
#include "ui/charts/form14.h"
#include "ui/main/form29.h"
#include "ui/surfaces/qt_canvas.h"
#include "ui/surfaces/qt_grid.h"
#include "ui/update/form19.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

class TestForm14 : public QObject {
    Q_OBJECT
private slots:
    void openTabsAndMoves() {
        AppFixture f({u"data.txt"_s}, u"sanma-form14-test"_s);
        SanmaApp& app = *f.app;
        // 40 draws, so that the depth reaches N in a few clicks.
        app.form19().setAnalysisSpan(40);
        app.form19().refreshData();
        QTest::mouseClick(NEED(QPushButton, app.form29(), u"TrendButton"_s), Qt::LeftButton);
        Form14& w = app.form14();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), AppTitle);
        QCOMPARE(w.tabs().currentIndex(), 0);
        QCOMPARE(w.tabs().count(), 7);
        QCOMPARE(w.tabs().tabText(6), u"大小奇偶走势"_s);
        QCOMPARE(w.dataList().grid().rows(), 42);
        // The data list opens at the newest draw.
        QScrollBar* bar = w.dataList().verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());
        QCOMPARE(app.form14().trendSpan(), 121);
        // No chart is drawn at opening: the span canvas is one colour.
        const QImage before = w.page(4).canvas->canvas().image();
        QCOMPARE(before.pixelColor(10, 10),
                 before.pixelColor(before.width() / 2, before.height() / 3));

        // Up and down move the sum-tail and span charts only: off elsewhere; each button says
        // what it moves.
        QVERIFY(!NEED(QToolButton, w, u"up"_s)->isEnabled());
        QVERIFY(!NEED(QToolButton, w, u"down"_s)->isEnabled());
        for (const QString& name : {u"up"_s, u"down"_s, u"left"_s, u"right"_s})
            QVERIFY(!NEED(QToolButton, w, name)->toolTip().isEmpty());
        // The span tab: drawn, scrolled to its newest end.
        w.tabs().setCurrentIndex(4);
        QVERIFY(NEED(QToolButton, w, u"up"_s)->isEnabled());
        QCOMPARE(w.page(4).v->value(), 32767);
        QCOMPARE(w.page(4).canvas->canvas().top(), -32767);
        QCOMPARE(w.page(4).v->pageStep(), 4000);
        QVERIFY(w.page(4).canvas->canvas().image() != before);
        auto* up = NEED(QToolButton, w, u"up"_s);
        for (int i = 0; i < 100; ++i)
            QTest::mouseClick(up, Qt::LeftButton);
        QCOMPARE(w.spanChartDepth(), 21);
        auto* down = NEED(QToolButton, w, u"down"_s);
        for (int i = 0; i < 30; ++i)
            QTest::mouseClick(down, Qt::LeftButton);
        QCOMPARE(w.spanChartDepth(), 40);      // never past N
        QCOMPARE(w.page(4).v->value(), 32767); // the moves keep the scroll position
        // The wheel over the chart: a notch up moves three steps back along the draws,
        // Shift+wheel moves across; over the canvas, it reaches the chart's viewport.
        const auto wheel = [&](QWidget* over, int dy, Qt::KeyboardModifiers mods) {
            const QPointF at(over->width() / 2.0, over->height() / 2.0);
            QWheelEvent e(at, over->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, mods,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(over, &e);
        };
        const int step = w.page(4).v->singleStep();
        wheel(w.page(4).canvas, 120, Qt::NoModifier);
        QCOMPARE(w.page(4).v->value(), 32767 - 3 * step);
        wheel(w.page(4).canvas, -120, Qt::NoModifier);
        QCOMPARE(w.page(4).v->value(), 32767);
        const int across = w.page(4).h->value();
        wheel(w.page(4).canvas, -120, Qt::ShiftModifier);
        QCOMPARE(w.page(4).h->value(), across + 3 * w.page(4).h->singleStep());

        // The sum tab: 2星差值, away, back: 3星和值 again; TrendSpan 135 after drawing.
        w.tabs().setCurrentIndex(5);
        QCOMPARE(app.form14().trendSpan(), 135);
        QCOMPARE(w.page(5).h->value(), 32767);
        QTest::mouseClick(w.page(5).options[2], Qt::LeftButton);
        QVERIFY(w.page(5).options[2]->isChecked());
        w.tabs().setCurrentIndex(0);
        w.tabs().setCurrentIndex(5);
        QVERIFY(w.page(5).options[0]->isChecked());
        // A tab change puts the other canvases back to 0.
        w.tabs().setCurrentIndex(3);
        QVERIFY(!NEED(QToolButton, w, u"down"_s)->isEnabled());
        QCOMPARE(w.page(4).v->value(), 0);
        QCOMPARE(w.page(5).h->value(), 0);
        // The 012 chart opens at its newest rows; choosing an option shows them again.
        QCOMPARE(w.page(3).v->value(), 32767);
        w.page(3).v->setValue(5000);
        QTest::mouseClick(w.page(3).options[1], Qt::LeftButton);
        QCOMPARE(w.page(3).v->value(), 32767);
        QCOMPARE(w.page(3).canvas->canvas().top(), -32767);
        // The sum-tail chart opens at its newest rows; up shows one draw fewer.
        w.tabs().setCurrentIndex(2);
        QCOMPARE(w.page(2).v->value(), 32767);
        QVERIFY(w.page(2).options[0]->isChecked());
        QTest::mouseClick(NEED(QToolButton, w, u"up"_s), Qt::LeftButton);
        QCOMPARE(w.tailChartDepth(), 39); // started at N = 40
        // The pattern chart opens at its newest rows and keeps its horizontal position across
        // tab changes.
        w.tabs().setCurrentIndex(6);
        QCOMPARE(w.page(6).v->value(), 32767);
        w.page(6).h->setValue(12000);
        w.tabs().setCurrentIndex(1);
        QCOMPARE(w.page(1).h->value(), 32767);
        w.tabs().setCurrentIndex(6);
        QCOMPARE(w.page(6).h->value(), 12000);
        QCOMPARE(w.page(6).canvas->canvas().left(), -12000);
        // left/right move TrendSpan whatever the tab.
        QTest::mouseClick(NEED(QToolButton, w, u"left"_s), Qt::LeftButton);
        QCOMPARE(app.form14().trendSpan(), 134);
    }

    // A larger window gives the charts room; the headers of an omission chart stay in view.
    void roomAndFrozenHeaders() {
        AppFixture f({u"data.txt"_s}, u"sanma-form14-room"_s);
        Form14& w = f.app->form14();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Taller: the sum chart grows to the viewport's height and is drawn at that size.
        w.tabs().setCurrentIndex(5);
        const int before = 8000 / 15; // at the usual size, the chart's own height
        w.resize(1500, 950);
        QTRY_VERIFY(w.page(5).viewport->height() > before);
        QCOMPARE(w.page(5).canvas->height(), w.page(5).viewport->height());
        const QImage tall = w.page(5).canvas->canvas().image();
        // Something is drawn in the lower half of the grown canvas.
        bool inked = false;
        for (int y = tall.height() / 2; y < tall.height() && !inked; ++y)
            for (int x = 0; x < tall.width() && !inked; x += 3)
                inked = tall.pixel(x, y) != tall.pixel(0, tall.height() - 1);
        QVERIFY(inked);
        // The group-six chart: its bar moves the canvas both ways and stops where the newest
        // draw meets the viewport's right edge, in a wide window too.
        w.tabs().setCurrentIndex(1);
        w.resize(1500, 950);
        QTRY_VERIFY(w.page(1).viewport->width() > 1300);
        QVERIFY(50000 - w.page(1).viewport->width() * 15 < 32767);
        const Form14::ChartPage& six = w.page(1);
        const int viewportTwips = six.viewport->width() * 15;
        QCOMPARE(six.h->maximum(), std::min(32767, 50000 - viewportTwips));
        QCOMPARE(six.h->value(), six.h->maximum());
        six.h->setValue(0);
        QCOMPARE(six.canvas->x(), 0);
        six.h->setValue(six.h->maximum());
        QCOMPARE(six.canvas->x(), -six.h->maximum() / 15);

        // Shorter than usual: the group-six chart shrinks so that its lower level (at 11/14
        // of its height) stays in view.
        w.resize(700, 380);
        QTRY_VERIFY(six.viewport->height() < 465);
        QTRY_VERIFY(six.canvas->height() * 11 / 14 < six.viewport->height());
        QVERIFY(six.canvas->height() > six.viewport->height() / 2);

        // Back to the usual size: the sum chart is its own height again when next shown.
        w.resize(792, 539);
        w.tabs().setCurrentIndex(5);
        QTRY_COMPARE(w.page(5).canvas->height(), before);

        // The sum-tail chart opens at its newest rows: its headers are kept at the top.
        w.tabs().setCurrentIndex(2);
        CanvasWidget& tail = *w.page(2).canvas;
        QVERIFY(tail.frozenTop() > 0);
        QWidget* band = tail.frozenBand();
        QVERIFY(band);
        QCOMPARE(band->geometry().top(), 0);
        QCOMPARE(band->height(), tail.frozenTop());
        // It shows the drawing's top rows: the same pixels as the canvas's own top.
        const QImage top = tail.canvas().image().copy(0, 0, band->width(), band->height() - 1);
        QCOMPARE(band->grab()
                     .toImage()
                     .convertToFormat(QImage::Format_RGB32)
                     .copy(0, 0, band->width(), band->height() - 1),
                 top);
        // Scrolled back to the top, the canvas shows them itself.
        w.page(2).v->setValue(0);
        QVERIFY(!tail.frozenBand());
        w.page(2).v->setValue(5000);
        QVERIFY(tail.frozenBand());
        w.close();
    }
};

QTEST_MAIN(TestForm14)
#include "test_form14.moc"

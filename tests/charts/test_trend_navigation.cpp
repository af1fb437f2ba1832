// ShowBmp and the move-button rules on plain scroll bars and recording canvases.

#include "charts/trend/trend_navigation.h"

#include <QTest>

class TestTrendNavigation : public QObject {
    Q_OBJECT
private slots:
    // Small and large changes come out as a twentieth and a tenth of the canvas extent the bar
    // scrolls: 50000 wide gives 2500 and 5000, 40000 tall gives 2000 and 4000, 60000 tall gives
    // 3000 and 6000.
    void showBmpResetsAndSetsSteps() {
        RecordingCanvas wide, tall, pattern;
        wide.setSize(50000, 8000);
        tall.setSize(20000, 40000);
        pattern.setSize(40000, 60000);
        PlainScrollBar h1, v2, h6, v6;
        // The Change event moves the canvas, as the window wires it.
        h1.onChange = [&](int v) { wide.setLeft(-v); };
        v2.onChange = [&](int v) { tall.setTop(-v); };
        h6.onChange = [&](int v) { pattern.setLeft(-v); };
        v6.onChange = [&](int v) { pattern.setTop(-v); };
        // Values set before showBmp, so its reset to 0 can be seen in both the bar and the canvas.
        h1.setValue(32767);
        v2.setValue(5000);
        h6.setValue(12000);
        v6.setValue(7000);
        QCOMPARE(wide.left(), -32767);
        // Each entry names a canvas, its horizontal and vertical bars (null where it has none) and
        // a flag; only the entry with the flag set keeps its horizontal value.
        std::array<ScrolledCanvas, 3> all = {{{&wide, &h1, nullptr, false},
                                              {&tall, nullptr, &v2, false},
                                              {&pattern, &h6, &v6, true}}};
        showBmp(all);
        QCOMPARE(h1.value(), 0);
        QCOMPARE(wide.left(), 0);
        QCOMPARE(h1.smallChange(), 2500);
        QCOMPARE(h1.largeChange(), 5000);
        QCOMPARE(v2.value(), 0);
        QCOMPARE(v2.smallChange(), 2000);
        QCOMPARE(v2.largeChange(), 4000);
        // The pattern chart keeps its horizontal position; its steps are still set.
        QCOMPARE(h6.value(), 12000);
        QCOMPARE(pattern.left(), -12000);
        QCOMPARE(v6.value(), 0);
        QCOMPARE(v6.smallChange(), 3000);
        QCOMPARE(v6.largeChange(), 6000);
        QCOMPARE(h6.smallChange(), 2000);
    }

    void moveButtons() {
        int depth = 121;
        int redraws = 0;
        // Each moveUp takes one from depth and asks for a redraw: 100 calls bring 121 down to 21,
        // and at 21 it refuses.
        for (int i = 0; i < 100; ++i)
            redraws += moveUp(depth);
        QCOMPARE(depth, 21);
        QCOMPARE(redraws, 100);
        QVERIFY(!moveUp(depth)); // 22 rows: nothing more
        QCOMPARE(depth, 21);
        depth = 40;
        QVERIFY(!moveDown(depth, 40)); // at N: nothing
        QCOMPARE(depth, 40);
        QVERIFY(moveDown(depth, 41));
        int span = 0;
        // moveLeft from 0 refuses yet still leaves span at -1.
        QVERIFY(!moveLeft(span));
        QCOMPARE(span, -1);
        span = 38;
        // 38 goes to 39 with a redraw; the next call takes span to 40 and refuses.
        QVERIFY(moveRight(span, 40));
        QVERIFY(!moveRight(span, 40)); // above N - 1
        QCOMPARE(span, 40);
        // openingDepth keeps N between 21 and 121: 8374 gives 121, 40 stays 40, and 5 gives 21.
        QCOMPARE(openingDepth(8374), 121);
        QCOMPARE(openingDepth(40), 40);
        QCOMPARE(openingDepth(5), 21);
    }
};

QTEST_GUILESS_MAIN(TestTrendNavigation)
#include "test_trend_navigation.moc"

// The grid surface and the recording canvas.

#include "surfaces/canvas.h"
#include "surfaces/grid.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestGrid : public QObject {
    Q_OBJECT
private slots:
    void resizeKeepsContents() {
        Grid g;
        g.setRows(3);
        g.setCols(3);
        g.setTextMatrix(1, 1, u"a"_s);
        g.setTextMatrix(2, 2, u"b"_s);
        g.setCols(2);
        QCOMPARE(g.textMatrix(1, 1), u"a"_s);
        g.setCols(4);
        QCOMPARE(g.textMatrix(1, 1), u"a"_s);
        QCOMPARE(g.textMatrix(2, 2), QString()); // was cut off, stays gone
        g.setRows(1);
        g.setRows(3);
        QCOMPARE(g.textMatrix(1, 1), QString());
        // Outside the grid: nothing happens, nothing is read.
        g.setTextMatrix(9, 9, u"x"_s);
        QCOMPARE(g.textMatrix(9, 9), QString());
    }

    void currentCellAndFormats() {
        Grid g;
        g.setRows(2);
        g.setCols(2);
        g.setRow(1);
        g.setCol(0);
        g.setText(u"7"_s);
        g.setCellAlignment(3);
        g.setCellBackColor(Color::rgb(220, 220, 220));
        g.setCellForeColor(Color::red());
        g.setCellFontBold(true);
        QCOMPARE(g.textMatrix(1, 0), u"7"_s);
        QCOMPARE(g.format(1, 0).back, std::optional<Color>(Color::rgb(220, 220, 220)));
        QVERIFY(g.format(1, 0).bold);
        g.setCellBackColor(Color::black()); // 0 restores the default background
        QVERIFY(!g.format(1, 0).back);
        g.clear();
        QCOMPARE(g.textMatrix(1, 0), QString());
        QVERIFY(!g.format(1, 0).fore && !g.format(1, 0).bold);
        QCOMPARE(g.rows(), 2);
    }

    // Rows made when read: their texts are the source's, a back colour set on one (a
    // selected row) shows over it until reset, and clear() ends the source.
    void sourcedRows() {
        Grid g;
        g.setRows(5001);
        g.setCols(2);
        g.setTextMatrix(0, 0, u"期数"_s);
        int made = 0;
        g.setRowSource(1, 5000, [&made](int r, RowCells& c) {
            ++made;
            c.text[0] = QString::number(r);
            c.format[1].back = Color::red();
        });
        QCOMPARE(made, 0); // nothing made before it is read
        QCOMPARE(g.textMatrix(0, 0), u"期数"_s);
        QCOMPARE(g.textMatrix(4321, 0), u"4321"_s);
        QCOMPARE(made, 1);
        g.setRow(4321);
        g.setCol(0);
        g.setCellBackColor(Color::rgb(220, 220, 220));
        QCOMPARE(g.format(4321, 0).back, std::optional<Color>(Color::rgb(220, 220, 220)));
        QCOMPARE(g.format(4321, 1).back, std::optional<Color>(Color::red()));
        QCOMPARE(g.textMatrix(4321, 0), u"4321"_s);
        g.resetCellBackColor();
        QVERIFY(!g.format(4321, 0).back);
        g.clear();
        QCOMPARE(g.textMatrix(4321, 0), QString());
    }

    void recordingCanvas() {
        RecordingCanvas c;
        c.setSize(1500, 1500); // 100 x 100 pixels
        c.scale(0, 10, 20, 0); // y runs upward
        c.setFillStyle(0);
        c.setFillColor(Color::blue());
        c.circle(10.6, 3.5, 0.4, Color::blue());
        c.setDrawStyle(2);
        c.line(0, 0, 20, 10, Color::qb(12));
        c.setDrawWidth(2);
        c.line(0, 5, 20, 5); // dot only at width 1
        c.setCurrentX(1);
        c.setCurrentY(9);
        c.setFontSize(10);
        c.print(u"12"_s);
        const double after = c.currentX();
        c.print(u"和"_s);

        QCOMPARE(c.calls.size(), std::size_t(5));
        const CanvasCall& circle = c.calls[0];
        QCOMPARE(circle.kind, CanvasCall::Kind::Circle);
        QCOMPARE(circle.x1, 10.6);
        QCOMPARE(circle.y1, 3.5);
        QCOMPARE(circle.radius, 0.4);
        QCOMPARE(circle.color, Color::blue());
        QVERIFY(circle.filled);
        QCOMPARE(circle.px1, 53.0);
        QCOMPARE(circle.py1, 65.0); // upward y: 3.5 of 10 is 65 pixels from the top
        QCOMPARE(circle.pradiusX, 2.0);
        QCOMPARE(c.calls[1].drawStyle, 2);
        QCOMPARE(c.calls[1].color, Color::rgb(255, 0, 0));
        QCOMPARE(c.calls[2].drawStyle, 0);
        QCOMPARE(c.calls[2].color, Color::black());
        QCOMPARE(c.calls[3].text, u"12"_s);
        QCOMPARE(c.calls[3].x1, 1.0);
        QCOMPARE(c.calls[3].fontSize, 10.0);
        QVERIFY(after > 1.0);
        QCOMPARE(c.calls[4].x1, after); // the next text starts behind the first
        QCOMPARE(c.currentY(), 9.0);
        c.cls();
        QCOMPARE(c.calls.back().kind, CanvasCall::Kind::Cls);
        QCOMPARE(c.currentX(), 0.0);
        QCOMPARE(c.currentY(), 10.0); // the top of the scale
    }
};

QTEST_GUILESS_MAIN(TestGrid)
#include "test_grid.moc"

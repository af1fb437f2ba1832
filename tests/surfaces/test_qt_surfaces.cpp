// The Qt canvas paints what the recording canvas records; the grid view shows a Grid.

#include "ui/surfaces/qt_canvas.h"
#include "ui/surfaces/qt_grid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The same drawing for both canvases.
void draw(Canvas& c) {
    c.setBackColor(Color::white());
    c.setSize(1500, 1500); // 100 x 100 pixels
    c.scale(0, 10, 20, 0); // y upward: (0,0) is the lower-left corner
    c.cls();
    c.setFillStyle(0);
    c.setFillColor(Color::blue());
    c.circle(10, 5, 2, Color::blue()); // centre pixel (50,50), radius 10 pixels
    c.setDrawStyle(2);
    c.line(0, 1, 20, 1, Color::red());               // y=1 is pixel row 90
    c.box(0, 10, 2, 8, Color::rgb(0, 128, 0), true); // upper-left 10x20 pixels
    c.setCurrentX(12);
    c.setCurrentY(9);
    c.setFontSize(20);
    c.print(u"88"_s);
}
} // namespace

class TestQtSurfaces : public QObject {
    Q_OBJECT
private slots:
    // Fixed rows below the header stay in an overlay between the column header and the
    // cells: the header stays visible above it, with the same columns, aligned with the body,
    // also when the grid was filled before it was first shown (the row header counted).
    void frozenRowsUnderAVisibleHeader_data() {
        QTest::addColumn<bool>("filledBeforeShown");
        QTest::newRow("filled while shown") << false;
        QTest::newRow("filled before shown") << true;
    }
    void frozenRowsUnderAVisibleHeader() {
        QFETCH(bool, filledBeforeShown);
        GridView v;
        v.setObjectName(u"Tails"_s);
        v.resize(400, 300);
        const auto fill = [&] {
            Grid& g = v.grid();
            g.setCols(12);
            g.setRows(60);
            g.setFixedRows(7);
            g.setFixedCols(1);
            g.setTextMatrix(0, 0, u"期数"_s);
            for (int c = 1; c < 12; ++c)
                g.setTextMatrix(0, c, QString::number(c));
            for (int r = 1; r < 60; ++r)
                g.setTextMatrix(r, 1, u"r"_s + QString::number(r));
            v.gridModel()->refresh();
        };
        if (filledBeforeShown) fill();
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        if (!filledBeforeShown) fill();
        QCoreApplication::processEvents();
        auto* fixed = v.findChild<QTableView*>(u"Tails_Fixed"_s);
        QVERIFY(fixed && fixed->isVisible());
        QHeaderView* header = v.horizontalHeader();
        QVERIFY(header->isVisible());
        QCOMPARE(header->model()->headerData(0, Qt::Horizontal).toString(), u"1"_s);
        QVERIFY(header->geometry().bottom() < fixed->geometry().top());
        QVERIFY(fixed->geometry().bottom() < v.viewport()->geometry().top());
        // Same columns, same widths, and the overlay's cells start where the body's do.
        QCOMPARE(fixed->model()->columnCount(), v.model()->columnCount());
        for (int c = 0; c < v.model()->columnCount(); ++c)
            QCOMPARE(fixed->columnWidth(c), v.columnWidth(c));
        QCOMPARE(fixed->verticalHeader()->isVisible(), v.verticalHeader()->isVisible());
        QCOMPARE(fixed->viewport()->mapTo(&v, QPoint(0, 0)).x(),
                 v.viewport()->mapTo(&v, QPoint(0, 0)).x());
        // Every fixed row is shown in the overlay and hidden in the body.
        for (int r = 0; r < 6; ++r) {
            QVERIFY(!fixed->isRowHidden(r));
            QVERIFY(v.isRowHidden(r));
        }
    }

    // A row header as wide as its widest text (an eleven-digit issue), whatever its twips.
    void rowHeaderFitsItsTexts() {
        GridView v;
        Grid& g = v.grid();
        g.setCols(3);
        g.setRows(5);
        g.setFixedRows(1);
        g.setFixedCols(1);
        g.setColWidth(0, 1000);
        for (int r = 1; r < 5; ++r)
            g.setTextMatrix(r, 0, u"2015122412"_s + QString::number(r));
        v.gridModel()->refresh();
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        const int text = v.fontMetrics().horizontalAdvance(u"20151224121"_s);
        QVERIFY2(v.verticalHeader()->width() > text,
                 qPrintable(QString::number(v.verticalHeader()->width())));
    }

    // The headers keep what they measured, yet size themselves as Qt's own header would, on
    // the same model, after each change: longer texts on a reload, a bold cell, rows hidden.
    void headersSizeAsQtsOwnAfterEachChange() {
        GridView v;
        Grid& g = v.grid();
        g.setCols(4);
        g.setFixedRows(1);
        g.setFixedCols(1);
        g.setColWidth(0, 300);
        const auto fill = [&](int rows, const QString& issue) {
            g.setRows(rows);
            for (int r = 1; r < rows; ++r)
                g.setTextMatrix(r, 0, issue + QString::number(r % 10));
            for (int c = 1; c < 4; ++c)
                g.setTextMatrix(0, c, u"第%1列"_s.arg(c));
            v.gridModel()->refresh();
        };
        QHeaderView plainRows(Qt::Vertical), plainCols(Qt::Horizontal);
        plainRows.setModel(v.gridModel());
        plainCols.setModel(v.gridModel());
        const auto same = [&](const char* step) {
            for (int r = 0; r < v.gridModel()->rowCount(); ++r)
                plainRows.setSectionHidden(r, v.verticalHeader()->isSectionHidden(r));
            QVERIFY2(v.verticalHeader()->sizeHint() == plainRows.sizeHint(), step);
            QVERIFY2(v.horizontalHeader()->sizeHint() == plainCols.sizeHint(), step);
        };
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        fill(250, u"202501"_s);
        same("first");
        const int narrow = v.verticalHeader()->sizeHint().width();
        fill(250, u"20250101-00"_s); // a reload with longer issues
        same("longer");
        QVERIFY(v.verticalHeader()->sizeHint().width() > narrow);
        const auto bold = [&](int r) {
            g.setRow(r);
            g.setCol(0);
            g.setCellFontBold(true);
        };
        bold(120); // a middle row: beyond the first and last hundred
        v.gridModel()->refresh();
        same("bold in the middle");
        bold(240);
        v.gridModel()->refresh();
        same("bold at the end");
        g.setTextMatrix(2, 0, u"20250101-001-长"_s);
        g.setFixedRows(3); // the view hides the fixed rows below the first
        v.gridModel()->refresh();
        QVERIFY(v.verticalHeader()->isSectionHidden(1));
        same("rows hidden");
        v.setFont(QFont(v.font().family(), v.font().pointSize() + 6));
        plainRows.setFont(v.verticalHeader()->font());
        plainCols.setFont(v.horizontalHeader()->font());
        same("larger font");
    }

    // Cells drawn from kept layouts are the cells drawn afresh: after the texts change in
    // place, after the columns narrow, and after the view's font changes.
    void keptCellTextsDrawAsNew() {
        const auto make = [](GridView& v, const QString& suffix, int twips) {
            v.setFocusPolicy(Qt::NoFocus); // no focus frame on the current cell of either
            v.resize(560, 240);
            Grid& g = v.grid();
            g.setCols(5);
            g.setRows(8);
            g.setFixedRows(1);
            for (int c = 0; c < 5; ++c) {
                g.setColWidth(c, twips);
                for (int r = 0; r < 8; ++r)
                    g.setTextMatrix(r, c, QString::number(r * 5 + c) + suffix);
            }
            v.gridModel()->refresh();
        };
        const auto image = [](GridView& v) {
            QCoreApplication::processEvents();
            return v.viewport()->grab().toImage();
        };
        GridView kept;
        make(kept, u"号"_s, 900);
        kept.show();
        QVERIFY(QTest::qWaitForWindowExposed(&kept));
        image(kept); // every text laid out once
        make(kept, u"注"_s, 600);
        GridView fresh;
        make(fresh, u"注"_s, 600);
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        QCOMPARE(image(kept), image(fresh));
        // Columns wide enough for either font: the cells keep their widths, so only the font
        // tells the kept layouts from new ones.
        make(kept, u"注"_s, 1500);
        image(kept);
        QFont larger = kept.font();
        larger.setPointSize(larger.pointSize() + 4);
        kept.setFont(larger);
        GridView freshLarger;
        freshLarger.setFont(larger);
        make(freshLarger, u"注"_s, 1500);
        freshLarger.show();
        QVERIFY(QTest::qWaitForWindowExposed(&freshLarger));
        QCOMPARE(image(kept), image(freshLarger));
    }

    // Two fixed columns: the second (model column 0) stays in view after a sideways scroll.
    void frozenColumnsStayInView() {
        GridView v;
        v.setObjectName(u"Dist"_s);
        v.resize(300, 200);
        Grid& g = v.grid();
        g.setCols(40);
        g.setRows(20);
        g.setFixedRows(1);
        g.setFixedCols(2);
        g.setTextMatrix(0, 1, u"开奖号码"_s);
        for (int r = 1; r < 20; ++r)
            g.setTextMatrix(r, 1, u"8 9 4"_s);
        v.gridModel()->refresh();
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        auto* fixed = v.findChild<QTableView*>(u"Dist_FixedCols"_s);
        QVERIFY(fixed && fixed->isVisible());
        v.horizontalScrollBar()->setValue(v.horizontalScrollBar()->maximum());
        QVERIFY(v.horizontalScrollBar()->value() > 0);
        QCoreApplication::processEvents();
        QCOMPARE(fixed->horizontalScrollBar()->value(), 0);
        QVERIFY(!fixed->isColumnHidden(0));
        QVERIFY(fixed->isColumnHidden(1));
        QCOMPARE(fixed->geometry().left(), v.viewport()->geometry().left());
        QCOMPARE(fixed->geometry().width(), v.columnWidth(0));
        QCOMPARE(fixed->horizontalHeader()->model()->headerData(0, Qt::Horizontal).toString(),
                 u"开奖号码"_s);
        // It scrolls down with the body.
        v.verticalScrollBar()->setValue(v.verticalScrollBar()->maximum());
        QCOMPARE(fixed->verticalScrollBar()->value(), v.verticalScrollBar()->value());
    }

    void canvasPixels() {
        CanvasWidget widget;
        QtCanvas& w = widget.canvas();
        draw(w);
        QCOMPARE(w.pixel(50, 50), Color::blue());
        QCOMPARE(w.pixel(50, 38), Color::white()); // just outside the radius
        QCOMPARE(w.pixel(5, 5), Color::rgb(0, 128, 0));
        QCOMPARE(w.pixel(5, 25), Color::white());
        // A dotted line: some pixels of row 90 are red, some are not.
        int red = 0;
        for (int x = 20; x < 40; ++x)
            red += w.pixel(x, 90) == Color::red();
        QVERIFY(red > 3 && red < 17);
        // The text is below and right of the cursor at pixel (60, 10).
        bool ink = false;
        for (int y = 10; y < 40 && !ink; ++y)
            for (int x = 60; x < 100 && !ink; ++x)
                ink = w.pixel(x, y) != Color::white();
        QVERIFY(ink);
        for (int x = 55; x < 100; ++x)
            QCOMPARE(w.pixel(x, 8), Color::white());

        RecordingCanvas r;
        draw(r);
        QCOMPARE(r.calls.size(), std::size_t(5));
        QCOMPARE(r.calls[1].px1, 50.0);
        QCOMPARE(r.calls[1].py1, 50.0);
        QCOMPARE(r.calls[2].py1, 90.0);
    }

    // Grid cells are drawn by CellDelegate, which skips the style's second layout of each
    // text: it must give the style's pixels exactly, for centred, left, bold, coloured and
    // shaded cells, an empty shaded one, and a text too long for its column (elided).
    void cellsDrawnAsTheStyleDraws() {
        Grid g;
        g.setRows(4);
        g.setCols(4);
        g.setCell(0, 0, u"2025199"_s, {CellFormat::Centre, {}, {}, false});
        g.setCell(0, 1, u"组选6"_s, {CellFormat::Centre, {}, {}, true});
        g.setCell(0, 2, u"7 3 4"_s, {CellFormat::Left, {}, Color::red(), false});
        g.setCell(1, 0, u"45"_s, {CellFormat::Centre, Color::red(), Color::white(), false});
        g.setCell(1, 1, QString(), {CellFormat::Centre, Color::rgb(220, 220, 220), {}, false});
        g.setCell(1, 3, u"一个放不下的很长很长的说明文字"_s, {});
        g.setCell(2, 2, u"成功"_s, {CellFormat::Centre, {}, Color::rgb(0, 0, 255), false});
        g.setCell(3, 3, u"12.5%"_s, {CellFormat::Centre, {}, {}, false});
        GridModel model(g);
        model.refresh();
        const auto picture = [&model](bool cellDelegate) {
            QTableView v;
            v.setModel(&model);
            if (cellDelegate) v.setItemDelegate(new CellDelegate(&v));
            v.setSelectionMode(QAbstractItemView::NoSelection);
            v.setFocusPolicy(Qt::NoFocus);
            v.setColumnWidth(3, 60); // the long text is elided
            v.resize(400, 160);
            v.show();
            QCoreApplication::processEvents();
            return v.viewport()->grab().toImage();
        };
        const QImage style = picture(false);
        const QImage cells = picture(true);
        QCOMPARE(cells.size(), style.size());
        QVERIFY(cells == style);
        // Not a blank picture: the shaded cell's colour is there.
        bool shaded = false;
        for (int y = 0; y < style.height() && !shaded; ++y)
            for (int x = 0; x < style.width() && !shaded; ++x)
                shaded = style.pixelColor(x, y) == QColor(220, 220, 220);
        QVERIFY(shaded);
    }

    void canvasPlacement() {
        QWidget viewport;
        viewport.resize(50, 50);
        auto* c = new CanvasWidget(&viewport);
        c->canvas().setSize(3000, 1500);
        QCOMPARE(c->size(), QSize(200, 100));
        c->canvas().setLeft(-1500);
        QCOMPARE(c->pos(), QPoint(-100, 0));
        c->canvas().setVisible(false);
        QVERIFY(c->isHidden());
    }

    void gridView() {
        GridView v;
        Grid& g = v.grid();
        g.setCols(3);
        g.setRows(4);
        g.setFixedRows(1);
        g.setColWidth(1, 1500);
        g.setTextMatrix(0, 1, u"号码"_s);
        g.setTextMatrix(3, 2, u"x"_s);
        g.setRow(3);
        g.setCol(2);
        g.setCellBackColor(Color::rgb(220, 220, 220));
        v.resize(300, 200);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QTRY_COMPARE(v.model()->rowCount(), 3);
        QCOMPARE(v.model()->headerData(1, Qt::Horizontal).toString(), u"号码"_s);
        QCOMPARE(v.model()->index(2, 2).data().toString(), u"x"_s);
        QCOMPARE(v.model()->index(2, 2).data(Qt::BackgroundRole).value<QColor>(),
                 QColor(220, 220, 220));
        QVERIFY(v.columnWidth(1) >= 100);
        QSignalSpy clicked(&v, &GridView::cellClicked);
        const QRect r = v.visualRect(v.model()->index(2, 2));
        QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked[0][0].toInt(), 3);
        QCOMPARE(clicked[0][1].toInt(), 2);
        QCOMPARE(g.row(), 3);
        // Rows shrink and grow without stale rows.
        g.setRows(2);
        QTRY_COMPARE(v.model()->rowCount(), 1);
    }
};

QTEST_MAIN(TestQtSurfaces)
#include "test_qt_surfaces.moc"

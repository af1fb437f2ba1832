#pragma once
// A table surface: rows and columns of texts with per-cell formats. The logic fills it; the
// window shows it through a model (see qt_grid.h); tests read it back directly.

#include "surfaces/color.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

struct CellFormat {
    // The grid's alignment codes (3 centres a cell horizontally).
    enum Alignment : int { Left = 0, Centre = 3 };
    int alignment = Left;
    std::optional<Color> back; // none: the grid's default background
    std::optional<Color> fore; // none: the grid's text colour
    bool bold = false;
};

// The texts and formats of one row, as a row source writes them.
struct RowCells {
    std::vector<QString> text;
    std::vector<CellFormat> format;
};

class Grid {
public:
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // Cells that stay in range keep their contents.
    void setRows(int n) { resize(n, cols_); }
    void setCols(int n) { resize(rows_, n); }
    void setFixedRows(int n) {
        fixedRows_ = n;
        changed(true);
    }
    void setFixedCols(int n) {
        fixedCols_ = n;
        changed(true);
    }
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }

    // The current cell and the operations on it.
    void setRow(int r) { row_ = r; }
    void setCol(int c) { col_ = c; }
    int row() const { return row_; }
    int col() const { return col_; }
    void setText(const QString& t) { setTextMatrix(row_, col_, t); }
    QString text() const { return textMatrix(row_, col_); }
    void setCellAlignment(int a) {
        if (auto* c = cell(row_, col_)) {
            c->format.alignment = a;
            changed(false);
        }
    }
    // A background of 0 restores the default background.
    void setCellBackColor(Color c);
    void resetCellBackColor() { setCellBackColor(Color::black()); }
    // One cell's text and format in one call.
    void setCell(int r, int c, const QString& text, const CellFormat& format = {});
    void setCellForeColor(Color c) {
        if (auto* x = cell(row_, col_)) {
            x->format.fore = c;
            changed(false);
        }
    }
    void setCellFontBold(bool b) {
        if (auto* c = cell(row_, col_)) {
            c->format.bold = b;
            changed(false);
        }
    }

    void setTextMatrix(int r, int c, const QString& t);
    QString textMatrix(int r, int c) const;
    const CellFormat& format(int r, int c) const;

    void setColWidth(int c, int twips);
    int colWidth(int c) const; // twips; 0 when never set
    void setForeColor(Color c) {
        foreColor_ = c;
        changed(false);
    }
    Color foreColor() const { return foreColor_; }
    void setScrollBars(int sb) { scrollBars_ = sb; }
    int scrollBars() const { return scrollBars_; }
    void setVisible(bool v) {
        visible_ = v;
        changed(false);
    }
    bool isVisible() const { return visible_; }
    void setWidthTwips(int w) { width_ = w; }
    int widthTwips() const { return width_; }

    // Erases all texts and formats; rows and columns stay.
    void clear();

    // Rows firstRow..lastRow are computed when read, one row at a time, instead of being
    // stored: a grid of thousands of draws costs nothing until its rows are looked at.
    // `source(row, cells)` writes the row's cells (cells.text and cells.format hold cols()
    // entries). Such rows are read-only but for a back colour set on a cell (a selection),
    // which shows over the source's; clear() ends the source.
    void setRowSource(int firstRow, int lastRow,
                      std::function<void(int row, RowCells& cells)> source);

    // Called after every change; `structure` when rows, columns or fixed parts changed.
    std::function<void(bool structure)> onChange;

private:
    struct Cell {
        QString text;
        CellFormat format;
    };
    // Cells are stored up to the last row written: rows below it (a row source's, or rows
    // never written) cost nothing.
    Cell* cell(int r, int c) {
        if (r < 0 || r >= rows_ || c < 0 || c >= cols_) return nullptr;
        const std::size_t i = std::size_t(r) * std::size_t(cols_) + std::size_t(c);
        if (i >= cells_.size()) cells_.resize(std::size_t(r + 1) * std::size_t(cols_));
        return &cells_[i];
    }
    const Cell* cell(int r, int c) const {
        if (r < 0 || r >= rows_ || c < 0 || c >= cols_) return nullptr;
        const std::size_t i = std::size_t(r) * std::size_t(cols_) + std::size_t(c);
        return i < cells_.size() ? &cells_[i] : nullptr;
    }
    bool sourced(int r, int c) const {
        return rowSource_ && r >= sourceFrom_ && r <= sourceTo_ && r < rows_ && c >= 0 && c < cols_;
    }
    const RowCells& sourcedRow(int r) const;
    void resize(int rows, int cols);
    void changed(bool structure) {
        if (onChange) onChange(structure);
    }

    int rows_ = 0, cols_ = 0, fixedRows_ = 1, fixedCols_ = 0;
    int row_ = 0, col_ = 0;
    std::vector<Cell> cells_;
    std::vector<int> widths_;
    Color foreColor_ = Color::black();
    int scrollBars_ = 3;
    bool visible_ = true;
    int width_ = 0;
    std::function<void(int, RowCells&)> rowSource_;
    int sourceFrom_ = 0, sourceTo_ = -1;
    mutable int cachedRow_ = -1;
    mutable RowCells cache_;
};

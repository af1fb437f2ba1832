/*
 * Implements the grid's cell storage and its row source. Cells are stored row after row, cols_ to
 * a row, and only rows up to the highest one written are stored. A row source supplies the texts
 * and formats of a range of rows; it fills one cached row at a time, and the row's own back
 * colours are laid over the result. Writes call changed, with true when sizes or widths change.
 */
#include "surfaces/grid.h"

void Grid::setCellBackColor(Color c) {
    if (auto* x = cell(row_, col_)) {
        // Black clears the cell's own back colour, so the source's or the default colour shows
        // again.
        if (c == Color::black())
            x->format.back.reset();
        else
            x->format.back = c;
        cachedRow_ = -1; // a sourced row shows it on its next read
        changed(false);
    }
}

void Grid::setTextMatrix(int r, int c, const QString& t) {
    if (auto* x = cell(r, c)) {
        x->text = t;
        changed(false);
    }
}

void Grid::setCell(int r, int c, const QString& text, const CellFormat& format) {
    if (auto* x = cell(r, c)) {
        x->text = text;
        x->format = format;
        changed(false);
    }
}

QString Grid::textMatrix(int r, int c) const {
    // Sourced cells are read through the one-row cache, not from cell storage.
    if (sourced(r, c)) return sourcedRow(r).text[std::size_t(c)];
    const Cell* x = cell(r, c);
    return x ? x->text : QString();
}

const CellFormat& Grid::format(int r, int c) const {
    // Cells outside the storage return this shared default format.
    static const CellFormat none;
    if (sourced(r, c)) return sourcedRow(r).format[std::size_t(c)];
    const Cell* x = cell(r, c);
    return x ? x->format : none;
}

const RowCells& Grid::sourcedRow(int r) const {
    // Reading several cells of the same row calls the source only once; reading another row
    // refills the cache.
    if (cachedRow_ != r) {
        // The row is reset to empty texts and default formats before each call, so the source
        // fills in only what it sets.
        cache_.text.assign(std::size_t(cols_), QString());
        cache_.format.assign(std::size_t(cols_), CellFormat{});
        rowSource_(r, cache_);
        // A back colour set on the row (a selection) shows over the source's.
        for (int c = 0; c < cols_; ++c)
            if (const Cell* x = cell(r, c); x && x->format.back)
                cache_.format[std::size_t(c)].back = x->format.back;
        cachedRow_ = r;
    }
    return cache_;
}

void Grid::setRowSource(int firstRow, int lastRow, std::function<void(int, RowCells&)> source) {
    rowSource_ = std::move(source);
    sourceFrom_ = std::max(0, firstRow);
    sourceTo_ = lastRow;
    cachedRow_ = -1;
    changed(false);
}

void Grid::setColWidth(int c, int twips) {
    if (c < 0) return;
    if (std::size_t(c) >= widths_.size()) widths_.resize(std::size_t(c) + 1, 0);
    widths_[std::size_t(c)] = twips;
    changed(true);
}

int Grid::colWidth(int c) const {
    return (c >= 0 && std::size_t(c) < widths_.size()) ? widths_[std::size_t(c)] : 0;
}

void Grid::clear() {
    // Sizes and column widths are kept; only the texts, the formats and the row source are
    // dropped.
    for (Cell& c : cells_)
        c = Cell{};
    rowSource_ = nullptr;
    cachedRow_ = -1;
    changed(false);
}

void Grid::resize(int rows, int cols) {
    rows = std::max(0, rows);
    cols = std::max(0, cols);
    if (rows == rows_ && cols == cols_) return;
    // Only the rows already stored move; the rest are made when written.
    const int stored = cols_ > 0 ? int(cells_.size()) / cols_ : 0;
    const int keep = std::min(rows, stored);
    if (cols == cols_) {
        cells_.resize(std::size_t(keep) * std::size_t(cols));
    } else {
        // When the column count changes, each kept row is copied to the new row length, and
        // columns beyond the narrower of the two widths are dropped.
        std::vector<Cell> next(std::size_t(keep) * std::size_t(cols));
        for (int r = 0; r < keep; ++r)
            for (int c = 0; c < std::min(cols, cols_); ++c)
                next[std::size_t(r * cols + c)] = std::move(cells_[std::size_t(r * cols_ + c)]);
        cells_ = std::move(next);
    }
    rows_ = rows;
    cols_ = cols;
    cachedRow_ = -1;
    changed(true);
}

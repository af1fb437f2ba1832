#include "ui/surfaces/qt_grid.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace {
QColor toQColor(Color c) {
    return QColor(c.r, c.g, c.b);
}
constexpr int TwipsPerPixel = 15;
} // namespace

struct CellDelegate::Laid {
    QList<QGlyphRun> runs; // the shaped text, placed in its line
    bool fits = true;      // one line within the width: else the style elides it
    int height = 0;        // of the line
};

CellDelegate::~CellDelegate() = default;

const CellDelegate::Laid& CellDelegate::laidOut(const Key& key, const QFont& viewFont,
                                                const QVariant& font) const {
    auto it = laid_.constFind(key);
    if (it != laid_.constEnd()) return **it;
    if (laid_.size() > 4000) laid_.clear(); // ever new texts: start again
    auto laid = std::make_shared<Laid>();
    QTextLayout layout;
    layout.setText(key.text);
    layout.setFont(key.fontGiven ? qvariant_cast<QFont>(font).resolve(viewFont) : viewFont);
    QTextOption to;
    to.setWrapMode(QTextOption::ManualWrap);
    to.setTextDirection(Qt::LayoutDirection(key.direction));
    to.setAlignment(Qt::Alignment(key.align));
    layout.setTextOption(to);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(key.width);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    laid->fits = line.naturalTextWidth() <= key.width && layout.lineCount() == 1;
    laid->height = int(line.height());
    laid->runs = layout.glyphRuns();
    return **laid_.insert(key, std::move(laid));
}

void CellDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    // What initStyleOption would put into a copy of the option, read straight from the model:
    // setting the text colour into the copy's palette detaches the palette for every cell.
    if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) {
        QStyledItemDelegate::paint(p, option, index);
        return;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    Qt::Alignment align = option.displayAlignment;
    if (const QVariant a = index.data(Qt::TextAlignmentRole); a.isValid())
        align = a.canConvert<Qt::Alignment>() ? a.value<Qt::Alignment>() : Qt::Alignment(a.toInt());
    if (margin_ < 0 || option.widget != marginFor_) {
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        margin_ = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
        marginFor_ = option.widget;
    }
    const QRect textRect = option.rect.adjusted(margin_, 0, -margin_, 0);
    const Laid* laid = nullptr;
    if (!text.isEmpty()) {
        if (!(option.font == laidFont_)) {
            laid_.clear();
            laidFont_ = option.font;
        }
        const QVariant f = index.data(Qt::FontRole);
        laid =
            &laidOut({text, f.isValid() && !f.isNull(), textRect.width(),
                      int(QStyle::visualAlignment(option.direction, align)), int(option.direction)},
                     option.font, f);
        if (!laid->fits) {
            QStyledItemDelegate::paint(p, option, index); // elided, as the style does it
            return;
        }
    }
    // A text that fits the cell cannot spill over it: only a taller line needs the clip.
    const bool clip = laid && laid->height > textRect.height();
    if (clip) {
        p->save();
        p->setClipRect(option.rect);
    }
    if (const QVariant b = index.data(Qt::BackgroundRole); b.isValid()) {
        const QBrush brush = qvariant_cast<QBrush>(b);
        if (brush.style() != Qt::NoBrush) {
            const QPoint origin = p->brushOrigin();
            p->setBrushOrigin(option.rect.topLeft());
            p->fillRect(option.rect, brush);
            p->setBrushOrigin(origin);
        }
    }
    if (laid) {
        QColor colour;
        if (const QVariant fg = index.data(Qt::ForegroundRole); fg.canConvert<QBrush>()) {
            colour = qvariant_cast<QBrush>(fg).color();
        } else {
            QPalette::ColorGroup group =
                option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
            if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
                group = QPalette::Inactive;
            colour = option.palette.color(group, QPalette::Text);
        }
        const QPen pen = p->pen();
        p->setPen(colour);
        const QRect at =
            QStyle::alignedRect(Qt::LayoutDirectionAuto, align & Qt::AlignVertical_Mask,
                                QSize(textRect.width(), laid->height), textRect);
        for (const QGlyphRun& run : laid->runs)
            p->drawGlyphRun(QPointF(textRect.x(), at.y()), run);
        p->setPen(pen);
    }
    if (clip) p->restore();
}

GridModel::GridModel(Grid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {
    // Changes are gathered into one refresh after the caller returns; a refresh run directly
    // (scrollToLastRow) takes the pending one with it. The refresh is a posted event, so it
    // runs before the repaint the change asked for (repaints are posted at low priority):
    // the grid is painted once, as it now stands.
    grid_.onChange = [this](bool) {
        if (pending_) return;
        pending_ = true;
        QMetaObject::invokeMethod(this, &GridModel::flush, Qt::QueuedConnection);
    };
    refresh();
}

void GridModel::refresh() {
    pending_ = false;
    beginResetModel();
    headRows_ = std::min(1, std::min(grid_.fixedRows(), grid_.rows()));
    headCols_ = std::min(1, std::min(grid_.fixedCols(), grid_.cols()));
    shownRows_ = grid_.rows() - headRows_;
    shownCols_ = grid_.cols() - headCols_;
    endResetModel();
    emit refreshed();
}

void GridModel::flush() {
    if (pending_) refresh();
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownRows_;
}
int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownCols_;
}

QVariant GridModel::cellData(int r, int c, int role) const {
    if (r >= grid_.rows() || c >= grid_.cols()) return {};
    const CellFormat& f = grid_.format(r, c);
    switch (role) {
    case Qt::DisplayRole:
        return grid_.textMatrix(r, c);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(f.alignment == CellFormat::Centre
                                       ? Qt::AlignHCenter | Qt::AlignVCenter
                                       : Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return f.back ? QVariant(toQColor(*f.back)) : QVariant();
    case Qt::ForegroundRole:
        return QVariant(toQColor(f.fore ? *f.fore : grid_.foreColor()));
    case Qt::FontRole:
        if (f.bold) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    return cellData(gridRow(index.row()), gridCol(index.column()), role);
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal) {
        if (headRows_ == 0) return role == Qt::DisplayRole ? QVariant() : QVariant();
        return cellData(0, gridCol(section), role);
    }
    if (headCols_ == 0) return {};
    return cellData(gridRow(section), 0, role);
}

GridHeader::GridHeader(Qt::Orientation o, QWidget* parent) : QHeaderView(o, parent) {
    // As the table view's own headers are made.
    setSectionsClickable(true);
}

// Section sizes by text, whether the model gives a font, and orientation, in one font and
// style. The headers of all grids in that font share them (the overlays show the same rows as
// the view under them); at most a few thousand are kept.
struct SectionSizes {
    QFont font;
    const QStyle* style = nullptr;
    QHash<std::pair<QString, int>, QSize> sizes; // text, font given * 4 + orientation
};

namespace {
std::shared_ptr<SectionSizes> sectionSizesFor(const QFont& font, const QStyle* style) {
    static std::vector<std::weak_ptr<SectionSizes>> all;
    std::erase_if(all, [](const std::weak_ptr<SectionSizes>& w) { return w.expired(); });
    for (const auto& w : all)
        if (auto s = w.lock(); s->style == style && s->font == font) return s;
    auto s = std::make_shared<SectionSizes>();
    s->font = font;
    s->style = style;
    all.push_back(s);
    return s;
}
} // namespace

QSize GridHeader::measuredSection(int logical) const {
    if (!measured_) measured_ = sectionSizesFor(font(), style());
    const QAbstractItemModel* m = model();
    const std::pair<QString, int> key{
        m->headerData(logical, orientation()).toString(),
        (m->headerData(logical, orientation(), Qt::FontRole).isValid() ? 4 : 0) +
            int(orientation())};
    QHash<std::pair<QString, int>, QSize>& sizes = measured_->sizes;
    auto it = sizes.constFind(key);
    if (it == sizes.constEnd()) {
        if (sizes.size() > 4000) sizes.clear(); // ever new texts: start again
        it = sizes.insert(key, sectionSizeFromContents(logical));
    }
    return *it;
}

void GridHeader::setModel(QAbstractItemModel* m) {
    if (model()) disconnect(model(), nullptr, this, nullptr);
    QHeaderView::setModel(m);
    hint_ = {};
    if (!m) return;
    const auto forget = [this] { hint_ = {}; };
    connect(m, &QAbstractItemModel::modelReset, this, forget);
    connect(m, &QAbstractItemModel::layoutChanged, this, forget);
    connect(m, &QAbstractItemModel::rowsInserted, this, forget);
    connect(m, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(m, &QAbstractItemModel::columnsInserted, this, forget);
    connect(m, &QAbstractItemModel::columnsRemoved, this, forget);
    connect(m, &QAbstractItemModel::headerDataChanged, this, forget);
}

QSize GridHeader::sizeHint() const {
    const int n = count();
    if (n == 0 || !model()) return QHeaderView::sizeHint();
    if (hint_.isValid() && hintHidden_ == hiddenSectionCount()) return hint_;
    QSize hint(0, 0);
    int i = 0;
    for (int checked = 0; checked < 100 && i < n; ++i) {
        if (isSectionHidden(i)) continue;
        ++checked;
        hint = hint.expandedTo(measuredSection(i));
    }
    i = std::max(i, n - 100);
    for (int j = n - 1, checked = 0; j >= i && checked < 100; --j) {
        if (isSectionHidden(j)) continue;
        ++checked;
        hint = hint.expandedTo(measuredSection(j));
    }
    hint_ = hint;
    hintHidden_ = hiddenSectionCount();
    return hint;
}

void GridHeader::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        measured_.reset();
        hint_ = {};
    }
    QHeaderView::changeEvent(e);
}

GridView::GridView(QWidget* parent) : QTableView(parent), model_(new GridModel(grid_, this)) {
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    setModel(model_);
    setItemDelegate(new CellDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    setWordWrap(false);
    // Columns are sized from their header and a sample of rows, never from every row.
    horizontalHeader()->setResizeContentsPrecision(40);
    verticalHeader()->setResizeContentsPrecision(40);
    connect(model_, &GridModel::refreshed, this, [this] {
        horizontalHeader()->setVisible(model_->gridRow(0) > 0);
        verticalHeader()->setVisible(model_->gridCol(0) > 0);
        applyWidths();
        layoutFrozen();
        layoutFrozenCols();
        placeCorner();
    });
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& i) {
        grid_.setRow(model_->gridRow(i.row()));
        grid_.setCol(model_->gridCol(i.column()));
        emit cellClicked(grid_.row(), grid_.col());
    });
    horizontalHeader()->setVisible(true);
    verticalHeader()->setVisible(false);
}

GridView::~GridView() {
    // The model reads the grid, which as a member goes before the view's children do: the
    // views that show it let go of it first, so nothing reads a grid that is gone.
    grid_.onChange = nullptr;
    for (QTableView* overlay : {frozen_, frozenCols_})
        if (overlay) overlay->setModel(nullptr);
    setModel(nullptr);
    delete model_;
}

void GridView::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) measured_.clear();
    QTableView::changeEvent(e);
}

std::vector<int> GridView::measuredRows() const {
    // The rows QTableView::sizeHintForColumn measures, in its order: the rows in view, then
    // rows alternately below and above them, up to the header's precision in all. They are
    // the same for every column.
    std::vector<int> rows;
    const int limit = verticalHeader()->resizeContentsPrecision();
    const int last = model_->rowCount() - 1;
    const int top = std::max(0, verticalHeader()->visualIndexAt(0));
    int bottom = verticalHeader()->visualIndexAt(viewport()->height());
    if (!isVisible() || bottom == -1) bottom = last;
    int done = 0;
    int row = top;
    for (; row <= bottom && row <= last; ++row) {
        rows.push_back(row);
        if (++done == limit) break;
    }
    int above = top, below = row + 1;
    if (limit == 0) done = 0;
    while (done != limit && (above > 0 || below <= last)) {
        if ((done % 2 && above > 0) || below > last)
            rows.push_back(--above);
        else
            rows.push_back(below++);
        ++done;
    }
    return rows;
}

void GridView::applyWidths() {
    // Widths come in twips; a column whose texts would be clipped on this screen's font
    // is widened to fit them (the sizes were chosen for a smaller system font). The width
    // a column needs is what sizeHintForColumn gives, got row by row (a row source makes a
    // row once, not once for each column) and with a text measured once in this font.
    ensurePolished();
    if (measured_.size() > 20000) measured_.clear(); // a grid of ever new texts starts again
    const int cols = model_->columnCount();
    std::vector<int> twips(std::size_t(std::max(0, cols)));
    std::vector<int> need(twips.size(), 0);
    for (int c = 0; c < cols; ++c)
        twips[std::size_t(c)] = grid_.colWidth(model_->gridCol(c));
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QAbstractItemDelegate* delegate = itemDelegate();
    for (int row : measuredRows()) {
        for (int c = 0; c < cols; ++c) {
            if (twips[std::size_t(c)] <= 0) continue;
            const QModelIndex index = model_->index(row, c);
            const std::pair<QString, bool> key{index.data(Qt::DisplayRole).toString(),
                                               index.data(Qt::FontRole).isValid()};
            auto it = measured_.constFind(key);
            if (it == measured_.constEnd())
                it = measured_.insert(key, delegate->sizeHint(option, index).width());
            need[std::size_t(c)] = std::max(need[std::size_t(c)], *it);
        }
    }
    const int grid = showGrid() ? 1 : 0;
    for (int c = 0; c < cols; ++c)
        if (const int tw = twips[std::size_t(c)]; tw > 0)
            setColumnWidth(c, std::max(tw / TwipsPerPixel, need[std::size_t(c)] + grid));
    if (model_->gridCol(0) > 0) {
        // The row header too: an eleven-digit issue is not clipped (the header measures a
        // sample of its rows).
        const int tw = grid_.colWidth(0);
        if (tw > 0)
            verticalHeader()->setFixedWidth(
                std::max(tw / TwipsPerPixel, verticalHeader()->sizeHint().width()));
    }
}

QTableView* GridView::makeOverlay(const QString& suffix, bool rowHeader) {
    auto* v = new QTableView(this);
    // A row header it shows measures its sections as this view's does.
    if (rowHeader) v->setVerticalHeader(new GridHeader(Qt::Vertical, v));
    v->setObjectName(objectName() + suffix);
    v->setModel(model_);
    v->setItemDelegate(new CellDelegate(v));
    v->setFocusPolicy(Qt::NoFocus);
    v->setSelectionMode(QAbstractItemView::NoSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->horizontalHeader()->setHighlightSections(false);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setFrameShape(QFrame::NoFrame);
    v->setWordWrap(false);
    connect(v, &QTableView::clicked, this, [this](const QModelIndex& i) {
        grid_.setRow(model_->gridRow(i.row()));
        grid_.setCol(model_->gridCol(i.column()));
        emit cellClicked(grid_.row(), grid_.col());
    });
    return v;
}

void GridView::layoutFrozen() {
    const int rows = std::max(0, std::min(grid_.fixedRows(), grid_.rows()) - 1);
    const int touched = std::min(model_->rowCount(), std::max(rows, frozenRows_) + 1);
    for (int r = 0; r < touched; ++r)
        setRowHidden(r, r < rows);
    frozenRows_ = rows;
    if (rows > 0 && !frozen_) {
        frozen_ = makeOverlay(u"_Fixed"_s, true);
        frozen_->horizontalHeader()->hide();
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, frozen_->horizontalScrollBar(),
                &QScrollBar::setValue);
        connect(horizontalHeader(), &QHeaderView::sectionResized, frozen_,
                [this](int c, int, int size) { frozen_->setColumnWidth(c, size); });
    }
    if (frozen_) {
        frozen_->setVisible(rows > 0);
        // Whether this view shows its row header, also while it is not on screen yet: the
        // overlay's cells must line up with the cells below them.
        frozen_->verticalHeader()->setVisible(!verticalHeader()->isHidden());
        // The overlay shows the fixed rows only: the rest of it is never on screen.
        for (int r = 0; r < std::min(model_->rowCount(), rows + 1); ++r)
            frozen_->setRowHidden(r, r >= rows);
        for (int c = 0; c < model_->columnCount(); ++c)
            frozen_->setColumnWidth(c, columnWidth(c));
    }
    updateGeometries();
}

void GridView::layoutFrozenCols() {
    // Grid columns 1..fixedCols-1 (model columns 0..count-1); the first is the row header.
    const int count = frozenRows_ > 0
                          ? 0 // the fixed-row overlay already covers the top; one kind only
                          : std::max(0, std::min(grid_.fixedCols(), grid_.cols()) - 1);
    frozenColCount_ = count;
    if (count > 0 && !frozenCols_) {
        frozenCols_ = makeOverlay(u"_FixedCols"_s, false);
        frozenCols_->verticalHeader()->hide();
        connect(verticalScrollBar(), &QScrollBar::valueChanged, frozenCols_->verticalScrollBar(),
                &QScrollBar::setValue);
        connect(horizontalHeader(), &QHeaderView::sectionResized, frozenCols_,
                [this](int c, int, int size) {
                    frozenCols_->setColumnWidth(c, size);
                    updateGeometries();
                });
    }
    if (frozenCols_) {
        frozenCols_->setVisible(count > 0);
        frozenCols_->horizontalHeader()->setVisible(!horizontalHeader()->isHidden());
        for (int c = 0; c < model_->columnCount(); ++c) {
            frozenCols_->setColumnHidden(c, c >= count);
            frozenCols_->setColumnWidth(c, columnWidth(c));
        }
        for (int r = 0; r < model_->rowCount(); ++r)
            if (isRowHidden(r)) frozenCols_->setRowHidden(r, true);
        frozenCols_->verticalScrollBar()->setValue(verticalScrollBar()->value());
    }
    updateGeometries();
}

void GridView::placeCorner() {
    const bool both = model_->gridRow(0) > 0 && model_->gridCol(0) > 0;
    if (!both) {
        if (corner_) corner_->hide();
        return;
    }
    if (!corner_) {
        corner_ = new QLabel(this);
        corner_->setObjectName(objectName() + u"_Corner"_s);
        corner_->setAlignment(Qt::AlignCenter);
        corner_->setAutoFillBackground(true);
    }
    corner_->setText(grid_.textMatrix(0, 0));
    corner_->setGeometry(frameWidth(), frameWidth(), verticalHeader()->width(),
                         horizontalHeader()->height());
    corner_->show();
    corner_->raise();
}

void GridView::updateGeometries() {
    QTableView::updateGeometries();
    if (corner_ && corner_->isVisible())
        corner_->setGeometry(frameWidth(), frameWidth(), verticalHeader()->width(),
                             horizontalHeader()->height());
    const int top = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    if (frozenCols_ && frozenColCount_ > 0) {
        // Over the left of the cells and their column header, as wide as the fixed columns.
        int w = 0;
        for (int c = 0; c < frozenColCount_; ++c)
            w += columnWidth(c);
        const QRect vp = viewport()->geometry();
        frozenCols_->horizontalHeader()->setFixedHeight(top);
        frozenCols_->setGeometry(vp.left(), vp.top() - top, std::min(w, vp.width()),
                                 vp.height() + top);
        frozenCols_->raise();
        if (corner_ && corner_->isVisible()) corner_->raise();
    }
    if (!frozen_ || frozenRows_ == 0) return;
    // Room for the fixed rows between the column header and the scrolling cells.
    const int h = frozenRows_ * verticalHeader()->defaultSectionSize();
    const QMargins m = viewportMargins();
    if (m.top() != top + h) setViewportMargins(m.left(), top + h, m.right(), m.bottom());
    const QRect vp = viewport()->geometry();
    // The column header stays at the top; the fixed rows come between it and the cells.
    if (top > 0) horizontalHeader()->setGeometry(vp.left(), frameWidth(), vp.width(), top);
    frozen_->verticalHeader()->setFixedWidth(verticalHeader()->width());
    frozen_->setGeometry(frameWidth(), frameWidth() + top, vp.right() + 1 - frameWidth(), h);
}

void GridView::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    grid_.setWidthTwips(viewport()->width() * TwipsPerPixel);
}

void GridView::scrollToLastRow() {
    model_->flush(); // a grid already shown as it stands is not measured again
    if (model_->rowCount() > 0)
        scrollTo(model_->index(model_->rowCount() - 1, 0), QAbstractItemView::PositionAtBottom);
}

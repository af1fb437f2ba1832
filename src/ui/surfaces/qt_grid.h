#pragma once
// A Grid shown in a QTableView. The first fixed row becomes the column header and the first
// fixed column the row header, so both stay in view while the cells scroll. Changes to the
// Grid are gathered and shown once the event loop runs again.

#include "surfaces/grid.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <memory>
#include <vector>

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(Grid& grid, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    // Grid coordinates of a model index.
    int gridRow(int modelRow) const { return modelRow + headRows_; }
    int gridCol(int modelCol) const { return modelCol + headCols_; }
    // Shows the grid's current contents now.
    void refresh();
    // The refresh a change asked for, now, if one is pending.
    void flush();

signals:
    void refreshed();

private:
    QVariant cellData(int r, int c, int role) const;
    Grid& grid_;
    int shownRows_ = 0, shownCols_ = 0, headRows_ = 0, headCols_ = 0;
    bool pending_ = false; // a refresh asked for by a change, not yet run
};

// A cell as the style's item view draws it: the background, then the text in the text colour,
// laid out in one line inside the same margins and at the same place. The style lays the text
// out twice (once to find out whether it must be elided); here it is laid out once, and a text
// that does not fit (or a selected or focused cell) goes the style's way. Every grid uses it.
// A text laid out once is kept with what it was laid out for, since a grid paints the same
// short texts ("1", "2025217") over and over, cell after cell and reload after reload.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    ~CellDelegate() override;
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    struct Laid;
    struct Key {
        QString text;
        bool fontGiven;
        int width;
        int align;
        int direction;
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& k, size_t seed = 0) {
            return qHashMulti(seed, k.text, k.fontGiven, k.width, k.align, k.direction);
        }
    };
    // The layout of the key's text, in the view's font or the one the model gives.
    const Laid& laidOut(const Key& key, const QFont& viewFont, const QVariant& font) const;
    mutable QHash<Key, std::shared_ptr<const Laid>> laid_;
    mutable QFont laidFont_;                     // the view's font the kept layouts were made in
    mutable int margin_ = -1;                    // the style's text margin in a cell
    mutable const QWidget* marginFor_ = nullptr; // for this widget
};

// A grid's row header (hundreds of sections; a column header has few). Its size hint is
// QHeaderView's own, the largest of its first and last hundred shown sections, with each
// section's text measured once: a reload resets the model, and the style would measure all
// two hundred again though it shows mostly the texts it showed before.
// The sizes measured are shared by every grid header in the same font and style.
// The hint is kept until the model's rows, columns or headers change, or the number of hidden
// sections does (the view hides its fixed rows after a reload).
class GridHeader : public QHeaderView {
public:
    explicit GridHeader(Qt::Orientation o, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    void setModel(QAbstractItemModel* model) override;

protected:
    void changeEvent(QEvent* e) override;

private:
    QSize measuredSection(int logical) const;
    mutable std::shared_ptr<struct SectionSizes> measured_; // none yet, or after a font change
    mutable QSize hint_;                                    // invalid: measure again
    mutable int hintHidden_ = -1; // the hidden sections it was measured with
};

class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;
    Grid& grid() { return grid_; }
    GridModel* gridModel() { return model_; }
    void scrollToLastRow();

signals:
    // The user clicked a cell: grid row and column (header cells included).
    void cellClicked(int row, int col);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void updateGeometries() override;
    void changeEvent(QEvent* e) override;

private:
    void applyWidths();
    // The rows the widths are measured on.
    std::vector<int> measuredRows() const;
    // The width of every text measured so far, in this font and style (a reload shows mostly
    // the texts it showed before).
    QHash<std::pair<QString, bool>, int> measured_;
    void layoutFrozen();
    Grid grid_;
    GridModel* model_;
    // Fixed rows below the first stay in view in a second view laid over the top of this
    // one; this view hides them and leaves room for them.
    QTableView* frozen_ = nullptr;
    int frozenRows_ = 0;
    // Fixed columns after the first (which is the row header) stay in view in a third view
    // laid over the left of the cells, with its own column header; it scrolls vertically
    // with this one and never sideways.
    QTableView* frozenCols_ = nullptr;
    int frozenColCount_ = 0;
    void layoutFrozenCols();
    QTableView* makeOverlay(const QString& suffix, bool rowHeader);
    // The cell of the first fixed row and column, shown over the corner of the headers.
    class QLabel* corner_ = nullptr;
    void placeCorner();
};

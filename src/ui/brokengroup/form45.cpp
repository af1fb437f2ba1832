/*
 * Form45 builds a window of ten condition rows, each with three group edits, three allowed-count
 * boxes and a tolerance box, plus red column boxes, a tolerance range, a three-star/two-star
 * choice, eight action buttons, a number box and a summary line. list_ holds the current numbers:
 * generate, shrinkList and importFromMain replace it, and show() writes it back into the box with
 * a summary. conditions() reads the rows' widgets into a ToolConditions that shrinking and copying
 * use. Numbers travel to and from the main window as text through ctx_.link.
 */
#include "ui/brokengroup/form45.h"

#include "ui/close_on_escape.h"
#include "ui/screen_fit.h"

#include "core/app_title.h"
#include "core/draw_state.h"
#include "core/session.h"
#include "core/text_number.h"
#include "filters/candidates.h"
#include "platform/platform_services.h"
#include "ui/surfaces/button_table.h"
#include "ui/window_context.h"
#include "ui/window_link.h"
#include "update/update_job.h"

#include "ui/surfaces/qt_fonts.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The allowed-count boxes of a row are captioned "1", "2", "0" at indices 0, 1, 2.
constexpr std::array<int, 3> CountAtIndex = {1, 2, 0};
// Names of the rows' controls (A..J).
const std::array<QString, 10> GroupNames = {u"Text2"_s,  u"Text3"_s, u"Text4"_s, u"Text5"_s,
                                            u"Text6"_s,  u"Text8"_s, u"Text9"_s, u"Text10"_s,
                                            u"Text11"_s, u"Text12"_s};
// The rows' allowed-count boxes (Check2 holds the ten "容错" boxes).
const std::array<QString, 10> AllowedNames = {u"Check1"_s,  u"Check3"_s, u"Check4"_s, u"Check5"_s,
                                              u"Check6"_s,  u"Check7"_s, u"Check8"_s, u"Check9"_s,
                                              u"Check10"_s, u"Check11"_s};
} // namespace

Form45::Form45(const WindowContext& ctx) : QWidget(nullptr), ctx_(ctx) {
    closeOnEscape(this);
    keepOnScreen(this);
    setObjectName(u"Form45"_s);
    setWindowTitle(u"断组过滤工具"_s);
    resize(820, 560);

    auto* rowsBox = new QGroupBox;
    auto* grid = new QGridLayout(rowsBox);
    grid->setVerticalSpacing(3);
    // Grid rows 0–9 hold the condition rows, row 10 the column boxes, and row 11 the tolerance
    // range across columns 0–8.
    buildGroupRows(grid);
    buildColumnBoxes(grid);
    grid->addLayout(buildTolerance(), 11, 0, 1, 9);

    auto* lock = new QCheckBox(u"锁定"_s);
    lock->setObjectName(u"LockCheck"_s);
    lock->setChecked(true);
    lock->setToolTip(u"锁定后不能自动加入计划中的号码"_s);
    auto* note = new QLabel(u"说明：开奖后先清空号码再做下一期的号码"_s);
    note->setObjectName(u"NoteLabel"_s);

    auto* left = new QVBoxLayout;
    left->addWidget(rowsBox);
    left->addLayout(buildModes());
    left->addLayout(buildButtons());
    left->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lock);
    bottom->addWidget(note);
    bottom->addStretch();
    left->addLayout(bottom);

    box_ = new QPlainTextEdit;
    box_->setObjectName(u"Text1"_s);
    box_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box_->setFont(songFont(12));
    summary_ = new QLineEdit;
    summary_->setObjectName(u"Text7"_s);
    summary_->setReadOnly(true);
    auto* right = new QVBoxLayout;
    right->addWidget(box_, 1);
    right->addWidget(summary_);

    // Smaller than its rows need (a small screen at a large scale), the window scrolls them.
    auto* body = new QWidget;
    auto* layout = new QHBoxLayout(body);
    // The margins a layout of the window itself has.
    const QStyle* st = style();
    layout->setContentsMargins(st->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this),
                               st->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, this),
                               st->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, this),
                               st->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, this));
    layout->addLayout(left);
    layout->addLayout(right, 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scrollWhenSmall(body));
}

void Form45::buildGroupRows(QGridLayout* grid) {
    for (int r = 0; r < 10; ++r) {
        grid->addWidget(new QLabel(u"断组"_s + QChar(u'A' + r)), r, 0);
        for (int g = 0; g < 3; ++g) {
            auto* e = new QLineEdit;
            // Row 0's third edit, for example, is named "Text2_2".
            e->setObjectName(GroupNames[std::size_t(r)] + u'_' + QString::number(g));
            e->setMaximumWidth(80);
            groups_[std::size_t(r)][std::size_t(g)] = e;
            grid->addWidget(e, r, 1 + g);
        }
        grid->addWidget(new QLabel(u"断"_s), r, 4);
        for (int i = 0; i < 3; ++i) {
            const int count = CountAtIndex[std::size_t(i)];
            auto* b = new QCheckBox(QString::number(count));
            b->setObjectName(AllowedNames[std::size_t(r)] + u'_' + QString::number(i));
            // Boxes are stored by the count they show, not by their position. Position 2,
            // captioned "0", goes to allowed_[r][0], while its object name ends in "_2".
            allowed_[std::size_t(r)][std::size_t(count)] = b;
            grid->addWidget(b, r, 5 + i);
        }
        auto* tol = new QCheckBox(u"容错"_s);
        tol->setObjectName(u"Check2_"_s + QString::number(r)); // the row's "容错" box
        tolerant_[std::size_t(r)] = tol;
        grid->addWidget(tol, r, 8);
    }
}

void Form45::buildColumnBoxes(QGridLayout* grid) {
    // The red column boxes set a column of allowed-count boxes in every row.
    for (int i = 0; i < 3; ++i) {
        const int count = CountAtIndex[std::size_t(i)];
        auto* col = new QCheckBox(QString::number(count));
        // The name uses the count, so the "0" column box is "Column_0".
        col->setObjectName(u"Column_"_s + QString::number(count));
        col->setStyleSheet(u"color: rgb(255,0,0);"_s);
        // clicked fires only when the box is clicked, not on setChecked, and then sets that
        // count's box in all ten rows to match.
        connect(col, &QCheckBox::clicked, this, [this, count](bool on) {
            for (auto& row : allowed_)
                row[std::size_t(count)]->setChecked(on);
        });
        grid->addWidget(col, 10, 5 + i);
    }
}

QLayout* Form45::buildTolerance() {
    auto* tolerance = new QHBoxLayout;
    tolerance->addWidget(new QLabel(u"容错:"_s));
    low_ = new QComboBox;
    low_->setObjectName(u"ToleranceLow"_s);
    high_ = new QComboBox;
    high_->setObjectName(u"ToleranceHigh"_s);
    // Both boxes are editable, so leadingInt reads whatever text was typed. They start at 0, which
    // gives a range of 0–0.
    for (QComboBox* c : {low_, high_}) {
        c->setEditable(true);
        for (int v = 0; v <= 10; ++v)
            c->addItem(QString::number(v));
        c->setCurrentIndex(0);
    }
    tolerance->addWidget(low_);
    tolerance->addWidget(new QLabel(u"-"_s));
    tolerance->addWidget(high_);
    tolerance->addStretch();
    return tolerance;
}

QLayout* Form45::buildModes() {
    auto* mode = new QHBoxLayout;
    three_ = new QRadioButton(u"三星"_s);
    three_->setObjectName(u"ThreeStar"_s);
    three_->setChecked(true);
    two_ = new QRadioButton(u"二星"_s);
    two_->setObjectName(u"TwoStar"_s);
    auto* modes = new QButtonGroup(this);
    modes->addButton(three_);
    modes->addButton(two_);
    mode->addWidget(three_);
    mode->addWidget(two_);
    mode->addStretch();
    return mode;
}

QLayout* Form45::buildButtons() {
    auto* buttons = new QGridLayout;
    // {caption, object name, what a click does}, four to a row.
    const std::array<ButtonDef, 8> defs = {{
        {u"组号"_s, u"GenerateButton"_s, [this] { generate(); }},
        {u"缩水"_s, u"ShrinkButton"_s, [this] { shrinkList(); }},
        {u"导入"_s, u"ImportButton"_s, [this] { importFromMain(); }},
        {u"导出"_s, u"ExportButton"_s, [this] { exportToMain(); }},
        {u"复制"_s, u"CopyButton"_s,
         [this] { ctx_.platform.setClipboardText(box_->toPlainText()); }},
        {u"复制断组号码"_s, u"CopyConditionsButton"_s,
         [this] { ctx_.platform.setClipboardText(conditionsText(conditions())); }},
        {u"清空号码"_s, u"ClearNumbersButton"_s, [this] { clearNumbers(); }},
        {u"清空条件"_s, u"ClearConditionsButton"_s, [this] { clearConditions(); }},
    }};
    for (std::size_t i = 0; i < defs.size(); ++i) {
        auto* b = namedButton(defs[i].caption, defs[i].name);
        // Four buttons to a row; entry 5 lands at row 1, column 1.
        buttons->addWidget(b, int(i / 4), int(i % 4));
        connect(b, &QPushButton::clicked, this, defs[i].action);
    }
    return buttons;
}

bool Form45::threeStar() const {
    return three_->isChecked();
}

ToolConditions Form45::conditions() const {
    ToolConditions rows;
    for (std::size_t r = 0; r < 10; ++r) {
        for (std::size_t g = 0; g < 3; ++g)
            rows[r].groups[g] = groups_[r][g]->text();
        for (std::size_t c = 0; c < 3; ++c)
            rows[r].allowed[c] = allowed_[r][c]->isChecked();
        rows[r].tolerant = tolerant_[r]->isChecked();
    }
    return rows;
}

QString Form45::boxText() const {
    return box_->toPlainText();
}
QString Form45::summary() const {
    return summary_->text();
}

void Form45::show(const QString& summary) {
    // The box is rewritten from list_, so any hand edits in it are lost.
    box_->setPlainText(toolBoxText(list_));
    summary_->setText(summary);
}

void Form45::generate() {
    list_ = allToolNumbers(threeStar());
    show((threeStar() ? u"本次投注:三星直选 "_s : u"本次投注:二星直选 "_s) + u" 共"_s +
         QString::number(list_.size()) + u"注"_s);
}

void Form45::shrinkList() {
    const int low = leadingInt(low_->currentText());
    const int high = leadingInt(high_->currentText());
    if (threeStar()) {
        // In three-star mode an empty box starts from the full list (generate also shows it);
        // otherwise the box's text is parsed, so hand edits count.
        if (box_->toPlainText().isEmpty()) {
            generate();
        } else {
            list_ = toolEntries(box_->toPlainText());
        }
        list_ = shrink(list_, conditions(), low, high, true);
        show(u"本次投注:直选 "_s + u" 共"_s + QString::number(list_.size()) + u"注,第"_s +
             wholeText(ctx_.session.draws().nextIssue()) + u"期预测"_s);
    } else {
        // Two-star mode filters list_ as it was last generated, imported or shrunk, and ignores
        // the box.
        list_ = shrink(list_, conditions(), low, high, false);
        show(u"本次投注:直选 "_s + u" 共"_s + QString::number(list_.size()) + u"注"_s);
    }
}

void Form45::importFromMain() {
    // Every entry of the main window's box is kept, however many there are.
    const QString text = ctx_.link.mainNumbers();
    list_ = toolEntries(text);
    QString s = u"本次投注:直选 "_s + u" 共"_s + QString::number(list_.size()) + u"注"_s;
    // More than 1000 entries only adds a note to the summary; nothing is dropped.
    if (list_.size() > 1000) s += u"（超过1000注，全部保留）"_s;
    show(s);
    // This runs after show(), so the box holds the user's own text while list_ holds the parsed
    // entries.
    box_->setPlainText(toolBoxElements(text)); // the elements as the user wrote them
}

void Form45::exportToMain() {
    // The box text is sent, not list_.
    ctx_.link.sendToMain(box_->toPlainText());
}

void Form45::clearNumbers() {
    // list_ is kept, so a later two-star shrink still filters the old list.
    box_->clear();
    summary_->clear();
}

void Form45::clearConditions() {
    // Only the rows are cleared; the column boxes, tolerance range and mode keep their settings.
    for (std::size_t r = 0; r < 10; ++r) {
        for (QLineEdit* e : groups_[r])
            e->clear();
        for (QCheckBox* b : allowed_[r])
            b->setChecked(false);
        tolerant_[r]->setChecked(false);
    }
}

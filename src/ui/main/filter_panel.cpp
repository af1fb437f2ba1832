// The filter panel: its pages, rows and buttons, and the step each filter button asks for
// (the tests themselves live in the filters folder).

#include "ui/main/filter_panel.h"

#include "core/session.h"

#include "core/draw_state.h"
#include "core/text_number.h"
#include "filters/broken_group.h"
#include "filters/digit_filters.h"
#include "filters/filter_rows.h"
#include "filters/history_filters.h"
#include "filters/pattern_filters.h"
#include "ui/main/check_row.h"
#include "ui/surfaces/button_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The pages in tab order: what leads a page, before its digit-filter rows, and what follows.
struct FilterPanel::PageDef {
    // The tab text is the tab caption and the suffix of the page's object name "Tab_…".
    // buildDigitRows also compares it with FilterRowDef::page to pick that page's rows.
    QString tab;
    // Runs before the digit-filter rows so it can take row 0; most pages leave it null.
    void (FilterPanel::*lead)(QGridLayout*);
    void (FilterPanel::*extras)(QGridLayout*);
};

const DrawState& FilterPanel::draws() const {
    return session_.draws();
}

// All tabs are created empty and only the first page is built here. The rest wait for a tab change
// or for a caller that needs a row.
FilterPanel::FilterPanel(const Session& session, QWidget* parent)
    : QTabWidget(parent), session_(session) {
    setObjectName(u"FilterTabs"_s);
    for (const PageDef& def : pageDefs()) {
        auto* page = new QWidget;
        page->setObjectName(u"Tab_"_s + def.tab);
        auto* l = new QGridLayout(page);
        l->setVerticalSpacing(3);
        // pages_ is filled in pageDefs order; buildPage depends on that to find a page's
        // definition from its position.
        pages_.push_back({def.tab, l, false});
        addTab(page, def.tab);
    }
    buildPage(pages_.front());
    // A page that is shown is complete; building the rest at once keeps one rule.
    connect(this, &QTabWidget::currentChanged, this, &FilterPanel::buildAllPages);
}

FilterPanel::~FilterPanel() = default;

// Pages already built are skipped, so this can be called any number of times.
void FilterPanel::buildAllPages() {
    for (Page& p : pages_)
        if (!p.built) buildPage(p);
}

bool FilterPanel::allPagesBuilt() const {
    return std::all_of(pages_.begin(), pages_.end(), [](const Page& p) { return p.built; });
}

void FilterPanel::buildPage(Page& page) {
    // The flag is set first, so a nested buildAllPages during this build does not build the page
    // twice.
    page.built = true;
    // The definition is found from the page's offset in pages_. This needs pages_ to be contiguous
    // and in the same order as pageDefs.
    const PageDef& def = pageDefs()[std::size_t(&page - pages_.data())];
    QGridLayout* l = page.layout;
    if (def.lead) (this->*def.lead)(l);
    buildDigitRows(page.tab, l);
    if (def.extras) (this->*def.extras)(l);
    // Rows keep their natural height; the space left over goes below them.
    l->setRowStretch(l->rowCount(), 1);
    l->setColumnStretch(l->columnCount(), 1);
    // This runs after each page, so rows built late still get the latest presets; before
    // presetIndicators it does nothing.
    applyPresets();
}

// ---- the pages -------------------------------------------------------------------------

QPushButton* FilterPanel::filterButton(const FilterRowDef& def) {
    auto* b = namedButton(def.caption, u"Button_"_s + def.key);
    b->setMinimumWidth(96);
    // def is captured by reference, so the FilterRowDef from filterRows() must live as long as the
    // button.
    connect(b, &QPushButton::clicked, this, [this, &def] { runDigitFilter(def); });
    return b;
}

void FilterPanel::buildDigitRows(const QString& tab, QGridLayout* l) {
    for (const FilterRowDef& def : filterRows()) {
        // Only rows with a property that belong to this tab are built here; count rows and dan
        // groups are added by their own builders.
        if (!def.property || def.page != tab) continue;
        const int r = l->rowCount();
        auto* row = new CheckRow(def.key);
        // rows_ is indexed by the FilterRow value; row() finds the CheckRow there once it has been
        // built.
        rows_[std::size_t(def.row)] = row;
        QPushButton* b = filterButton(def);
        if (def.row == FilterRow::Intersect) b->setToolTip(u"上期和尾落号"_s);
        l->addWidget(b, r, 0);
        l->addWidget(row, r, 1);
        // Only the pair-tails row and the mean row get extra buttons in column 2.
        if (def.row == FilterRow::PairTails) {
            auto* clear = namedButton(u"清空"_s, u"ClearCheck1"_s);
            connect(clear, &QPushButton::clicked, row, [row] { row->setAll(false); });
            l->addWidget(clear, r, 2);
        }
        if (def.row == FilterRow::Mean) {
            auto* all = namedButton(u"全"_s, u"AllCheck30"_s);
            auto* none = namedButton(u"清"_s, u"ClearCheck30"_s);
            connect(all, &QPushButton::clicked, row, [row] { row->setAll(true); });
            connect(none, &QPushButton::clicked, row, [row] { row->setAll(false); });
            all->setMaximumWidth(32);
            none->setMaximumWidth(32);
            auto* pair = new QHBoxLayout;
            pair->addWidget(all);
            pair->addWidget(none);
            l->addLayout(pair, r, 2);
        }
    }
}

void FilterPanel::buildPositionButtons(QGridLayout* l) {
    auto* all = namedButton(u"全选"_s, u"SelectAllPositions"_s);
    auto* none = namedButton(u"全清"_s, u"ClearAllPositions"_s);
    const auto setPositions = [this](bool on) {
        // row(r) is dereferenced without a check. These extras run after this page's digit rows,
        // which include the three position rows.
        for (FilterRow r : {FilterRow::Hundreds, FilterRow::Tens, FilterRow::Units})
            row(r)->setAll(on);
    };
    connect(all, &QPushButton::clicked, this, [setPositions] { setPositions(true); });
    connect(none, &QPushButton::clicked, this, [setPositions] { setPositions(false); });
    auto* bl = new QHBoxLayout;
    bl->addWidget(all);
    bl->addWidget(none);
    bl->addStretch();
    l->addLayout(bl, l->rowCount(), 1);
}

void FilterPanel::buildSumRange(QGridLayout* l) {
    auto* b = namedButton(u"和值"_s, u"Button_Sum"_s);
    connect(b, &QPushButton::clicked, this, &FilterPanel::runSumFilter);
    QStringList sums;
    // The items are 0 to 27 in order, so an item's index equals its sum; applyPresets relies on
    // this when it selects by index.
    for (int v = 0; v <= 27; ++v)
        sums.append(QString::number(v));
    combo1_ = new QComboBox;
    combo1_->setObjectName(u"Combo1"_s);
    combo2_ = new QComboBox;
    combo2_->setObjectName(u"Combo2"_s);
    for (QComboBox* c : {combo1_, combo2_}) {
        c->setEditable(true);
        c->addItems(sums);
    }
    auto* range = new QHBoxLayout;
    range->addWidget(combo1_);
    range->addWidget(new QLabel(u"至"_s));
    range->addWidget(combo2_);
    range->addStretch();
    // Row 0 is free because this lead builder runs before the page's digit rows.
    l->addWidget(b, 0, 0);
    l->addLayout(range, 0, 1);
}

void FilterPanel::buildRecommendRow(QGridLayout* l) {
    combo3_ = new QComboBox;
    combo3_->setObjectName(u"Combo3"_s);
    for (DanRule r : AllDanRules)
        combo3_->addItem(danRuleName(r));
    // activated fires only on a choice by the user, not on programmatic index changes.
    connect(combo3_, &QComboBox::activated, this, [this](int index) {
        // The row now holds a recommendation of the history: a step run on it records that.
        danRule_ = AllDanRules[std::size_t(std::clamp(index, 0, int(AllDanRules.size()) - 1))];
        // The recommended row is kept so that runDigitFilter can tell whether the Dan row still
        // holds it.
        danRuleRow_ = recommendedDan(draws(), *danRule_);
        row(FilterRow::Dan)->setValue(danRuleRow_);
    });
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(u"推荐胆码："_s));
    row->addWidget(combo3_);
    row->addStretch();
    l->addLayout(row, l->rowCount(), 1);
}

void FilterPanel::buildCountRows(QGridLayout* l) {
    for (const FilterRowDef& def : filterRows()) {
        if (!def.counts) continue;
        const int r = l->rowCount();
        // Each count row has four boxes, 0 to 3, and its button sends the checked indexes: boxes 1
        // and 3 give {1, 3}.
        auto* row = new CheckRow(def.key, 4);
        rows_[std::size_t(def.row)] = row;
        auto* b = namedButton(def.caption, u"Button_"_s + def.key);
        connect(b, &QPushButton::clicked, this, [this, row, id = def.row] {
            FilterStep step;
            step.kind = StepKind::Count;
            step.row = id;
            step.values = checkedIndexes(row->values<4>());
            request(step, PassCaption::CommaBlank);
        });
        l->addWidget(b, r, 0);
        l->addWidget(row, r, 1);
    }
}

namespace {
// A column of buttons from a table, each clicked through its action.
QVBoxLayout* buttonColumn(std::span<const ButtonDef> defs, QObject* context) {
    auto* buttons = new QVBoxLayout;
    addButtons(buttons, defs, context);
    buttons->addStretch();
    return buttons;
}

// The indexes of the boxes that are checked, for a step's values.
template <std::size_t N> std::vector<int> checkedBoxes(const std::array<QCheckBox*, N>& boxes) {
    std::vector<int> v;
    for (std::size_t i = 0; i < N; ++i)
        if (boxes[i] && boxes[i]->isChecked()) v.push_back(int(i));
    return v;
}

// A 保留 / 除去 step over the checked boxes of a table.
template <std::size_t N>
FilterStep boxesStep(StepKind kind, bool keep, const std::array<QCheckBox*, N>& boxes) {
    FilterStep step;
    step.kind = kind;
    // keep is true for 保留 and false for 除去.
    step.keep = keep;
    step.values = checkedBoxes(boxes);
    return step;
}

template <std::size_t N> void checkAll(const std::array<QCheckBox*, N>& boxes, bool on) {
    for (QCheckBox* b : boxes)
        if (b) b->setChecked(on);
}
} // namespace

void FilterPanel::buildPatternFrames(QGridLayout* l) {
    auto* frame = new QGroupBox(u"012路"_s);
    frame->setObjectName(u"ResidueFrame"_s);
    auto* fl = new QGridLayout(frame);
    fl->setVerticalSpacing(0);
    const auto patterns = residuePatterns();
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        const int p = patterns[i];
        // Patterns are padded to three digits: 12 is shown as "012".
        auto* b = new QCheckBox(QString::number(p).rightJustified(3, u'0'));
        b->setObjectName(u"Check19_"_s + QString::number(p));
        patternBoxes_[std::size_t(p)] = b;
        // The boxes fill nine rows per column: entry 10 goes to row 1 of column 1.
        fl->addWidget(b, int(i % 9), int(i / 9));
    }
    const auto patternPass = [this](bool keep) {
        request(boxesStep(StepKind::Residue, keep, patternBoxes_), PassCaption::Comma);
    };
    const std::array<ButtonDef, 4> defs = {{
        {u"全选"_s, u"ResidueAll"_s, [this] { checkAll(patternBoxes_, true); }},
        {u"全清"_s, u"ResidueClear"_s, [this] { checkAll(patternBoxes_, false); }},
        {u"保留"_s, u"ResidueKeep"_s, [patternPass] { patternPass(true); }},
        {u"除去"_s, u"ResidueRemove"_s, [patternPass] { patternPass(false); }},
    }};
    // The buttons sit in column 3, spanning the nine check-box rows.
    fl->addLayout(buttonColumn(defs, this), 0, 3, 9, 1);
    l->addWidget(frame, 0, 0);
    // The form frame is added to the same row 0, in column 1 next to this frame.
    buildFormFrame(l);
}

void FilterPanel::buildFormFrame(QGridLayout* l) {
    auto* form = new QGroupBox(u"形态过滤"_s);
    form->setObjectName(u"FormFrame"_s);
    auto* ffl = new QGridLayout(form);
    const QStringList positions = {u"百位"_s, u"十位"_s, u"个位"_s};
    for (int i = 0; i < 3; ++i) {
        auto* c = new QComboBox;
        c->setObjectName(u"Combo8_"_s + QString::number(i));
        c->setEditable(true);
        for (const QString& item : formItems())
            c->addItem(item);
        c->setCurrentText(u"奇"_s);
        combo8_[std::size_t(i)] = c;
        ffl->addWidget(new QLabel(positions[i]), i, 0);
        ffl->addWidget(c, i, 1);
    }
    const auto formPass = [this](bool keep) {
        FilterStep step;
        step.kind = StepKind::Form;
        step.keep = keep;
        // The current text is read, so a value typed into the editable combo is sent as it stands.
        step.forms = {combo8_[0]->currentText(), combo8_[1]->currentText(),
                      combo8_[2]->currentText()};
        request(step, PassCaption::Comma);
    };
    auto* keep = namedButton(u"保留"_s, u"FormKeep"_s);
    auto* remove = namedButton(u"除去"_s, u"FormRemove"_s);
    auto* autoRemove = namedButton(u"自动除去垃圾形态"_s, u"FormAutoRemove"_s);
    autoRemove->setEnabled(false); // the button has no action
    connect(keep, &QPushButton::clicked, this, [formPass] { formPass(true); });
    connect(remove, &QPushButton::clicked, this, [formPass] { formPass(false); });
    ffl->addWidget(keep, 3, 0);
    ffl->addWidget(remove, 3, 1);
    ffl->addWidget(autoRemove, 4, 0, 1, 2);
    ffl->setRowStretch(5, 1);
    l->addWidget(form, 0, 1, Qt::AlignTop);
}

void FilterPanel::buildPairTable(QGridLayout* l) {
    auto* table = new QGridLayout;
    table->setVerticalSpacing(0);
    for (int tail = 0; tail < 10; ++tail) {
        auto* head = new QLabel(QString::number(tail));
        head->setObjectName(u"PairHeading_"_s + QString::number(tail));
        head->setAlignment(Qt::AlignCenter);
        head->setStyleSheet(u"color: rgb(255,0,0); font-weight: bold;"_s);
        table->addWidget(head, 0, tail);
        int count = 0;
        // pairColumn sets count; only the first count entries of the column are used.
        const auto column = pairColumn(tail, &count);
        for (int i = 0; i < count; ++i) {
            const int pair = column[std::size_t(i)];
            // Pairs are padded to two digits: 7 is shown as "07".
            auto* b = new QCheckBox(QString::number(pair).rightJustified(2, u'0'));
            b->setObjectName(u"Check12_"_s + QString::number(pair));
            pairBoxes_[std::size_t(pair)] = b;
            table->addWidget(b, i + 1, tail);
        }
    }
    const auto pairPass = [this](bool keep) {
        request(boxesStep(StepKind::Pair, keep, pairBoxes_), PassCaption::Comma);
    };
    auto* buttons = new QHBoxLayout;
    const std::array<ButtonDef, 4> defs = {{
        {u"全清"_s, u"PairClear"_s, [this] { checkAll(pairBoxes_, false); }},
        {u"全选"_s, u"PairAll"_s, [this] { checkAll(pairBoxes_, true); }},
        {u"保留"_s, u"PairKeep"_s, [pairPass] { pairPass(true); }},
        {u"除去"_s, u"PairRemove"_s, [pairPass] { pairPass(false); }},
    }};
    addButtons(buttons, defs, this);
    buttons->addStretch();
    l->addLayout(table, 0, 0);
    l->addLayout(buttons, 1, 0);
}

void FilterPanel::buildDiffClearButton(QGridLayout* l) {
    auto* clear = namedButton(u"清空"_s, u"ClearCheck21to27"_s);
    clear->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    connect(clear, &QPushButton::clicked, this, [this] {
        for (FilterRow r :
             {FilterRow::HtDiff, FilterRow::TuDiff, FilterRow::HuDiff, FilterRow::HtProduct,
              FilterRow::TuProduct, FilterRow::HuProduct, FilterRow::AnyDiff})
            row(r)->setAll(false);
    });
    // The button spans every row built so far; extras run after the digit rows, so it covers all
    // of them.
    l->addWidget(clear, 0, 2, l->rowCount(), 1);
}

void FilterPanel::buildHistoryRows(QGridLayout* l) {
    // r tracks the next free grid row and moves down by one after each row below.
    int r = l->rowCount();
    // Remove the last N draws.
    {
        text5_ = new QLineEdit(u"5"_s);
        text5_->setObjectName(u"Text5"_s);
        text5_->setMaximumWidth(40);
        auto* remove = namedButton(u"除去"_s, u"RemoveLastDraws"_s);
        connect(remove, &QPushButton::clicked, this, &FilterPanel::removeLastDraws);
        auto* row = new QHBoxLayout;
        row->addWidget(text5_);
        row->addWidget(new QLabel(u"期历史开奖号码"_s));
        row->addStretch();
        l->addWidget(remove, r, 0);
        l->addLayout(row, r++, 1);
    }
    // The pyramid kills.
    {
        auto* row = new QHBoxLayout;
        for (int i = 1; i <= 3; ++i) {
            auto* b = namedButton(u"金字塔"_s + QString::number(i) + u"杀号"_s,
                                  u"Pyramid"_s + QString::number(i));
            connect(b, &QPushButton::clicked, this, [this, i] { pyramidKill(i); });
            row->addWidget(b);
        }
        label7_ = new QLabel;
        label7_->setObjectName(u"Label7"_s);
        label7_->setMinimumWidth(90);
        row->addWidget(label7_);
        row->addStretch();
        l->addLayout(row, r++, 0, 1, 2);
    }
    // The dan groups.
    for (int i = 0; i < 2; ++i) {
        auto* text = new QLineEdit;
        text->setObjectName(u"Text24_"_s + QString::number(i));
        if (i == 0) text->setToolTip(u"格式:123456789"_s);
        text->setMaximumWidth(110);
        text24_[std::size_t(i)] = text;
        // Dan-group rows are built here rather than by buildDigitRows, each with four count boxes.
        const FilterRowDef& def = rowDef(i == 0 ? FilterRow::DanGroup1 : FilterRow::DanGroup2);
        auto* row = new CheckRow(def.key, 4);
        rows_[std::size_t(def.row)] = row;
        auto* b = namedButton(def.caption, u"DanGroup"_s + QString::number(i + 1));
        connect(b, &QPushButton::clicked, this, [this, i] { danGroupFilter(i); });
        auto* line = new QHBoxLayout;
        line->addWidget(text);
        line->addWidget(row);
        line->addStretch();
        l->addWidget(b, r, 0);
        l->addLayout(line, r++, 1);
    }
    // The broken-group row takes the next free row after the dan groups.
    buildBrokenGroupRow(l, r);
}

void FilterPanel::buildBrokenGroupRow(QGridLayout* l, int r) {
    auto* b = namedButton(u"断组过滤"_s, u"BrokenGroupFilter"_s);
    connect(b, &QPushButton::clicked, this, &FilterPanel::brokenGroupFilter);
    text26_ = new QPlainTextEdit;
    text26_->setObjectName(u"Text26"_s);
    text26_->setFixedSize(150, 46);
    text26_->setTabChangesFocus(true);
    auto* counts = new CheckRow(u"Check17"_s, 4, 4, {u"断0"_s, u"断1"_s, u"断2"_s, u"断3"_s});
    // box() takes a position, not the number in the name: box(1) is Check17_5, captioned 断1.
    counts->box(1)->setChecked(true);
    counts->box(2)->setChecked(true);
    brokenCounts_ = counts;
    auto* recommend = namedButton(u"推荐"_s, u"BrokenGroupRecommend"_s);
    connect(recommend, &QPushButton::clicked, this,
            [this] { text26_->setPlainText(latestBrokenDefinition()); });
    auto* line = new QHBoxLayout;
    line->addWidget(text26_);
    line->addWidget(counts);
    line->addWidget(recommend);
    line->addStretch();
    l->addWidget(b, r, 0);
    l->addLayout(line, r, 1);
}

void FilterPanel::buildStatistics(QGridLayout* l) {
    // A summary that arrived before this page was built is shown; otherwise the summary of an
    // empty list is shown.
    statsLabel_ = new QLabel(summary_.isEmpty() ? candidateSummary({}) : summary_);
    statsLabel_->setObjectName(u"StatisticsLabel"_s);
    statsLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->addWidget(new QLabel(u"当前号码统计："_s), 0, 0, Qt::AlignTop);
    l->addWidget(statsLabel_, 1, 0);
}

std::span<const FilterPanel::PageDef> FilterPanel::pageDefs() {
    // Array order is tab order; each entry names the optional lead and extras builders for that
    // page.
    static const std::array<PageDef, 8> defs = {{
        {u"定位"_s, nullptr, &FilterPanel::buildPositionButtons},
        {u"条件1"_s, nullptr, &FilterPanel::buildRecommendRow},
        {u"条件2"_s, &FilterPanel::buildSumRange, &FilterPanel::buildCountRows},
        {u"合尾"_s, nullptr, &FilterPanel::buildPairTable},
        {u"统计"_s, nullptr, &FilterPanel::buildStatistics},
        {u"条件3"_s, nullptr, &FilterPanel::buildPatternFrames},
        {u"条件4"_s, nullptr, &FilterPanel::buildDiffClearButton},
        {u"条件5"_s, nullptr, &FilterPanel::buildHistoryRows},
    }};
    return defs;
}

// ---- what the window sets --------------------------------------------------------------

void FilterPanel::presetIndicators(const LatestIndicators& ind) {
    indicators_ = ind;
    // A chosen recommendation belongs to the old history, so it is dropped.
    danRule_.reset();
    applyPresets();
}

void FilterPanel::applyPresets() {
    // Nothing is preset until presetIndicators has been called.
    if (!indicators_) return;
    const LatestIndicators& ind = *indicators_;
    // The rows built so far that the latest draws preset.
    for (const FilterRowDef& def : filterRows())
        if (CheckRow* built = row(def.row))
            if (const auto preset = indicatorPreset(ind, def.row)) built->setValue(*preset);
    // combo1_ and combo2_ are created together on the 条件2 page, so checking one covers both.
    if (combo1_) {
        // Because item index equals sum, this selects the item whose text is the sum.
        combo1_->setCurrentIndex(ind.sumLow);
        combo2_->setCurrentIndex(ind.sumHigh);
    }
}

void FilterPanel::setPairTails(const DigitRow& due) {
    // All pages are built first so that the row exists before it is dereferenced.
    buildAllPages();
    row(FilterRow::PairTails)->setValue(due);
}

void FilterPanel::showSummary(const CandidateList& c) {
    summary_ = candidateSummary(c);
    // statsLabel_ is null until the 统计 page is built; summary_ keeps the text for buildStatistics.
    if (statsLabel_) statsLabel_->setText(summary_);
}

QString FilterPanel::brokenDefinition() {
    buildAllPages();
    return text26_->toPlainText();
}

// ---- the steps the buttons ask for -----------------------------------------------------

std::vector<int> FilterPanel::checkedIndexes(std::span<const bool> boxes) {
    std::vector<int> v;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i]) v.push_back(int(i));
    return v;
}

void FilterPanel::request(const FilterStep& step, PassCaption caption, bool saveUndo) {
    // The panel runs no filters itself: every step leaves through this signal.
    emit stepRequested(step, caption, saveUndo);
}

void FilterPanel::runDigitFilter(const FilterRowDef& def) {
    // All pages are built so that row(def.row) exists for the value read below.
    buildAllPages();
    FilterStep step;
    step.kind = StepKind::Digit;
    step.row = def.row;
    const DigitRow values = row(def.row)->value();
    step.values = checkedIndexes(values);
    // Values that came from the history are recorded as that rule.
    if (def.row == FilterRow::Dan && danRule_ && values == danRuleRow_) {
        step.source = StepSource::Recommended;
        step.dan = *danRule_;
    } else if (const auto preset =
                   indicators_ ? indicatorPreset(*indicators_, def.row) : std::nullopt;
               preset && values == *preset) {
        step.source = StepSource::Latest;
    }
    // A step marked Recommended or Latest carries no values; its source stands for them.
    if (step.source != StepSource::Stored) step.values.clear();
    request(step, PassCaption::CommaBlank);
}

void FilterPanel::runSumFilter() {
    FilterStep step;
    step.kind = StepKind::Sum;
    // leadingInt takes the leading number of the combo text, so a typed value works too.
    step.low = leadingInt(combo1_->currentText());
    step.high = leadingInt(combo2_->currentText());
    // Latest needs both bounds to equal the preset; changing only one keeps the step Stored.
    if (indicators_ && step.low == indicators_->sumLow && step.high == indicators_->sumHigh)
        step.source = StepSource::Latest;
    request(step, PassCaption::CommaBlank);
}

void FilterPanel::removeLastDraws() {
    FilterStep step;
    step.kind = StepKind::RemoveLast;
    // More draws than the file holds cannot be removed: N is bounded by its line count.
    step.n = std::max(0, std::min(leadingInt(text5_->text()), draws().FileLineCount));
    request(step, PassCaption::IssueBlank);
}

void FilterPanel::pyramidKill(int button) {
    const DrawState& d = draws();
    // With no draws a default triple is used, so the label still fills.
    const DigitTriple latest = d.DrawCount > 0 ? d.windowTriple(d.DrawCount) : DigitTriple{};
    QStringList shown;
    // The digits go only to label7_; the step carries just the button number.
    for (int d : pyramidDigits(latest, button))
        shown << QString::number(d);
    label7_->setText(shown.join(u' '));
    FilterStep step;
    step.kind = StepKind::Pyramid;
    step.n = button;
    request(step, PassCaption::CommaBlank);
}

void FilterPanel::danGroupFilter(int index) {
    QLineEdit* text = text24_[std::size_t(index)];
    // The trimmed text is written back, so the box shows exactly what the step uses.
    text->setText(text->text().trimmed());
    FilterStep step;
    step.kind = StepKind::DanGroup;
    step.n = index;
    step.text = text->text();
    step.values =
        checkedIndexes(row(index == 0 ? FilterRow::DanGroup1 : FilterRow::DanGroup2)->values<4>());
    request(step, PassCaption::IssueBlank);
}

QString FilterPanel::latestBrokenDefinition() const {
    const DrawState& s = draws();
    // The recommendation comes from the history row at DrawCount, so it changes whenever the
    // history does.
    return recommendBrokenDefinition(s.DrawHistory.digit(3, s.DrawCount),
                                     s.DrawHistory.digit(4, s.DrawCount),
                                     s.DrawHistory.digit(5, s.DrawCount));
}

void FilterPanel::brokenGroupFilter() {
    FilterStep step;
    step.kind = StepKind::BrokenGroup;
    step.text = text26_->toPlainText();
    step.values = checkedIndexes(brokenCounts_->values<4>());
    // Text equal to the current recommendation becomes a Latest step with no text; with no draws
    // it is always sent as typed.
    if (draws().DrawCount > 0 && step.text == latestBrokenDefinition()) {
        step.source = StepSource::Latest;
        step.text.clear();
    }
    // Only this request passes false for saveUndo; the others leave it at the declared default.
    request(step, PassCaption::BrokenGroup, false);
}

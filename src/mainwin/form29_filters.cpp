// The filter panel of the main window: its tabs, rows and buttons, and what each filter
// button does (the tests themselves live in the filters folder).

#include "app/sanma_app.h"
#include "core/text_number.h"
#include "filters/broken_group.h"
#include "filters/digit_filters.h"
#include "filters/history_filters.h"
#include "filters/pattern_filters.h"
#include "mainwin/check_row.h"
#include "mainwin/form29.h"
#include "mainwin/form_buttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The button is named Button_ plus the definition's row name, e.g. Button_Check4 for row Check4,
// and a click hands that definition to runDigitFilter, which reads the row of the same name.
QPushButton* Form29::filterButton(const DigitFilterDef& def) {
    auto* b = namedButton(def.caption, u"Button_"_s + def.row);
    b->setMinimumWidth(96);
    connect(b, &QPushButton::clicked, this, [this, &def] { runDigitFilter(def); });
    return b;
}

// Builds eight empty pages keyed by caption, then fills them in a fixed order: the sum row, one
// button-and-row line per digitFilters() entry on the page its tab names, the extra clear and
// select buttons, and last the build helpers. Lines placed at a page's current rowCount stack in
// this call order.
QWidget* Form29::buildFilterTabs() {
    filterTabs_ = new QTabWidget;
    filterTabs_->setObjectName(u"FilterTabs"_s);
    // Maps tab caption to page layout; value() gives nullptr for a caption not in the list below,
    // so every def.tab must name one of these eight.
    QMap<QString, QGridLayout*> pages;
    for (const QString& tab : {u"定位"_s, u"条件1"_s, u"条件2"_s, u"合尾"_s, u"统计"_s, u"条件3"_s,
                               u"条件4"_s, u"条件5"_s}) {
        auto* page = new QWidget;
        page->setObjectName(u"Tab_"_s + tab);
        auto* l = new QGridLayout(page);
        l->setVerticalSpacing(3);
        pages.insert(tab, l);
        filterTabs_->addTab(page, tab);
    }
    // The sum range row leads tab "条件2".
    {
        QGridLayout* l = pages.value(u"条件2"_s);
        auto* b = namedButton(u"和值"_s, u"Button_Sum"_s);
        connect(b, &QPushButton::clicked, this, &Form29::runSumFilter);
        combo1_ = new QComboBox;
        combo1_->setObjectName(u"Combo1"_s);
        combo1_->setEditable(true);
        combo2_ = new QComboBox;
        combo2_->setObjectName(u"Combo2"_s);
        combo2_->setEditable(true);
        auto* range = new QHBoxLayout;
        range->addWidget(combo1_);
        range->addWidget(new QLabel(u"至"_s));
        range->addWidget(combo2_);
        range->addStretch();
        // Row 0 is taken before any digit row exists, so the digit rows of 条件2 start at row 1.
        l->addWidget(b, 0, 0);
        l->addLayout(range, 0, 1);
    }
    for (const DigitFilterDef& def : digitFilters()) {
        QGridLayout* l = pages.value(def.tab);
        // The next free row of that page, so definitions sharing a tab appear in digitFilters()
        // order.
        const int r = l->rowCount();
        auto* row = new CheckRow(def.row);
        // Filter, preset and clear code finds rows by this name; QMap::insert replaces any earlier
        // row stored under the same name.
        rows_.insert(def.row, row);
        QPushButton* b = filterButton(def);
        if (def.row == u"Check3"_s) b->setToolTip(u"上期和尾落号"_s);
        l->addWidget(b, r, 0);
        l->addWidget(row, r, 1);
        if (def.row == u"Check1"_s) {
            auto* clear = namedButton(u"清空"_s, u"ClearCheck1"_s);
            // With row as the context object, the connection is dropped when that row is
            // destroyed.
            connect(clear, &QPushButton::clicked, row, [row] { row->setAll(false); });
            l->addWidget(clear, r, 2);
        }
        if (def.row == u"Check30"_s) {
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
    {
        QGridLayout* l = pages.value(u"定位"_s);
        auto* all = namedButton(u"全选"_s, u"SelectAllPositions"_s);
        auto* none = namedButton(u"全清"_s, u"ClearAllPositions"_s);
        // Works on rows Check6, Check7 and Check8, which must have been made by the digitFilters()
        // loop above; rows_.value gives nullptr for a name it lacks.
        const auto setPositions = [this](bool on) {
            for (const QString& n : {u"Check6"_s, u"Check7"_s, u"Check8"_s})
                rows_.value(n)->setAll(on);
        };
        connect(all, &QPushButton::clicked, this, [setPositions] { setPositions(true); });
        connect(none, &QPushButton::clicked, this, [setPositions] { setPositions(false); });
        auto* bl = new QHBoxLayout;
        bl->addWidget(all);
        bl->addWidget(none);
        bl->addStretch();
        l->addLayout(bl, l->rowCount(), 1);
    }
    {
        QGridLayout* l = pages.value(u"条件4"_s);
        auto* clear = namedButton(u"清空"_s, u"ClearCheck21to27"_s);
        // The click clears rows Check21 through Check27, each found by name. The expanding
        // vertical policy lets the button fill the span set below, from row 0 over every row 条件4
        // has at this point.
        clear->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        connect(clear, &QPushButton::clicked, this, [this] {
            for (int i = 21; i <= 27; ++i)
                rows_.value(u"Check"_s + QString::number(i))->setAll(false);
        });
        l->addWidget(clear, 0, 2, l->rowCount(), 1);
    }
    // These run after the digit rows, so a helper that places by rowCount puts its lines below
    // them.
    buildRecommendRow(pages.value(u"条件1"_s));
    buildCountRows(pages.value(u"条件2"_s));
    buildPatternFrames(pages.value(u"条件3"_s));
    buildPairTable(pages.value(u"合尾"_s));
    buildHistoryRows(pages.value(u"条件5"_s));
    buildStatistics(pages.value(u"统计"_s));
    // Rows keep their natural height; the space left over goes below them.
    for (QGridLayout* l : std::as_const(pages)) {
        l->setRowStretch(l->rowCount(), 1);
        l->setColumnStretch(l->columnCount(), 1);
    }
    return filterTabs_;
}

// Choosing a rule fills row Check4 with recommendedDan for the current history and keeps both the
// rule name and that row, which runDigitFilter later compares with Check4 to record the step as
// the rule.
void Form29::buildRecommendRow(QGridLayout* l) {
    combo3_ = new QComboBox;
    combo3_->setObjectName(u"Combo3"_s);
    combo3_->addItems({u"老周三胆"_s, u"数阵毒胆"_s, u"数阵双胆"_s, u"数阵三胆"_s});
    // activated fires on a user choice even when the same item is picked again, so re-picking a
    // rule refreshes Check4 from the history as it is now.
    connect(combo3_, &QComboBox::activated, this, [this] {
        // The row now holds a recommendation of the history: a step run on it records that.
        danRule_ = combo3_->currentText();
        danRuleRow_ = recommendedDan(app_.state(), danRule_);
        rows_.value(u"Check4"_s)->setValue(danRuleRow_);
    });
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(u"推荐胆码："_s));
    row->addWidget(combo3_);
    row->addStretch();
    l->addLayout(row, l->rowCount(), 1);
}

// Six rows of four boxes, each with a button that runs a Count step named after its row; the
// step's values are the indexes of the checked boxes, e.g. boxes 0 and 2 checked give {0, 2}.
void Form29::buildCountRows(QGridLayout* l) {
    const std::array<std::tuple<QString, QString, DigitClass>, 6> defs = {{
        {u"奇数个数"_s, u"Check13"_s, DigitClass::Odd},
        {u"大数个数"_s, u"Check14"_s, DigitClass::Big},
        {u"质数个数"_s, u"Check15"_s, DigitClass::Prime},
        {u"0路个数"_s, u"Check16"_s, DigitClass::Residue0},
        {u"1路个数"_s, u"Check17"_s, DigitClass::Residue1},
        {u"2路个数"_s, u"Check18"_s, DigitClass::Residue2},
    }};
    for (const auto& [caption, name, cls] : defs) {
        const int r = l->rowCount();
        auto* row = new CheckRow(name, 4);
        rows_.insert(name, row);
        auto* b = namedButton(caption, u"Button_"_s + name);
        connect(b, &QPushButton::clicked, this, [this, row, name = name] {
            FilterStep step;
            step.kind = StepKind::Count;
            step.row = name;
            step.values = checkedIndexes(row->values<4>());
            runStep(step, PassCaption::CommaBlank);
        });
        l->addWidget(b, r, 0);
        l->addWidget(row, r, 1);
    }
}

// Two group boxes: residue pattern boxes with select, clear, keep and remove buttons, and three
// position combos with keep and remove. Each keep or remove builds its step from the widgets'
// state at click time and runs it with comma captions.
void Form29::buildPatternFrames(QGridLayout* l) {
    auto* frame = new QGroupBox(u"012路"_s);
    frame->setObjectName(u"ResidueFrame"_s);
    auto* fl = new QGridLayout(frame);
    fl->setVerticalSpacing(0);
    const auto patterns = residuePatterns();
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        const int p = patterns[i];
        // The pattern number padded to three digits, e.g. 12 is shown as 012.
        auto* b = new QCheckBox(QString::number(p).rightJustified(3, u'0'));
        b->setObjectName(u"Check19_"_s + QString::number(p));
        // Indexed by pattern value, not by list position, so slots for numbers absent from the
        // list stay null; the loops below skip them.
        patternBoxes_[std::size_t(p)] = b;
        // Columns of nine: the tenth pattern (i = 9) goes to row 0, column 1.
        fl->addWidget(b, int(i % 9), int(i / 9));
    }
    auto* buttons = new QVBoxLayout;
    const auto setAll = [this](bool on) {
        for (QCheckBox* b : patternBoxes_)
            if (b) b->setChecked(on);
    };
    const auto patternPass = [this](bool keep) {
        FilterStep step;
        step.kind = StepKind::Residue;
        step.keep = keep;
        for (std::size_t i = 0; i < patternBoxes_.size(); ++i)
            if (patternBoxes_[i] && patternBoxes_[i]->isChecked()) step.values.push_back(int(i));
        runStep(step, PassCaption::Comma);
    };
    const std::array<ButtonDef, 4> defs = {{
        {u"全选"_s, u"ResidueAll"_s, [setAll] { setAll(true); }},
        {u"全清"_s, u"ResidueClear"_s, [setAll] { setAll(false); }},
        {u"保留"_s, u"ResidueKeep"_s, [patternPass] { patternPass(true); }},
        {u"除去"_s, u"ResidueRemove"_s, [patternPass] { patternPass(false); }},
    }};
    for (const ButtonDef& def : defs) {
        auto* b = namedButton(def.caption, def.name);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, def.action);
    }
    buttons->addStretch();
    fl->addLayout(buttons, 0, 3, 9, 1);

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
        // One text per position, taken as typed: the combos are editable, so a text outside
        // formItems() is sent as it stands.
        step.forms = {combo8_[0]->currentText(), combo8_[1]->currentText(),
                      combo8_[2]->currentText()};
        runStep(step, PassCaption::Comma);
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

    l->addWidget(frame, 0, 0);
    l->addWidget(form, 0, 1, Qt::AlignTop);
}

// Ten columns, one per tail 0..9; pairColumn fills count with how many entries of column to show.
// Each box is captioned with two digits, e.g. 7 as 07, and stored in pairBoxes_ under its pair
// number, which pairPass sends back as the step values.
void Form29::buildPairTable(QGridLayout* l) {
    auto* table = new QGridLayout;
    table->setVerticalSpacing(0);
    for (int tail = 0; tail < 10; ++tail) {
        auto* head = new QLabel(QString::number(tail));
        head->setObjectName(u"PairHeading_"_s + QString::number(tail));
        head->setAlignment(Qt::AlignCenter);
        head->setStyleSheet(u"color: rgb(255,0,0); font-weight: bold;"_s);
        table->addWidget(head, 0, tail);
        int count = 0;
        const auto column = pairColumn(tail, &count);
        for (int i = 0; i < count; ++i) {
            const int pair = column[std::size_t(i)];
            auto* b = new QCheckBox(QString::number(pair).rightJustified(2, u'0'));
            b->setObjectName(u"Check12_"_s + QString::number(pair));
            pairBoxes_[std::size_t(pair)] = b;
            table->addWidget(b, i + 1, tail);
        }
    }
    const auto setAll = [this](bool on) {
        for (QCheckBox* b : pairBoxes_)
            if (b) b->setChecked(on);
    };
    const auto pairPass = [this](bool keep) {
        FilterStep step;
        step.kind = StepKind::Pair;
        step.keep = keep;
        for (std::size_t i = 0; i < pairBoxes_.size(); ++i)
            if (pairBoxes_[i] && pairBoxes_[i]->isChecked()) step.values.push_back(int(i));
        runStep(step, PassCaption::Comma);
    };
    auto* buttons = new QHBoxLayout;
    const std::array<ButtonDef, 4> defs = {{
        {u"全清"_s, u"PairClear"_s, [setAll] { setAll(false); }},
        {u"全选"_s, u"PairAll"_s, [setAll] { setAll(true); }},
        {u"保留"_s, u"PairKeep"_s, [pairPass] { pairPass(true); }},
        {u"除去"_s, u"PairRemove"_s, [pairPass] { pairPass(false); }},
    }};
    for (const ButtonDef& def : defs) {
        auto* b = namedButton(def.caption, def.name);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, def.action);
    }
    buttons->addStretch();
    l->addLayout(table, 0, 0);
    l->addLayout(buttons, 1, 0);
}

void Form29::buildHistoryRows(QGridLayout* l) {
    // r starts below anything already on the page and each section advances it, so the sections
    // stack in source order.
    int r = l->rowCount();
    // Remove the last N draws.
    {
        text5_ = new QLineEdit(u"5"_s);
        text5_->setObjectName(u"Text5"_s);
        text5_->setMaximumWidth(40);
        auto* remove = namedButton(u"除去"_s, u"RemoveLastDraws"_s);
        connect(remove, &QPushButton::clicked, this, &Form29::removeLastDraws);
        auto* row = new QHBoxLayout;
        row->addWidget(text5_);
        row->addWidget(new QLabel(u"期历史开奖号码"_s));
        row->addStretch();
        l->addWidget(remove, r, 0);
        l->addLayout(row, r, 1);
        ++r;
    }
    // The pyramid kills.
    {
        auto* row = new QHBoxLayout;
        for (int i = 1; i <= 3; ++i) {
            auto* b = namedButton(u"金字塔"_s + QString::number(i) + u"杀号"_s,
                                  u"Pyramid"_s + QString::number(i));
            // The button number 1..3 reaches pyramidKill, which shows that pyramid's digits and
            // passes the number on as step.n.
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
        // Index 0 goes with row Check28 and index 1 with Check29; danGroupFilter uses the same
        // mapping.
        const QString rowName = i == 0 ? u"Check28"_s : u"Check29"_s;
        auto* row = new CheckRow(rowName, 4);
        rows_.insert(rowName, row);
        auto* b = namedButton(u"胆组过滤"_s + QString::number(i + 1),
                              u"DanGroup"_s + QString::number(i + 1));
        connect(b, &QPushButton::clicked, this, [this, i] { danGroupFilter(i); });
        auto* line = new QHBoxLayout;
        line->addWidget(text);
        line->addWidget(row);
        line->addStretch();
        l->addWidget(b, r, 0);
        l->addLayout(line, r++, 1);
    }
    // The broken-group filter.
    {
        auto* b = namedButton(u"断组过滤"_s, u"BrokenGroupFilter"_s);
        connect(b, &QPushButton::clicked, this, &Form29::brokenGroupFilter);
        text26_ = new QPlainTextEdit;
        text26_->setObjectName(u"Text26"_s);
        text26_->setFixedSize(150, 46);
        text26_->setTabChangesFocus(true);
        auto* counts = new CheckRow(u"Check17"_s, 4, 4, {u"断0"_s, u"断1"_s, u"断2"_s, u"断3"_s});
        // Boxes 1 and 2 start checked, so 断1 and 断2 are selected by default. This row is kept only
        // in brokenCounts_, not in rows_.
        counts->box(1)->setChecked(true);
        counts->box(2)->setChecked(true);
        brokenCounts_ = counts;
        auto* recommend = namedButton(u"推荐"_s, u"BrokenGroupRecommend"_s);
        connect(recommend, &QPushButton::clicked, this, [this] {
            const DrawState& s = app_.state();
            // Fills the definition from digits 3, 4 and 5 of the newest draw; brokenGroupFilter
            // compares the text with this same expression to spot an unchanged recommendation.
            text26_->setPlainText(recommendBrokenDefinition(s.DrawHistory.digit(3, s.DrawCount),
                                                            s.DrawHistory.digit(4, s.DrawCount),
                                                            s.DrawHistory.digit(5, s.DrawCount)));
        });
        auto* line = new QHBoxLayout;
        line->addWidget(text26_);
        line->addWidget(counts);
        line->addWidget(recommend);
        line->addStretch();
        l->addWidget(b, r, 0);
        l->addLayout(line, r++, 1);
    }
}

// Positions of the true entries in order, e.g. {false, true, false, true} gives {1, 3}; with no
// true entry the vector is empty.
std::vector<int> Form29::checkedIndexes(std::span<const bool> boxes) {
    std::vector<int> v;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i]) v.push_back(int(i));
    return v;
}

void Form29::runStep(const FilterStep& step, PassCaption caption, bool saveUndo) {
    // A copy taken before the pass, so the recording check below can tell whether filterPass
    // changed the candidate list. The pass gets the box text, stepReadsBox's answer and the test
    // built from the step and the current state.
    const CandidateList previous = app_.state().Candidates;
    const PanelView v = panel_.filterPass(numberBox_->toPlainText(), stepReadsBox(step),
                                          stepTest(step, app_.state()), caption, saveUndo);
    showPanel(v);
    // A scheme being recorded takes the step when it changed the list.
    if (recording_ && !(app_.state().Candidates == previous)) recording_->steps.push_back(step);
}

// The checked digits become the step values unless the row matches a value drawn from the history:
// the Check4 recommendation is tried first, then the preset from lastIndicators_. A match sets a
// rule and clears the values, so the step carries only the rule.
void Form29::runDigitFilter(const DigitFilterDef& def) {
    FilterStep step;
    step.kind = StepKind::Digit;
    step.row = def.row;
    const DigitRow row = rows_.value(def.row)->value();
    step.values = checkedIndexes(row);
    // Values that came from the history are recorded as that rule.
    if (def.row == u"Check4"_s && !danRule_.isEmpty() && row == danRuleRow_)
        step.rule = u"推荐:"_s + danRule_;
    else if (const auto preset = indicatorPreset(lastIndicators_, def.row);
             preset && row == *preset)
        step.rule = u"latest"_s;
    if (!step.rule.isEmpty()) step.values.clear();
    runStep(step, PassCaption::CommaBlank);
}

void Form29::runSumFilter() {
    FilterStep step;
    step.kind = StepKind::Sum;
    step.low = leadingInt(combo1_->currentText());
    step.high = leadingInt(combo2_->currentText());
    // Both bounds must equal the latest sum range. Unlike digit steps, low and high stay in the
    // step beside the rule; leadingInt reads each bound from the start of its editable combo text.
    if (step.low == lastIndicators_.sumLow && step.high == lastIndicators_.sumHigh)
        step.rule = u"latest"_s;
    runStep(step, PassCaption::CommaBlank);
}

void Form29::removeLastDraws() {
    Session& session = app_.session();
    // More draws than the file holds cannot be removed: N is bounded by its line count.
    const int n = std::min(leadingInt(text5_->text()), app_.state().FileLineCount);
    if (session.analysisSpan() < n) {
        // Not enough draws loaded: raise the span and reload before testing.
        session.setAnalysisSpan(n);
        session.load();
    }
    FilterStep step;
    step.kind = StepKind::RemoveLast;
    step.n = std::max(0, n);
    runStep(step, PassCaption::IssueBlank);
}

void Form29::pyramidKill(int button) {
    const DrawState& s = app_.state();
    // With no draws loaded a value-initialized triple is used, so the label still shows what
    // pyramidDigits gives for it.
    const DigitTriple latest = s.DrawCount > 0 ? s.windowTriple(s.DrawCount) : DigitTriple{};
    QStringList shown;
    for (int d : pyramidDigits(latest, button))
        shown << QString::number(d);
    // The label only displays; the step itself carries just the button number in n.
    label7_->setText(shown.join(u' '));
    FilterStep step;
    step.kind = StepKind::Pyramid;
    step.n = button;
    runStep(step, PassCaption::CommaBlank);
}

void Form29::danGroupFilter(int index) {
    QLineEdit* text = text24_[std::size_t(index)];
    // Trimmed back into the edit, so the text sent in the step is the one shown.
    text->setText(text->text().trimmed());
    FilterStep step;
    step.kind = StepKind::DanGroup;
    step.n = index;
    step.text = text->text();
    step.values =
        checkedIndexes(rows_.value(index == 0 ? u"Check28"_s : u"Check29"_s)->values<4>());
    runStep(step, PassCaption::IssueBlank);
}

void Form29::brokenGroupFilter() {
    const QString text = text26_->toPlainText();
    FilterStep step;
    step.kind = StepKind::BrokenGroup;
    step.text = text;
    step.values = checkedIndexes(brokenCounts_->values<4>());
    const DrawState& s = app_.state();
    // With no draws this check is skipped and the text is sent as typed; on a match the step is
    // recorded as latest and its text cleared.
    if (s.DrawCount > 0 && text == recommendBrokenDefinition(s.DrawHistory.digit(3, s.DrawCount),
                                                             s.DrawHistory.digit(4, s.DrawCount),
                                                             s.DrawHistory.digit(5, s.DrawCount))) {
        step.rule = u"latest"_s;
        step.text.clear();
    }
    // The calculator input is cleared when a candidate was tested.
    const bool tested =
        !definitionKeepsAll(text) && !reloadFromBox(numberBox_->toPlainText()).entries.empty();
    runStep(step, PassCaption::BrokenGroup, false);
    if (tested) calcInput_->clear();
}

// Tests one candidate against the current definition and checked break counts without running a
// step or changing the list; ::duanzu picks the free function rather than this member.
bool Form29::duanzu(const QString& candidate) const {
    return ::duanzu(parseBrokenDefinition(text26_->toPlainText()), brokenCounts_->values<4>(),
                    candidate);
}

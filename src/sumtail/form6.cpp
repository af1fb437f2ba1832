/*
 * Builds the sum-tail window: five tabbed grids, four sum-tail tables (one per pair rule) and a
 * statistics table, all filled from the application's draw state when the window is built.
 * Afterwards the session's sumTailsChanged signal drives refills: a full refill of all five
 * tables, or only the first tab's table. Filling the first tab also stores the recommended tails
 * back into the shared draw state, so other code reading RecommendedTails sees the latest fill.
 */
#include "sumtail/form6.h"

#include "app/sanma_app.h"
#include "sumtail/sum_tail_tables.h"
#include "surfaces/qt_grid.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Form6::Form6(SanmaApp& app) : QWidget(nullptr), app_(app) {
    setObjectName(u"Form6"_s);
    // Closing the window deletes it, so no pointer to it may be used after it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(480, 484); // 7200 x 7260 twips
    tabs_ = new QTabWidget;
    tabs_->setObjectName(u"SSTab1"_s);
    const QStringList captions = {u"合尾"_s, u"百十合尾"_s, u"十个合尾"_s, u"百个合尾"_s,
                                  u"统计"_s};
    for (int i = 0; i < 5; ++i) {
        auto* g = new GridView;
        g->setObjectName(u"MSFlexGrid"_s + QString::number(i + 1));
        g->verticalHeader()->setDefaultSectionSize(18);
        // Tab i shows grids_[i]; grid(tab) and the fill methods rely on this order.
        grids_[std::size_t(i)] = g;
        tabs_->addTab(g, captions[i]);
    }
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(8, 8, 8, 8);
    l->addWidget(tabs_);
    Form_Load();
    // A partial change refills only the 合尾 tab and RecommendedTails; the other four tables keep
    // their previous contents until a full change.
    connect(&app_.session(), &Session::sumTailsChanged, this, [this](bool all) {
        if (all)
            Form_Load();
        else
            em09_fbt();
    });
}

void Form6::Form_Load() {
    setWindowTitle(AppTitle + u"合尾统计"_s);
    em09_fbt();
    embs_fbt();
    emsg_fbt();
    embg_fbt();
    hwtj();
}

void Form6::em09_fbt() {
    DrawState& s = app_.state();
    // Tab 0 counts all three digit pairs of each draw; only this fill updates RecommendedTails.
    const SumTailResult r = fillSumTailTable(grids_[0]->grid(), s, PairRule::AnyTwo);
    s.RecommendedTails = recommendedTails(r);
}
void Form6::embs_fbt() {
    fillSumTailTable(grids_[1]->grid(), app_.state(), PairRule::HundredsTens);
}
void Form6::emsg_fbt() {
    fillSumTailTable(grids_[2]->grid(), app_.state(), PairRule::TensUnits);
}
void Form6::embg_fbt() {
    fillSumTailTable(grids_[3]->grid(), app_.state(), PairRule::HundredsUnits);
}
void Form6::hwtj() {
    fillStatistics(grids_[4]->grid(), app_.state());
}

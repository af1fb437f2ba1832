/*
 * Builds the sum-tail window, five grid tabs filled only when needed. Form_Load takes a snapshot
 * of the session's draws, marks all tabs stale and fills just the visible one. Switching tabs or
 * calling grid fills a stale tab on first view. A sumTailsChanged signal reloads everything, or
 * with all false marks only tab 0 stale. Tab 0 reads the session's current draws, while the other
 * four read the snapshot.
 */
#include "ui/sumtail/form6.h"

#include "ui/close_on_escape.h"
#include "ui/screen_fit.h"

#include "core/app_title.h"
#include "core/draw_state.h"
#include "core/session.h"
#include "platform/platform_services.h"
#include "sumtail/sum_tail_tables.h"
#include "ui/surfaces/qt_grid.h"
#include "ui/window_context.h"
#include "ui/window_link.h"
#include "update/update_job.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Form6::Form6(const WindowContext& ctx) : QWidget(nullptr), ctx_(ctx) {
    closeOnEscape(this);
    keepOnScreen(this);
    setObjectName(u"Form6"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // This is only the opening size: keepOnScreen shrinks and moves the window on a small screen.
    resize(480, 484); // 7200 x 7260 twips
    tabs_ = new QTabWidget;
    tabs_->setObjectName(u"SSTab1"_s);
    const QStringList captions = {u"合尾"_s, u"百十合尾"_s, u"十个合尾"_s, u"百个合尾"_s,
                                  u"统计"_s};
    for (int i = 0; i < 5; ++i) {
        auto* g = new GridView;
        g->setObjectName(u"MSFlexGrid"_s + QString::number(i + 1));
        g->verticalHeader()->setDefaultSectionSize(18);
        grids_[std::size_t(i)] = g;
        tabs_->addTab(g, captions[i]);
    }
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(8, 8, 8, 8);
    l->addWidget(tabs_);
    // Tabs filled before are left alone; only one still stale is filled.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) { fillIfStale(tab); });
    Form_Load();
    connect(&ctx_.link, &WindowLink::sumTailsChanged, this, [this](bool all) {
        if (all) {
            Form_Load();
        } else {
            // "合尾" alone: now if it is on screen, else when it is next looked at.
            stale_[0] = true;
            // Filled now only when tab 0 is the current tab; otherwise it waits for its tab to be
            // shown.
            fillIfStale(tabs_->currentIndex());
        }
    });
}

void Form6::Form_Load() {
    setWindowTitle(AppTitle + u"合尾统计"_s);
    // The table on screen now; the others from the same draws when their tab is first shown.
    draws_ = ctx_.session.snapshot();
    // Every flag is reset, so earlier fills are discarded and each tab is redrawn from the new
    // snapshot when next shown.
    stale_ = {true, true, true, true, true};
    fillIfStale(tabs_->currentIndex());
}

GridView& Form6::grid(int tab) {
    // Filling first means a caller reading a table never gets one still waiting for its draws.
    fillIfStale(tab);
    return *grids_[std::size_t(tab)];
}

void Form6::fillIfStale(int tab) {
    // An index out of range or an already filled tab does nothing. The flag is cleared first, so
    // each tab is filled once per load.
    if (tab < 0 || tab >= 5 || !stale_[std::size_t(tab)]) return;
    stale_[std::size_t(tab)] = false;
    // What fills each tab, in tab order.
    static constexpr std::array<void (Form6::*)(), 5> fills = {
        &Form6::em09_fbt, &Form6::embs_fbt, &Form6::emsg_fbt, &Form6::embg_fbt, &Form6::hwtj};
    (this->*fills[std::size_t(tab)])();
    // Each table opens at the newest draw, once it is laid out.
    GridView* g = grids_[std::size_t(tab)];
    // Deferred to the event loop so the scroll happens after the grid has laid out its new rows;
    // tied to g, so it is dropped if the grid goes first.
    QTimer::singleShot(0, g, [g] { g->scrollToLastRow(); });
}

void Form6::em09_fbt() {
    // Reads session.draws() rather than draws_, so a 合尾-only refresh picks up draws loaded since
    // the last Form_Load.
    fillSumTailTable(grids_[0]->grid(), ctx_.session.draws(), PairRule::AnyTwo);
}
void Form6::embs_fbt() {
    fillSumTailTable(grids_[1]->grid(), *draws_, PairRule::HundredsTens);
}
void Form6::emsg_fbt() {
    fillSumTailTable(grids_[2]->grid(), *draws_, PairRule::TensUnits);
}
void Form6::embg_fbt() {
    fillSumTailTable(grids_[3]->grid(), *draws_, PairRule::HundredsUnits);
}
void Form6::hwtj() {
    fillStatistics(grids_[4]->grid(), *draws_);
}

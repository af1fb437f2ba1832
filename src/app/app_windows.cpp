/*
 * Keeps each window in a QPointer slot that is filled on first request and goes null again when
 * its window is deleted, so a later request builds a fresh window.
 */
#include "app/app_windows.h"

#include "ui/brokengroup/form45.h"
#include "ui/charts/form14.h"
#include "ui/charts/form27.h"
#include "ui/filters/backtest_window.h"
#include "ui/invest/form17.h"
#include "ui/main/form29.h"
#include "ui/sumtail/form6.h"
#include "ui/update/form19.h"

namespace {
// Creates a window on first use; it is built hidden and shown by its menu or button.
template <typename W> W& created(QPointer<W>& slot, const WindowContext& context) {
    // A null slot means the window was never built or has since been deleted; either way a new
    // hidden one is made.
    if (!slot) slot = new W(context);
    return *slot;
}
} // namespace

AppWindows::~AppWindows() {
    deleteOthers();
    // Deleting a null pointer does nothing, so a main window that was never built is skipped.
    delete form29_.data();
}

Form29& AppWindows::form29() {
    return created(form29_, context_);
}
Form19& AppWindows::form19() {
    return created(form19_, context_);
}
Form17& AppWindows::form17() {
    return created(form17_, context_);
}
Form6& AppWindows::form6() {
    return created(form6_, context_);
}
Form45& AppWindows::form45() {
    return created(form45_, context_);
}
Form14& AppWindows::form14() {
    return created(form14_, context_);
}
Form27& AppWindows::form27() {
    return created(form27_, context_);
}
BacktestWindow& AppWindows::backtestWindow() {
    return created(backtest_, context_);
}

// Backtest breaks out of the switch, so the return after it also covers any value outside the
// listed cases.
QWidget& AppWindows::window(WindowId id) {
    switch (id) {
    case WindowId::Data:
        return form19();
    case WindowId::Invest:
        return form17();
    case WindowId::SumTail:
        return form6();
    case WindowId::BrokenGroup:
        return form45();
    case WindowId::Trend:
        return form14();
    case WindowId::Distribution:
        return form27();
    case WindowId::Backtest:
        break;
    }
    return backtestWindow();
}

void AppWindows::deleteOthers() {
    // Windows never built are skipped, since their slots are null; once deleted, each slot reads
    // null, which the Loaded checks then report.
    delete form6_.data();
    delete form45_.data();
    delete form14_.data();
    delete form27_.data();
    delete form17_.data();
    delete form19_.data();
    delete backtest_.data();
}

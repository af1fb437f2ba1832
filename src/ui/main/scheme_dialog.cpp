/*
 * Shows the schemes in a SchemeStore and the selected one's steps in words, and lets the user pick
 * one to apply or backtest, or rename or delete it. The constructor builds the list, a read-only
 * step view, a hint for an empty store and the buttons. refill reloads the names from the store
 * after every change and redraws the steps. 应用方案 closes with accept; 回测 records the name and
 * closes with reject. The caller reads toApply or toTest after exec. Rename and delete change the
 * store at once and report failures through the platform's message box.
 */
#include "ui/main/scheme_dialog.h"

#include "platform/platform_services.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// askName_ is a reference bound to the caller's function object, so that object must outlive the
// dialog; it is only called when 重命名 is pressed.
SchemeDialog::SchemeDialog(SchemeStore store, PlatformServices& platform,
                           const std::function<QString()>& askName, QWidget* parent)
    : QDialog(parent), store_(std::move(store)), platform_(platform), askName_(askName) {
    setObjectName(u"SchemeDialog"_s);
    setWindowTitle(u"载入方案"_s);
    setMinimumWidth(420);
    list_ = new QListWidget;
    list_->setObjectName(u"SchemeList"_s);
    steps_ = new QPlainTextEdit;
    steps_->setObjectName(u"SchemeSteps"_s);
    steps_->setReadOnly(true);
    hint_ = new QLabel(u"尚无方案，先在主窗口过滤后保存方案"_s);
    hint_->setObjectName(u"NoSchemeHint"_s);
    hint_->setAlignment(Qt::AlignCenter);
    hint_->setMinimumHeight(120);
    // Every change of selection, including the ones refill makes, redraws the step text.
    connect(list_, &QListWidget::currentRowChanged, this, &SchemeDialog::showSteps);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    QPushButton* apply = buttons->addButton(u"应用方案"_s, QDialogButtonBox::AcceptRole);
    apply->setObjectName(u"ApplySchemeButton"_s);
    QPushButton* test = buttons->addButton(u"回测..."_s, QDialogButtonBox::ActionRole);
    test->setObjectName(u"BacktestSchemeButton"_s);
    QPushButton* rename = buttons->addButton(u"重命名..."_s, QDialogButtonBox::ActionRole);
    rename->setObjectName(u"RenameSchemeButton"_s);
    QPushButton* remove = buttons->addButton(u"删除"_s, QDialogButtonBox::ActionRole);
    remove->setObjectName(u"DeleteSchemeButton"_s);
    // refill enables or disables these four together; Cancel is not among them, so it always stays
    // usable.
    actions_ = {apply, test, rename, remove};
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Closing with reject makes toApply return empty, so only toTest names the scheme; with no
    // selection both stay empty.
    connect(test, &QPushButton::clicked, this, [this] {
        if (list_->currentItem()) toTest_ = list_->currentItem()->text();
        reject();
    });
    connect(remove, &QPushButton::clicked, this, &SchemeDialog::removeSelected);
    connect(rename, &QPushButton::clicked, this, &SchemeDialog::renameSelected);

    auto* l = new QVBoxLayout(this);
    l->addWidget(
        new QLabel(u"已保存的方案（%1）："_s.arg(QDir::toNativeSeparators(store_.folder()))));
    l->addWidget(list_);
    l->addWidget(steps_, 1);
    l->addWidget(hint_, 1);
    l->addWidget(buttons);
    // An empty name matches nothing, so the first scheme, if there is one, starts selected.
    refill(QString());
}

QString SchemeDialog::toApply() const {
    // Both are needed: a closed Cancel or 回测 (rejected) or an empty list gives "".
    return result() == QDialog::Accepted && list_->currentItem() ? list_->currentItem()->text()
                                                                 : QString();
}

void SchemeDialog::showSteps() {
    steps_->clear();
    if (!list_->currentItem()) return;
    QString why;
    // The view gets the steps one per line, or the reason load gave when the scheme could not be
    // read.
    const auto s = store_.load(list_->currentItem()->text(), &why);
    steps_->setPlainText(s ? schemeDescription(*s).join(u'\n') : why);
}

// The list as stored now, with `current` selected when it is there.
void SchemeDialog::refill(const QString& current) {
    list_->clear();
    list_->addItems(store_.names());
    const auto found = list_->findItems(current, Qt::MatchExactly);
    // For example, with names a, b, c: current "b" selects row 1, a name not listed selects row 0,
    // and an empty store selects -1.
    list_->setCurrentRow(found.isEmpty() ? (list_->count() > 0 ? 0 : -1) : list_->row(found[0]));
    const bool any = list_->count() > 0;
    list_->setVisible(any);
    steps_->setVisible(any);
    hint_->setVisible(!any);
    for (QPushButton* b : actions_)
        b->setEnabled(any);
    // Called directly so the view matches the selection even when setCurrentRow lands on the row
    // already current and emits no signal.
    showSteps();
}

void SchemeDialog::removeSelected() {
    if (!list_->currentItem()) return;
    const QString name = list_->currentItem()->text();
    // Any answer other than Yes leaves the scheme in place.
    if (platform_.message(u"是否删除方案“%1”？"_s.arg(name), windowTitle(), MsgButtons::YesNo,
                          MsgIcon::Question) != MsgResult::Yes)
        return;
    QString why;
    if (!store_.remove(name, &why))
        platform_.message(why, windowTitle(), MsgButtons::Ok, MsgIcon::Warning);
    // The list is reloaded even after a failed removal, and selection falls back to the first
    // scheme.
    refill(QString());
}

void SchemeDialog::renameSelected() {
    if (!list_->currentItem()) return;
    const QString from = list_->currentItem()->text();
    QString to;
    // A set askName_ has no cancel path: whatever it returns, empty included, goes to
    // store_.rename to accept or refuse.
    if (askName_) {
        to = askName_();
    } else {
        bool ok = false;
        to = QInputDialog::getText(this, u"重命名方案"_s, u"新名称："_s, QLineEdit::Normal, from,
                                   &ok);
        // The input starts with the old name; Cancel leaves everything unchanged.
        if (!ok) return;
    }
    QString why;
    // On refusal the list is left as it was and the store's reason is shown.
    if (!store_.rename(from, to, &why)) {
        platform_.message(why, windowTitle(), MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    // Looked up trimmed; if the store lists no name that matches it exactly, the first scheme is
    // selected instead.
    refill(to.trimmed());
}

/*
 * The "增加" dialog asks for an issue and a draw's digits for one lottery kind. Both boxes accept
 * only digits up to the kind's lengths. Every edit runs check(), which shows the first problem in
 * red and enables OK only when both boxes are filled and nothing is wrong.
 */
#include "ui/update/add_draw_dialog.h"

#include "update/manual_entry.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AddDrawDialog::AddDrawDialog(LotteryKind kind, const QString& suggestedIssue, QWidget* parent)
    : QDialog(parent), kind_(kind) {
    setObjectName(u"AddDrawDialog"_s);
    setWindowTitle(u"增加开奖号码 - "_s + lotteryInfo(kind).name);
    const int len = issueLength(kind);
    const QList<int> counts = acceptedDigitCounts(kind);
    issue_ = new QLineEdit(suggestedIssue);
    issue_->setObjectName(u"IssueBox"_s);
    // The issue box is capped at the kind's issue length, and the validator rejects any non-digit
    // keystroke.
    issue_->setMaxLength(len);
    issue_->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), issue_));
    issue_->setPlaceholderText(u"%1位数字"_s.arg(len));
    digits_ = new QLineEdit;
    digits_->setObjectName(u"DigitsBox"_s);
    // counts.last() bounds the box; with two accepted counts, the placeholder names both (3 or 5).
    digits_->setMaxLength(counts.last());
    digits_->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), digits_));
    digits_->setPlaceholderText(counts.size() == 1 ? u"%1位数字"_s.arg(counts[0])
                                                   : u"3位或5位数字"_s);
    hint_ = new QLabel;
    hint_->setObjectName(u"HintLabel"_s);
    hint_->setStyleSheet(u"color: rgb(192,0,0);"_s);
    auto* form = new QFormLayout;
    form->addRow(u"期号："_s, issue_);
    form->addRow(u"开奖号码："_s, digits_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setObjectName(u"OkButton"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addWidget(hint_);
    l->addWidget(buttons);
    setMinimumWidth(360);
    connect(issue_, &QLineEdit::textChanged, this, &AddDrawDialog::check);
    connect(digits_, &QLineEdit::textChanged, this, &AddDrawDialog::check);
    // Run once before any typing, so OK starts disabled and the hint starts empty.
    check();
}

QString AddDrawDialog::issue() const {
    return issue_->text();
}
QString AddDrawDialog::digits() const {
    return digits_->text();
}

void AddDrawDialog::check() {
    // A box not filled in yet is no error: it only keeps "OK" disabled. What is typed is
    // checked as it is typed.
    const QString issue = issue_->text(), digits = digits_->text();
    // An issue problem hides any digits problem, so the label shows one message at a time.
    QString why = issue.isEmpty() ? QString() : issueProblem(kind_, issue);
    if (why.isEmpty() && !digits.isEmpty()) why = digitsProblem(kind_, digits);
    hint_->setText(why);
    // For example, a valid issue with empty digits shows no hint, but OK stays off until the
    // digits are typed.
    ok_->setEnabled(why.isEmpty() && !issue.isEmpty() && !digits.isEmpty());
}

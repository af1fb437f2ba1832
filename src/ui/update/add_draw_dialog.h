#pragma once
// The dialog of "增加": one draw of the selected lottery, checked as the user types.

#include "core/lottery.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class AddDrawDialog : public QDialog {
    Q_OBJECT
public:
    AddDrawDialog(LotteryKind kind, const QString& suggestedIssue, QWidget* parent = nullptr);
    QString issue() const;
    QString digits() const;

private:
    void check();
    LotteryKind kind_;
    QLineEdit* issue_;
    QLineEdit* digits_;
    QLabel* hint_;
    QPushButton* ok_;
};

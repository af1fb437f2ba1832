#pragma once
// 载入方案: the saved schemes, each with its steps in words; apply one, backtest it, rename or
// delete it. The dialog only chooses: the main window applies the scheme or opens the
// backtest.

#include "filters/scheme.h"

#include <QDialog>
#include <functional>

class PlatformServices;
class QListWidget;
class QPlainTextEdit;
class QLabel;
class QPushButton;

class SchemeDialog : public QDialog {
    Q_OBJECT
public:
    // `askName` (when set) gives the new name for 重命名 instead of asking; it is read when
    // the button is pressed.
    SchemeDialog(SchemeStore store, PlatformServices& platform,
                 const std::function<QString()>& askName, QWidget* parent = nullptr);

    // The scheme selected when 应用方案 was pressed ("" otherwise).
    QString toApply() const;
    // The scheme to backtest when 回测... was pressed ("" otherwise).
    const QString& toTest() const { return toTest_; }

private:
    void refill(const QString& current);
    void showSteps();
    void removeSelected();
    void renameSelected();

    SchemeStore store_;
    PlatformServices& platform_;
    const std::function<QString()>& askName_;
    QListWidget* list_;
    QPlainTextEdit* steps_;
    QLabel* hint_;
    QList<QPushButton*> actions_; // apply, backtest, rename, delete: on only with a scheme
    QString toTest_;
};

#pragma once
// What the windows hand each other, typed: the main window's number list (the broken-group
// tool's 导入 reads it, its 导出 sends a list back) and the recomputed sum tails (an open
// sum-tail window refills its tables). A window holds the link, never another window's class.

#include <QObject>
#include <QString>

class WindowLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The main window's number box as it stands.
    const QString& mainNumbers() const { return mainNumbers_; }
    void setMainNumbers(const QString& text) { mainNumbers_ = text; }
    // A list for the main window's number box (the broken-group tool's "导出").
    void sendToMain(const QString& text) { emit numbersForMain(text); }
    // The sum tails were recomputed from the loaded draws: the alarm's "合尾" table alone, or
    // every table (a manual update).
    void sumTailsRecomputed(bool allTables) { emit sumTailsChanged(allTables); }

signals:
    void numbersForMain(const QString& text);
    void sumTailsChanged(bool allTables);

private:
    QString mainNumbers_;
};

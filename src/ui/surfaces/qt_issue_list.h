#pragma once
// A drop-down list of issue numbers: thousands of entries open at once. The entries are made
// when shown (the list keeps a count and a function, not the strings), every row is as high as
// the first, and the box is as wide as an eleven-digit issue instead of as wide as its widest
// entry (measuring every entry is what made a window with two such lists slow to open).

#include <QComboBox>
#include <QStringList>
#include <functional>

QComboBox* makeIssueList(const QString& objectName);
// Replaces the entries (the current index becomes -1; the caller chooses one).
void setIssues(QComboBox* list, const QStringList& issues);
// The same with `count` entries, entry i being issue(i), made when it is read.
void setIssues(QComboBox* list, int count, std::function<QString(int)> issue);

#include "ui/surfaces/qt_issue_list.h"

#include <QListView>
#include <QSignalBlocker>
#include <QStringListModel>

QComboBox* makeIssueList(const QString& objectName) {
    auto* box = new QComboBox;
    box->setObjectName(objectName);
    box->setModel(new QStringListModel(box));
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(12);
    auto* view = new QListView(box);
    view->setUniformItemSizes(true);
    box->setView(view);
    return box;
}

void setIssues(QComboBox* list, const QStringList& issues) {
    const QSignalBlocker block(list);
    if (auto* m = qobject_cast<QStringListModel*>(list->model())) {
        m->setStringList(issues);
        list->setCurrentIndex(-1);
    } else {
        list->clear();
        list->addItems(issues);
    }
}

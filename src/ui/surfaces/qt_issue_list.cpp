/*
 * Builds combo boxes whose rows come from a count and a row function instead of stored strings,
 * and refills them. makeIssueList installs IssueModel with a uniform-height list view. setIssues
 * swaps the model's count and function while the box's signals are blocked, and falls back to
 * plain items when the box holds another model.
 */
#include "ui/surfaces/qt_issue_list.h"

#include <QAbstractListModel>
#include <QListView>
#include <QSignalBlocker>

namespace {
// Rows made on demand from a function of the row.
class IssueModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    // A negative count becomes zero. The begin/end reset pair makes attached views drop their
    // cached rows and ask rowCount and data again.
    void reset(int count, std::function<QString(int)> issue) {
        beginResetModel();
        count_ = std::max(0, count);
        issue_ = std::move(issue);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : count_; }
    QVariant data(const QModelIndex& index, int role) const override {
        // Rows past count_ are refused, so issue_ is only ever called with a row from 0 to
        // count_-1.
        if (!index.isValid() || index.row() >= count_) return {};
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        return issue_(index.row());
    }

private:
    int count_ = 0;
    std::function<QString(int)> issue_;
};
} // namespace

QComboBox* makeIssueList(const QString& objectName) {
    auto* box = new QComboBox;
    box->setObjectName(objectName);
    box->setModel(new IssueModel(box));
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(12);
    auto* view = new QListView(box);
    view->setUniformItemSizes(true);
    box->setView(view);
    return box;
}

void setIssues(QComboBox* list, int count, std::function<QString(int)> issue) {
    // Blocking the box's signals means no index or text change reaches listeners while rows are
    // swapped.
    const QSignalBlocker block(list);
    if (auto* m = dynamic_cast<IssueModel*>(list->model())) {
        m->reset(count, std::move(issue));
        list->setCurrentIndex(-1);
        return;
    }
    list->clear();
    for (int i = 0; i < count; ++i)
        list->addItem(issue(i));
}

void setIssues(QComboBox* list, const QStringList& issues) {
    // The lambda captures a copy of the list, so entries stay readable after the caller's list is
    // gone.
    setIssues(list, int(issues.size()), [issues](int i) { return issues.at(i); });
}

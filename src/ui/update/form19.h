#pragma once
// Form19: the data management window: the analysis span, the issue range, the draw list
// with delete, add and import, and a view of the online update with its status bar.

#include "core/loaders.h"
#include "ui/window_context.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class GridView;

class Form19 : public QWidget {
    Q_OBJECT
public:
    explicit Form19(const WindowContext& ctx);
    ~Form19() override;

    // AnalysisSpan: the number in the "200" box (a text that is not a number counts as 0).
    int analysisSpan() const;
    void setAnalysisSpan(int span);
    // "刷新数据": reloads the selected lottery (the lists and the grid follow the load).
    void refreshData();
    // Both issue lists: every loaded draw's issue, oldest first.
    void refillIssueLists();
    // DataGrid: one row per loaded draw.
    void refillDataGrid();
    // Starts the online update of the selected lottery (a running one is replaced).
    void startUpdate();
    // Refreshes panel 1 from the socket state (the 1-second timer does this too).
    void showSocketState();

    GridView& dataGrid() { return *dataGrid_; }
    // Adds one draw of the selected lottery (the "增加" dialog's result); true when stored.
    bool addDraw(const QString& issue, const QString& digits);
    // Tests answer the "增加" dialog through this instead of running it.
    std::function<void(class AddDrawDialog&)> addDialogHook_;
    QString selectedIssue() const { return selIssue_; }
    QString selectedNumber() const { return selNumber_; }
    QString statusText(int panel) const;
    // The line that names the selected lottery's source and its last successful update.
    QString sourceText() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QLayout* buildRangeRow();
    QWidget* buildActions();
    QWidget* buildStatusBar();
    void followSession();
    void viewDataFile();
    void chooseRange(bool from, int index);
    void addDrawAsked();
    void importAsked();
    void selectRow(int row);
    void deleteSelected();
    void showUpdateStatus();
    void onDrawsLoaded();
    void showSource();

    WindowContext ctx_;
    QComboBox* fromList_;
    QComboBox* toList_;
    QLineEdit* spanBox_;
    GridView* dataGrid_;
    QPlainTextEdit* document_;
    QLabel* source_;
    std::array<QLabel*, 3> panels_{};
    QTimer* stateTimer_;
    int selRow_ = 0;
    QString selIssue_, selNumber_;
};

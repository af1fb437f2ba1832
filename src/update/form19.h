#pragma once
// Form19: the data management window: the analysis span the loaders read, the issue range,
// the draw list with delete, and the online update with its status bar.

#include "core/loaders.h"
#include "update/history_sources.h"

#include <QWidget>
#include <functional>
#include <memory>

class SanmaApp;
class SocketExchange;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class GridView;

class Form19 : public QWidget {
    Q_OBJECT
public:
    explicit Form19(SanmaApp& app);
    ~Form19() override;

    // AnalysisSpan: the number in the "200" box (a text that is not a number counts as 0).
    int analysisSpan() const;
    void setAnalysisSpan(int span);
    // "刷新数据": reloads the selected lottery, refills the lists and the grid.
    void refreshData();
    // Both issue lists: every loaded draw's issue, oldest first.
    void refillIssueLists();
    // DataGrid: one row per loaded draw.
    void refillDataGrid();
    // Starts the online update of the selected lottery (a running one is replaced).
    void startUpdate();
    // True while the update exchange runs (panel 1 reads neither "连接关闭" nor "关闭连接").
    bool updateRunning() const;
    // Refreshes panel 1 from the socket state (the 1-second timer does this too).
    void showSocketState();
    // Panels 2 and 3: the phase and the byte count (also of the background check).
    void showStatus(const QString& phase, const QString& bytes);

    GridView& dataGrid() { return *dataGrid_; }
    // Adds one draw of the selected lottery (the "增加" dialog's result); true when stored.
    bool addDraw(const QString& issue, const QString& digits);
    // Tests answer the "增加" dialog through this instead of running it.
    std::function<void(class AddDrawDialog&)> addDialogHook_;
    QString selectedIssue() const { return selIssue_; }
    QString selectedNumber() const { return selNumber_; }
    QString statusText(int panel) const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void chooseRange(bool from, int index);
    void addDrawAsked();
    void importAsked();
    void selectRow(int row);
    void deleteSelected();
    void onBody(const QByteArray& body);
    void showExchangeStatus();
    LoadRequest currentRequest() const;

    SanmaApp& app_;
    QComboBox* fromList_;
    QComboBox* toList_;
    QLineEdit* spanBox_;
    GridView* dataGrid_;
    QPlainTextEdit* document_;
    std::array<QLabel*, 3> panels_{};
    QTimer* stateTimer_;
    std::unique_ptr<SocketExchange> exchange_;
    LotteryKind updating_ = LotteryKind::CQSSC;
    SourceLine updatingLine_ = SourceLine::One;
    QString updatingNewest_;
    int selRow_ = 0;
    QString selIssue_, selNumber_;
};

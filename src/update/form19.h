#pragma once
// Form19: the data management window: the analysis span the loaders read, the issue range,
// the draw list, and the online update.

#include <QWidget>

class SanmaApp;
class QComboBox;
class QLineEdit;
class QPushButton;
class QPlainTextEdit;
class GridView;

class Form19 : public QWidget {
    Q_OBJECT
public:
    explicit Form19(SanmaApp& app);

    // AnalysisSpan: the number in the "200" box (a text that is not a number counts as 0).
    int analysisSpan() const;
    // Both issue lists: every loaded draw's issue, oldest first.
    void refillIssueLists();
    // DataGrid: one row per loaded draw.
    void refillDataGrid();
    GridView& dataGrid() { return *dataGrid_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    SanmaApp& app_;
    QComboBox* fromList_;
    QComboBox* toList_;
    QLineEdit* spanBox_;
    GridView* dataGrid_;
    QPlainTextEdit* document_;
};

#pragma once
// Form45: the broken-group filter tool: its own list, ten conditions with tolerance, and
// the exchange of number lists with the main window.

#include "brokengroup/broken_group_tool.h"
#include "ui/window_context.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class Form45 : public QWidget {
    Q_OBJECT
public:
    explicit Form45(const WindowContext& ctx);

    void generate();        // "组号"
    void shrinkList();      // "缩水": SXGL or EXGL
    void importFromMain();  // "导入"
    void exportToMain();    // "导出"
    void clearNumbers();    // "清空号码"
    void clearConditions(); // "清空条件"
    ToolConditions conditions() const;
    QString boxText() const;
    QString summary() const;
    const std::vector<DigitTriple>& list() const { return list_; }

private:
    void buildGroupRows(QGridLayout* grid);
    void buildColumnBoxes(QGridLayout* grid);
    QLayout* buildTolerance();
    QLayout* buildModes();
    QLayout* buildButtons();
    void show(const QString& summary);
    bool threeStar() const;

    WindowContext ctx_;
    std::vector<DigitTriple> list_;
    QRadioButton* three_;
    QRadioButton* two_;
    std::array<std::array<QLineEdit*, 3>, 10> groups_{};
    std::array<std::array<QCheckBox*, 3>, 10> allowed_{}; // by broken count 0, 1, 2
    std::array<QCheckBox*, 10> tolerant_{};
    QComboBox* low_;
    QComboBox* high_;
    QPlainTextEdit* box_;
    QLineEdit* summary_;
};

#pragma once
// The program's windows on one window context, each created hidden the first time it is asked
// for. The application keeps one set; window tests keep their own, on a context of theirs.

#include "ui/window_context.h"

#include <QPointer>

class QWidget;
class Form29;
class Form19;
class Form17;
class Form6;
class Form45;
class Form14;
class Form27;
class BacktestWindow;

class AppWindows {
public:
    explicit AppWindows(const WindowContext& context) : context_(context) {}
    // Deletes every window, the main one last.
    ~AppWindows();
    AppWindows(const AppWindows&) = delete;
    AppWindows& operator=(const AppWindows&) = delete;

    Form29& form29();
    Form19& form19();
    Form17& form17();
    Form6& form6();
    Form45& form45();
    Form14& form14();
    Form27& form27();
    BacktestWindow& backtestWindow();
    bool form6Loaded() const { return !form6_.isNull(); }
    bool form19Loaded() const { return !form19_.isNull(); }
    bool form29Loaded() const { return !form29_.isNull(); }

    // The window of that name, created if need be.
    QWidget& window(WindowId id);
    // Deletes every window but the main one.
    void deleteOthers();

private:
    const WindowContext& context_;
    QPointer<Form29> form29_;
    QPointer<Form19> form19_;
    QPointer<Form17> form17_;
    QPointer<Form6> form6_;
    QPointer<Form45> form45_;
    QPointer<Form14> form14_;
    QPointer<Form27> form27_;
    QPointer<BacktestWindow> backtest_;
};

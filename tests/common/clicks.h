#pragma once
// Clicking the real controls by their object names, as a user would.

#include <QAbstractButton>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

// The child of type T named `name` inside `in`, as a pointer that is never null: when there
// is none the test fails here, naming the control, and the test function returns, so the
// later test functions and cleanup() still run. It is a QVERIFY2 inside a GNU statement
// expression (GCC and Clang, MinGW's GCC included), usable wherever a test body can return.
#define NEED(T, in, name)                                                                          \
    __extension__({                                                                                \
        T* need_found_ = (in).template findChild<T*>(name);                                        \
        QVERIFY2(need_found_ != nullptr,                                                           \
                 qPrintable(QStringLiteral("no control ") + QString(name)));                       \
        need_found_;                                                                               \
    })

// What a helper that returns a control's text gives when the control is missing: the
// comparison that reads it then fails and names it.
inline QString missingControl(const QString& name) {
    return QStringLiteral("<no control %1>").arg(name);
}

// The text of the label named `name` inside `in`, or the mark of a missing control.
inline QString labelText(QObject& in, const QString& name) {
    auto* l = in.findChild<QLabel*>(name);
    return l ? l->text() : missingControl(name);
}

// Clicks the button named name inside in; fails the test when there is none.
inline void clickNamed(QWidget& in, const QString& name) {
    auto* b = in.findChild<QAbstractButton*>(name);
    QVERIFY2(b, qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton);
}

// Clicks a button of the main window's filter panel, first bringing forward the page that
// holds it; fails the test when there is no such button or it is still out of sight.
inline void clickFilterButton(QWidget& mainWindow, const QString& name) {
    auto* b = mainWindow.findChild<QAbstractButton*>(name);
    QVERIFY2(b, qPrintable(name));
    auto* tabs = mainWindow.findChild<QTabWidget*>(QStringLiteral("FilterTabs"));
    QVERIFY(tabs);
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(b)) tabs->setCurrentIndex(i);
    QVERIFY2(b->isVisible(), qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton);
}

#pragma once
// Clicking the real controls by their object names, as a user would.

#include <QAbstractButton>
#include <QTabWidget>
#include <QTest>
#include <stdexcept>

// A control a test needs is missing: the test fails there instead of crashing on it. QtTest
// reports the exception as the test's failure and goes on with the next test.
struct MissingControl : std::runtime_error {
    explicit MissingControl(const QString& name)
        : std::runtime_error("missing control: " + name.toStdString()) {}
};

// The child of type T named name inside in; fails the test when there is none.
template <class T> T& need(QObject& in, const QString& name) {
    T* c = in.findChild<T*>(name);
    if (!c) {
        QTest::qFail(qPrintable(QStringLiteral("no ") + name), __FILE__, __LINE__);
        throw MissingControl(name);
    }
    return *c;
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

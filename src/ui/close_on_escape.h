#pragma once
// Esc closes a secondary window, as it does a dialog.

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

inline void closeOnEscape(QWidget* window) {
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    esc->setContext(Qt::WindowShortcut);
    QObject::connect(esc, &QShortcut::activated, window, &QWidget::close);
}

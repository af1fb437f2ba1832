#pragma once
// Buttons of the main window's columns and rows, built from tables of {caption, object name,
// what a click does} instead of comparing captions.

#include <QPushButton>
#include <QString>
#include <functional>

struct ButtonDef {
    QString caption;
    QString name;
    std::function<void()> action;
};

inline QPushButton* namedButton(const QString& caption, const QString& name) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    return b;
}

#pragma once
// Buttons built from tables of {caption, object name, what a click does} instead of
// comparing captions.

#include <QBoxLayout>
#include <QPushButton>
#include <QString>
#include <functional>
#include <span>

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

// The table's buttons in a row or column, each clicked through its action within `context`;
// returns them in table order.
inline std::vector<QPushButton*> addButtons(QBoxLayout* layout, std::span<const ButtonDef> defs,
                                            QObject* context) {
    std::vector<QPushButton*> made;
    for (const ButtonDef& def : defs) {
        auto* b = namedButton(def.caption, def.name);
        layout->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, context, def.action);
        made.push_back(b);
    }
    return made;
}

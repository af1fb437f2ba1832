/*
 * Shows ten check boxes in one row, box d captioned with digit d, and converts the row to and from
 * a DigitRow whose entry d is true exactly when box d is checked. The constructor fills boxes_
 * once, so value, setValue, setAll and box all index the same array.
 */
#pragma once
// A row of ten check boxes captioned 0..9, named Name_0..Name_9.

#include "mainwin/indicators.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QWidget>
#include <array>

class CheckRow : public QWidget {
    Q_OBJECT
public:
    CheckRow(const QString& name, QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(name);
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        for (int d = 0; d < 10; ++d) {
            auto* b = new QCheckBox(QString::number(d));
            b->setObjectName(name + u'_' + QString::number(d));
            boxes_[std::size_t(d)] = b;
            l->addWidget(b);
        }
        l->addStretch();
    }
    DigitRow value() const {
        DigitRow r{};
        for (int d = 0; d < 10; ++d)
            r[std::size_t(d)] = boxes_[std::size_t(d)]->isChecked();
        return r;
    }
    void setValue(const DigitRow& r) {
        for (int d = 0; d < 10; ++d)
            boxes_[std::size_t(d)]->setChecked(r[std::size_t(d)]);
    }
    void setAll(bool on) { setValue(on ? DigitRow{true, true, true, true, true, true, true, true, true, true} : DigitRow{}); }
    QCheckBox* box(int d) const { return boxes_[std::size_t(d)]; }

private:
    // Indexed 0..9 with no range check, so box(d) needs d in that range.
    std::array<QCheckBox*, 10> boxes_{};
};

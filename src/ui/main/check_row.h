#pragma once
// A row of check boxes named Name_i, captioned by their digit unless told otherwise.

#include "indicators/indicators.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QStringList>
#include <QWidget>
#include <vector>

class CheckRow : public QWidget {
    Q_OBJECT
public:
    // Boxes first..first+count-1; captions default to the index.
    CheckRow(const QString& name, int count = 10, int first = 0, const QStringList& captions = {},
             QWidget* parent = nullptr)
        : QWidget(parent) {
        // The row is named after its boxes ("Check14"), or "Check17_Row4" for a row that
        // starts at box 4; never like one of its boxes ("Check14_0").
        setObjectName(first == 0 ? name : name + QStringLiteral("_Row") + QString::number(first));
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        for (int i = 0; i < count; ++i) {
            const int index = first + i;
            auto* b = new QCheckBox(i < captions.size() ? captions[i] : QString::number(index));
            b->setObjectName(name + u'_' + QString::number(index));
            boxes_.push_back(b);
            l->addWidget(b);
        }
        l->addStretch();
    }
    int size() const { return int(boxes_.size()); }
    bool isChecked(int i) const { return boxes_[std::size_t(i)]->isChecked(); }
    DigitRow value() const {
        DigitRow r{};
        for (int d = 0; d < std::min(10, size()); ++d)
            r[std::size_t(d)] = isChecked(d);
        return r;
    }
    template <std::size_t N> std::array<bool, N> values() const {
        std::array<bool, N> r{};
        for (std::size_t i = 0; i < N && int(i) < size(); ++i)
            r[i] = isChecked(int(i));
        return r;
    }
    void setValue(const DigitRow& r) {
        for (int d = 0; d < std::min(10, size()); ++d)
            boxes_[std::size_t(d)]->setChecked(r[std::size_t(d)]);
    }
    void setAll(bool on) {
        for (QCheckBox* b : boxes_)
            b->setChecked(on);
    }
    QCheckBox* box(int i) const { return boxes_[std::size_t(i)]; }

private:
    std::vector<QCheckBox*> boxes_;
};

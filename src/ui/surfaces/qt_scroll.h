/*
 * Adapts a QScrollBar to the ScrollBar interface: each call forwards to the bar, with small and
 * large change mapped to single and page step.
 */
#pragma once
// The ScrollBar operations on a QScrollBar.

#include "surfaces/scroll.h"

#include <QScrollBar>

class QtScrollBar : public ScrollBar {
public:
    explicit QtScrollBar(QScrollBar* bar) : bar_(bar) {}
    void setValue(int v) override { bar_->setValue(v); }
    int value() const override { return bar_->value(); }
    void setSmallChange(int s) override { bar_->setSingleStep(s); }
    void setLargeChange(int s) override { bar_->setPageStep(s); }
    int smallChange() const override { return bar_->singleStep(); }
    int largeChange() const override { return bar_->pageStep(); }
    void setVisible(bool v) override { bar_->setVisible(v); }

private:
    // Held without ownership: the class never deletes it, so the bar must outlive this wrapper.
    QScrollBar* bar_;
};

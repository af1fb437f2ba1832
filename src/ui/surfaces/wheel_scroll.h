#pragma once
// The mouse wheel over a chart: the chart's viewport is no scroll area, so the wheel is
// handed to the chart's own scroll bars: the vertical wheel moves along the draws (the
// vertical bar, or the horizontal one on a chart that only scrolls sideways), Shift+wheel
// and a sideways wheel move across.

#include <QObject>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

class WheelToScrollBars : public QObject {
public:
    WheelToScrollBars(QWidget* viewport, QScrollBar* h, QScrollBar* v)
        : QObject(viewport), h_(h), v_(v) {
        // The viewport and the canvas in it (which would take the wheel for itself).
        viewport->installEventFilter(this);
        for (QWidget* child : viewport->findChildren<QWidget*>())
            child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Wheel) return QObject::eventFilter(watched, e);
        const auto* w = static_cast<QWheelEvent*>(e);
        const QPoint d = w->angleDelta();
        const bool across = (w->modifiers() & Qt::ShiftModifier) || (d.y() == 0 && d.x() != 0);
        QScrollBar* bar = across ? h_ : v_;
        if (!usable(bar)) bar = usable(v_) ? v_ : h_; // a chart that scrolls one way only
        if (!usable(bar)) return false;
        const int delta = d.y() != 0 ? d.y() : d.x();
        // Three steps a notch, as scroll areas move; a finer wheel moves in proportion.
        bar->setValue(bar->value() - delta * 3 * bar->singleStep() / 120);
        return true;
    }

private:
    static bool usable(const QScrollBar* b) { return b && b->maximum() > b->minimum(); }
    QScrollBar* h_;
    QScrollBar* v_;
};

#pragma once
// The canvas on screen. A chart's drawing calls are kept, and the widget paints those that
// meet the part of it being exposed: a chart thousands of pixels high costs no image memory,
// drawing it costs only the calls, and a repaint touches only what is in view. The widget
// stands at the canvas's Left/Top inside its parent viewport; scrolling only moves it.

#include "surfaces/canvas.h"

#include <QImage>
#include <QRectF>
#include <QWidget>
#include <vector>

class CanvasWidget;
class QPainter;

class QtCanvas : public Canvas {
public:
    explicit QtCanvas(CanvasWidget& widget) : widget_(widget) {}
    // The whole drawing as an image (for tests and pictures; the window never needs it).
    QImage image() const;
    // The colour at a pixel of the surface (96 dpi pixels).
    Color pixel(int x, int y) const;
    // Paints the calls that meet `area` (widget pixels).
    void render(QPainter& p, const QRectF& area) const;
    std::size_t callCount() const { return calls_.size(); }
    // The widget has painted: the next drawing call asks for a repaint again.
    void painted() { repaintAsked_ = false; }
    // Drops the drawing (the canvas shows its background) until the chart is drawn again.
    void release();

protected:
    void paint(const CanvasCall& call) override;
    void placed() override;
    void resized() override;
    double measureText(const QString& text, double pt, bool bold) const override;
    double measureHeight(double pt, bool bold) const override;

private:
    struct Kept {
        CanvasCall call;
        QRectF bounds; // widget pixels the call may touch
    };
    CanvasWidget& widget_;
    std::vector<Kept> calls_;
    Color background_ = Color::white();
    bool repaintAsked_ = false;
    std::size_t lastDrawn_ = 0; // the most calls a drawing of this canvas has made
};

class CanvasWidget : public QWidget {
    Q_OBJECT
public:
    explicit CanvasWidget(QWidget* viewport = nullptr);
    QtCanvas& canvas() { return canvas_; }
    const QtCanvas& canvas() const { return canvas_; }
    // The top `pixels` of the drawing (a chart's column headers) stay in view at the top of
    // the viewport while the canvas scrolls up under them; 0 lets them scroll away.
    void setFrozenTop(int pixels);
    int frozenTop() const { return frozenTop_; }
    // The band that shows them, while the canvas is scrolled down (else none).
    QWidget* frozenBand() const;

    // The drawing or the canvas's place changed.
    void changed();
    void moved();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QtCanvas canvas_;
    int frozenTop_ = 0;
    QWidget* band_ = nullptr;
};

#pragma once
// The canvas on screen: every call paints into a persistent image (at the screen's pixel
// ratio, so text stays sharp), and the widget shows that image at the canvas's Left/Top
// inside its parent viewport. Charts are drawn once; scrolling only moves the widget.

#include "surfaces/canvas.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <memory>

class CanvasWidget;

class QtCanvas : public Canvas {
public:
    explicit QtCanvas(CanvasWidget& widget) : widget_(widget) {}
    const QImage& image() const {
        const_cast<QtCanvas*>(this)->finish();
        return image_;
    }
    // The colour at a pixel of the surface (96 dpi pixels).
    Color pixel(int x, int y) const;

protected:
    void paint(const CanvasCall& call) override;
    void placed() override;
    void resized() override;
    double measureText(const QString& text, double pt, bool bold) const override;
    double measureHeight(double pt, bool bold) const override;

public:
    // Ends the drawing in progress so the image can be shown.
    void finish();

private:
    QPainter& painter();
    CanvasWidget& widget_;
    QImage image_;
    std::unique_ptr<QPainter> painter_; // open while a chart is being drawn
    qreal ratio_ = 1.0;
};

class CanvasWidget : public QWidget {
    Q_OBJECT
public:
    explicit CanvasWidget(QWidget* viewport = nullptr);
    QtCanvas& canvas() { return canvas_; }
    const QtCanvas& canvas() const { return canvas_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QtCanvas canvas_;
};

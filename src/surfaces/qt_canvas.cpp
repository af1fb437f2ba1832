/*
 * QtCanvas keeps one persistent QImage at the screen's pixel ratio and paints every canvas call
 * into it through a QPainter that is opened on the first call and stays open until finish().
 * Everything that replaces, fills, reads or shows the image (resized, Cls, pixel, image(),
 * paintEvent) calls finish() first, so the open painter is ended before the image is touched.
 * CanvasWidget owns the canvas and copies the image onto the screen.
 */
#include "surfaces/qt_canvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

using namespace Qt::StringLiterals;

namespace {
QColor qc(Color c) {
    return QColor(c.r, c.g, c.b);
}

QFont fontFor(double pt, bool bold) {
    QFont f(u"SimSun"_s);
    f.setFamilies({u"SimSun"_s, u"Noto Sans CJK SC"_s, u"DejaVu Sans"_s});
    // Point sizes are meant at 96 dpi: a pixel size keeps the picture alike on any screen.
    f.setPixelSize(std::max(1, int(std::lround(pt * 96.0 / 72.0))));
    f.setBold(bold);
    return f;
}
} // namespace

QPainter& QtCanvas::painter() {
    // Opened lazily, the painter is shared by consecutive calls until finish() resets it.
    if (!painter_) painter_ = std::make_unique<QPainter>(&image_);
    return *painter_;
}

void QtCanvas::finish() {
    painter_.reset();
}

void QtCanvas::resized() {
    // The open painter targets the old image, so it must end before image_ is replaced.
    finish();
    // The ratio is at least 1. A 400×300 canvas at ratio 1.5 gives a 600×450 image that still
    // shows at 400×300.
    ratio_ = std::max<qreal>(1.0, widget_.devicePixelRatioF());
    const QSize px(std::max(1, pixelWidth()), std::max(1, pixelHeight()));
    image_ = QImage(px * ratio_, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio_);
    image_.fill(qc(backColor()));
    widget_.setFixedSize(px);
    widget_.update();
}

void QtCanvas::placed() {
    if (isVisible()) finish();
    // Left and Top are in twips and are truncated to whole pixels.
    widget_.move(int(left() / TwipsPerPixel), int(top() / TwipsPerPixel));
    widget_.setVisible(isVisible());
}

Color QtCanvas::pixel(int x, int y) const {
    // Reading needs the pending painting ended; finish() changes the painter, hence the
    // const_cast.
    const_cast<QtCanvas*>(this)->finish();
    // x and y are 96-dpi pixels, scaled into device pixels. At ratio 2, (10, 5) reads image pixel
    // (20, 10).
    const QColor c = image_.pixelColor(int(x * ratio_), int(y * ratio_));
    return Color::rgb(c.red(), c.green(), c.blue());
}

double QtCanvas::measureText(const QString& text, double pt, bool bold) const {
    return QFontMetricsF(fontFor(pt, bold)).horizontalAdvance(text);
}

double QtCanvas::measureHeight(double pt, bool bold) const {
    return QFontMetricsF(fontFor(pt, bold)).height();
}

void QtCanvas::paint(const CanvasCall& c) {
    // Before the first resize there is no image, and calls are dropped.
    if (image_.isNull()) return;
    // Clearing fills the image directly, not through the painter, so the painter is ended first.
    if (c.kind == CanvasCall::Kind::Cls) {
        finish();
        image_.fill(qc(c.color));
        widget_.update();
        return;
    }
    QPainter& p = painter();
    // The painter persists between calls, so the brush, antialiasing and pen are reset on every
    // call; otherwise a circle's brush or antialiasing would carry over to the next line or box.
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(qc(c.color));
    pen.setWidth(c.drawWidth);
    // drawStyle 1 is dashed, 2 is dotted, and any other value is solid.
    pen.setStyle(c.drawStyle == 1 ? Qt::DashLine : c.drawStyle == 2 ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    switch (c.kind) {
    case CanvasCall::Kind::Cls:
        break;
    case CanvasCall::Kind::Line:
        p.drawLine(QPointF(c.px1, c.py1), QPointF(c.px2, c.py2));
        break;
    case CanvasCall::Kind::Box: {
        // normalized() makes the two corners order-free.
        const QRectF r = QRectF(QPointF(c.px1, c.py1), QPointF(c.px2, c.py2)).normalized();
        if (c.filled)
            p.fillRect(r, qc(c.fillColor));
        else
            p.drawRect(r);
        break;
    }
    case CanvasCall::Kind::Circle:
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(c.filled ? QBrush(qc(c.fillColor)) : Qt::NoBrush);
        p.drawEllipse(QPointF(c.px1, c.py1), c.pradiusX, c.pradiusY);
        break;
    case CanvasCall::Kind::Text: {
        p.setRenderHint(QPainter::TextAntialiasing);
        const QFont f = fontFor(c.fontSize, c.fontBold);
        p.setFont(f);
        // drawText places text at its baseline; adding the ascent puts py1 at the text's top.
        p.drawText(QPointF(c.px1, c.py1 + QFontMetricsF(f).ascent()), c.text);
        break;
    }
    }
    widget_.update();
}

CanvasWidget::CanvasWidget(QWidget* viewport) : QWidget(viewport), canvas_(*this) {
    // The image covers the whole widget, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasWidget::paintEvent(QPaintEvent*) {
    canvas_.finish();
    QPainter p(this);
    p.drawImage(0, 0, canvas_.image());
}

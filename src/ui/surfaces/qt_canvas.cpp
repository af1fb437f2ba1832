#include "ui/surfaces/qt_canvas.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

using namespace Qt::StringLiterals;

namespace {
QColor qc(Color c) {
    return QColor(c.r, c.g, c.b);
}

// A chart font and its metrics, made once per size and weight: a chart writes thousands of
// texts in three or four fonts.
struct ChartFont {
    QFont font;
    QFontMetricsF metrics;
    QHash<QString, double> widths; // a chart writes the same few texts again and again
    // A text is measured as it is written and again for the part of the canvas it covers:
    // the last one is kept at hand.
    QString lastText;
    double lastWidth = 0;
    // Most texts are a few characters (a count, a digit, 大/小): those are looked up by
    // their characters packed into one number, which hashes at once.
    QHash<quint64, double> shortWidths;
    double width(const QString& text) {
        if (!lastText.isNull() && text == lastText) return lastWidth;
        double w;
        if (text.size() <= 3) {
            quint64 key = quint64(text.size());
            for (QChar ch : text)
                key = key << 16 | ch.unicode();
            auto it = shortWidths.constFind(key);
            w = it != shortWidths.constEnd() ? *it : metrics.horizontalAdvance(text);
            if (it == shortWidths.constEnd()) shortWidths.insert(key, w);
        } else {
            auto it = widths.constFind(text);
            w = it != widths.constEnd() ? *it : metrics.horizontalAdvance(text);
            if (it == widths.constEnd() && widths.size() < 4096) widths.insert(text, w);
        }
        lastText = text;
        lastWidth = w;
        return w;
    }
};
ChartFont& fontFor(double pt, bool bold) {
    // Kept for the life of the program and never torn down: fonts must not outlive the
    // application's font database at exit. The table itself is reached through a static
    // pointer, so leak checkers see it as held, not lost.
    static auto* const made = new QHash<int, ChartFont*>;
    // Point sizes are meant at 96 dpi: a pixel size keeps the picture alike on any screen.
    const int px = std::max(1, int(std::lround(pt * 96.0 / 72.0)));
    const int key = px * 2 + (bold ? 1 : 0);
    // Calls come in runs of one font: the last one asked for is kept at hand.
    static int lastKey = -1;
    static ChartFont* last = nullptr;
    if (key == lastKey) return *last;
    if (ChartFont* f = made->value(key)) {
        lastKey = key;
        last = f;
        return *f;
    }
    // 宋体's Latin characters are all half an em wide, blanks included, and the charts'
    // text offsets count on it: without 宋体, a face with the same widths stands in.
    QFont f(u"SimSun"_s);
    f.setFamilies({u"SimSun"_s, u"Noto Sans Mono CJK SC"_s, u"DejaVu Sans Mono"_s});
    f.setPixelSize(px);
    f.setBold(bold);
    auto* cf = new ChartFont{f, QFontMetricsF(f), {}, {}, 0, {}};
    made->insert(key, cf);
    return *cf;
}

QRectF boundsOf(const CanvasCall& c) {
    const double pad = c.drawWidth + 1.0; // pen width and antialiasing
    switch (c.kind) {
    case CanvasCall::Kind::Line:
    case CanvasCall::Kind::Box:
        return QRectF(QPointF(c.px1, c.py1), QPointF(c.px2, c.py2))
            .normalized()
            .adjusted(-pad, -pad, pad, pad);
    case CanvasCall::Kind::Circle:
        return QRectF(c.px1 - c.pradiusX - pad, c.py1 - c.pradiusY - pad, 2 * (c.pradiusX + pad),
                      2 * (c.pradiusY + pad));
    case CanvasCall::Kind::Text: {
        ChartFont& f = fontFor(c.fontSize, c.fontBold);
        return QRectF(c.px1 - 1, c.py1 - 1, f.width(c.text) + 2, f.metrics.height() + 2);
    }
    case CanvasCall::Kind::Cls:
        break;
    }
    return {};
}

void paintCall(QPainter& p, const CanvasCall& c) {
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(qc(c.color));
    pen.setWidth(c.drawWidth);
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
        const ChartFont& f = fontFor(c.fontSize, c.fontBold);
        p.setFont(f.font);
        p.drawText(QPointF(c.px1, c.py1 + f.metrics.ascent()), c.text);
        break;
    }
    }
}
} // namespace

void QtCanvas::resized() {
    widget_.setFixedSize(std::max(1, pixelWidth()), std::max(1, pixelHeight()));
    widget_.moved();
    widget_.changed();
}

void QtCanvas::placed() {
    widget_.move(int(left() / TwipsPerPixel), int(top() / TwipsPerPixel));
    widget_.setVisible(isVisible());
    widget_.moved();
}

void QtCanvas::release() {
    lastDrawn_ = std::max(lastDrawn_, calls_.size());
    calls_.clear();
    calls_.shrink_to_fit();
    widget_.changed();
}

void QtCanvas::render(QPainter& p, const QRectF& area) const {
    p.fillRect(area, qc(background_));
    p.save();
    p.setClipRect(area);
    for (const Kept& k : calls_)
        if (k.bounds.intersects(area)) paintCall(p, k.call);
    p.restore();
}

QImage QtCanvas::image() const {
    const QSize px(std::max(1, pixelWidth()), std::max(1, pixelHeight()));
    QImage img(px, QImage::Format_RGB32);
    QPainter p(&img);
    render(p, QRectF(QPointF(0, 0), QSizeF(px)));
    return img;
}

Color QtCanvas::pixel(int x, int y) const {
    // The whole picture, as the widget paints it (dash patterns start where lines start).
    const QColor c = image().pixelColor(x, y);
    return Color::rgb(c.red(), c.green(), c.blue());
}

double QtCanvas::measureText(const QString& text, double pt, bool bold) const {
    return fontFor(pt, bold).width(text);
}

double QtCanvas::measureHeight(double pt, bool bold) const {
    return fontFor(pt, bold).metrics.height();
}

void QtCanvas::paint(const CanvasCall& c) {
    if (c.kind == CanvasCall::Kind::Cls) {
        // A chart drawn again makes about as many calls as the last time: room for them at
        // once, not by doubling through a dozen moves of every call.
        lastDrawn_ = std::max(lastDrawn_, calls_.size());
        calls_.clear();
        calls_.reserve(lastDrawn_);
        background_ = c.color;
    } else {
        calls_.push_back({c, boundsOf(c)});
    }
    // One repaint for a whole drawing of thousands of calls: asked for by the first call
    // after the last paint. A hidden canvas (a chart hides its canvas while it draws) asks
    // for none: it is painted whole when it is shown.
    if (!repaintAsked_ && widget_.isVisible()) {
        widget_.changed();
        repaintAsked_ = true;
    }
}

namespace {
// The frozen top of a canvas: paints the canvas's own drawing for its top rows, standing at
// the top of the viewport with the canvas's horizontal offset, over the rows scrolled under
// it; a line under it marks the edge.
class FrozenBand : public QWidget {
public:
    FrozenBand(const QtCanvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
        setObjectName(u"FrozenBand"_s);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        // The band's pixels are the canvas's: both start at the canvas's left edge and the
        // band at the drawing's top.
        canvas_.render(p, QRectF(e->rect()));
        p.setPen(QColor(120, 120, 120));
        p.drawLine(0, height() - 1, width(), height() - 1);
    }

private:
    const QtCanvas& canvas_;
};
} // namespace

CanvasWidget::CanvasWidget(QWidget* viewport) : QWidget(viewport), canvas_(*this) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasWidget::setFrozenTop(int pixels) {
    frozenTop_ = std::max(0, pixels);
    if (frozenTop_ > 0 && !band_ && parentWidget()) band_ = new FrozenBand(canvas_, parentWidget());
    moved();
    changed();
}

QWidget* CanvasWidget::frozenBand() const {
    return band_ && band_->isVisibleTo(parentWidget()) ? band_ : nullptr;
}

void CanvasWidget::changed() {
    update();
    if (band_) band_->update();
}

void CanvasWidget::moved() {
    if (!band_) return;
    // Shown only while the header rows are scrolled out of view, and never lower than the
    // canvas itself reaches.
    const bool scrolled = frozenTop_ > 0 && y() < 0 && isVisibleTo(parentWidget());
    band_->setVisible(scrolled);
    if (!scrolled) return;
    band_->setGeometry(x(), 0, width(), std::min(frozenTop_, height()));
    band_->raise();
}

void CanvasWidget::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    canvas_.render(p, QRectF(e->rect()));
    canvas_.painted();
}

/*
 * Implements the drawing surface's state and coordinate mapping. Each drawing call starts from a
 * CanvasCall made from the current pen, fill and font state, records both the user and the pixel
 * coordinates, moves the text cursor and hands the call to paint. The user scale maps onto the
 * surface's pixel size, which comes from its twip size at 15 twips a pixel. RecordingCanvas keeps
 * the calls and measures text with a simple width rule.
 */
#include "surfaces/canvas.h"

#include <QStringList>
#include <cmath>

void Canvas::setSize(int w, int h) {
    width_ = std::max(0, w);
    height_ = std::max(0, h);
    // Without a user scale, a resize resets the scale to the new twip size. A user scale stays as
    // it is and is stretched over the new pixel size.
    if (!scaled_) resetScale();
    resized();
}

void Canvas::scale(double x1, double y1, double x2, double y2) {
    scaled_ = true;
    sx1_ = x1;
    sy1_ = y1;
    sx2_ = x2;
    sy2_ = y2;
}

void Canvas::resetScale() {
    scaled_ = false;
    sx1_ = 0;
    sy1_ = 0;
    sx2_ = width_;
    sy2_ = height_;
}

double Canvas::xUnitsPerPixel() const {
    const int pw = pixelWidth();
    // Example: a width of 1500 twips is 100 pixels; with a scale from 0 to 10 that is 0.1 units a
    // pixel. A zero-pixel surface uses 1.
    return pw > 0 ? (sx2_ - sx1_) / pw : 1.0;
}
double Canvas::yUnitsPerPixel() const {
    const int ph = pixelHeight();
    return ph > 0 ? (sy2_ - sy1_) / ph : 1.0;
}
double Canvas::toPx(double x) const {
    const double u = xUnitsPerPixel();
    return u != 0 ? (x - sx1_) / u : 0;
}
double Canvas::toPy(double y) const {
    const double u = yUnitsPerPixel();
    // With y running upward the units are negative. With scale(0, 100, 10, 0) on a 100-pixel-high
    // surface, y = 25 maps to (25 − 100) / −1 = 75 pixels.
    return u != 0 ? (y - sy1_) / u : 0;
}

CanvasCall Canvas::make(CanvasCall::Kind k) const {
    CanvasCall c;
    c.kind = k;
    c.color = fore_;
    c.fillColor = fill_;
    c.drawWidth = drawWidth_;
    // Dash and dot apply only at width 1; wider pens are always drawn solid.
    c.drawStyle = drawWidth_ == 1 ? drawStyle_ : 0;
    c.fontSize = fontSize_;
    c.fontBold = fontBold_;
    return c;
}

void Canvas::cls() {
    CanvasCall c = make(CanvasCall::Kind::Cls);
    c.color = back_;
    // The cursor goes to the scale's upper-left corner, which is 0,0 when no user scale is set.
    curX_ = scaled_ ? sx1_ : 0;
    curY_ = scaled_ ? sy1_ : 0;
    paint(c);
}

void Canvas::line(double x1, double y1, double x2, double y2) {
    line(x1, y1, x2, y2, fore_);
}

void Canvas::line(double x1, double y1, double x2, double y2, Color col) {
    CanvasCall c = make(CanvasCall::Kind::Line);
    c.color = col;
    c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2;
    c.px1 = toPx(x1), c.py1 = toPy(y1), c.px2 = toPx(x2), c.py2 = toPy(y2);
    curX_ = x2;
    curY_ = y2;
    paint(c);
}

void Canvas::box(double x1, double y1, double x2, double y2, Color col, bool filled) {
    CanvasCall c = make(CanvasCall::Kind::Box);
    c.color = col;
    c.fillColor = col;
    c.filled = filled;
    c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2;
    c.px1 = toPx(x1), c.py1 = toPy(y1), c.px2 = toPx(x2), c.py2 = toPy(y2);
    curX_ = x2;
    curY_ = y2;
    paint(c);
}

void Canvas::circle(double x, double y, double r) {
    circle(x, y, r, fore_);
}

void Canvas::circle(double x, double y, double r, Color col) {
    CanvasCall c = make(CanvasCall::Kind::Circle);
    c.color = col;
    c.filled = fillStyle_ == 0;
    c.x1 = x, c.y1 = y, c.radius = r;
    c.px1 = toPx(x), c.py1 = toPy(y);
    // The radius is measured in x units; the circle stays round on screen.
    const double rp = std::abs(r / xUnitsPerPixel());
    c.pradiusX = rp;
    c.pradiusY = rp;
    curX_ = x;
    curY_ = y;
    paint(c);
}

void Canvas::print(const QString& text) {
    CanvasCall c = make(CanvasCall::Kind::Text);
    c.text = text;
    c.x1 = curX_, c.y1 = curY_;
    c.px1 = toPx(curX_), c.py1 = toPy(curY_);
    paint(c);
    // The cursor advances by the text's width in user units, so the next print continues on the
    // same line.
    curX_ += textWidth(text);
}

void Canvas::printValue(const QString& text) {
    bool number = false;
    text.toDouble(&number);
    // Non-numbers and texts with blanks around them are printed unchanged. "7" prints as " 7 " and
    // "-3" as "-3 ".
    if (!number || text.trimmed() != text) {
        print(text);
        return;
    }
    print(text.startsWith(u'-') ? text + u' ' : u' ' + text + u' ');
}

double Canvas::textWidth(const QString& text) const {
    return measureText(text, fontSize_, fontBold_) * xUnitsPerPixel();
}

double Canvas::textHeight() const {
    // The absolute value keeps the height positive when y runs upward.
    return measureHeight(fontSize_, fontBold_) * std::abs(yUnitsPerPixel());
}

std::vector<CanvasCall> RecordingCanvas::callsOf(CanvasCall::Kind k) const {
    std::vector<CanvasCall> v;
    for (const CanvasCall& c : calls)
        if (c.kind == k) v.push_back(c);
    return v;
}

QStringList RecordingCanvas::texts() const {
    QStringList t;
    for (const CanvasCall& c : calls)
        if (c.kind == CanvasCall::Kind::Text) t.append(c.text);
    return t;
}

double RecordingCanvas::measureText(const QString& text, double pt, bool) const {
    const double em = pt * 96.0 / 72.0;
    double w = 0;
    for (QChar ch : text)
        w += ch.unicode() < 0x2E80 ? em / 2 : em;
    return w;
}

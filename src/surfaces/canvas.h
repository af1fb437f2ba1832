#pragma once
// A drawing surface. Charts issue these operations in their own user coordinates; the
// canvas keeps the pen, fill, font, text cursor and scale, and hands each resolved drawing
// call to its implementation: an image painter in the windows, a call list in tests.

#include "surfaces/color.h"

#include <QString>
#include <vector>

struct CanvasCall {
    enum class Kind { Cls, Line, Box, Circle, Text };
    Kind kind = Kind::Line;
    // In user coordinates, as the chart gave them.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, radius = 0;
    // The same in pixels of the surface (96 dpi: 15 twips a pixel).
    double px1 = 0, py1 = 0, px2 = 0, py2 = 0, pradiusX = 0, pradiusY = 0;
    Color color; // pen colour (or background for Cls)
    Color fillColor;
    bool filled = false; // Box with the fill flag, Circle with FillStyle 0
    int drawWidth = 1;
    int drawStyle = 0; // 0 solid, 1 dash, 2 dot (dash and dot only at width 1)
    double fontSize = 9;
    bool fontBold = false;
    QString text;
};

class Canvas {
public:
    static constexpr double TwipsPerPixel = 15.0;
    virtual ~Canvas() = default;

    // Size and place inside the viewport, in twips.
    void setSize(int widthTwips, int heightTwips);
    int width() const { return width_; }
    int height() const { return height_; }
    void setLeft(int twips) {
        left_ = twips;
        placed();
    }
    void setTop(int twips) {
        top_ = twips;
        placed();
    }
    int left() const { return left_; }
    int top() const { return top_; }
    void setVisible(bool v) {
        visible_ = v;
        placed();
    }
    bool isVisible() const { return visible_; }
    void setBackColor(Color c) { back_ = c; }
    Color backColor() const { return back_; }

    // A user coordinate system by its upper-left and lower-right corners; y runs upward
    // when the first y is greater than the second. Without one, units are twips.
    void scale(double x1, double y1, double x2, double y2);
    void resetScale();
    double scaleTop() const { return sy1_; }
    double scaleWidth() const { return sx2_ - sx1_; }
    double scaleHeight() const { return sy2_ - sy1_; }

    void setForeColor(Color c) { fore_ = c; }
    Color foreColor() const { return fore_; }
    void setFillColor(Color c) { fill_ = c; }
    void setFillStyle(int s) { fillStyle_ = s; }
    void setDrawWidth(int w) { drawWidth_ = w < 1 ? 1 : w; }
    int drawWidth() const { return drawWidth_; }
    void setDrawStyle(int s) { drawStyle_ = s; }
    void setFontSize(double pt) { fontSize_ = pt; }
    double fontSize() const { return fontSize_; }
    void setFontBold(bool b) { fontBold_ = b; }
    bool fontBold() const { return fontBold_; }
    void setCurrentX(double x) { curX_ = x; }
    void setCurrentY(double y) { curY_ = y; }
    double currentX() const { return curX_; }
    double currentY() const { return curY_; }

    // Clears to the background colour; the text cursor goes to 0,0.
    void cls();
    // A line in the given colour (the pen colour when none); the cursor ends at (x2, y2).
    void line(double x1, double y1, double x2, double y2);
    void line(double x1, double y1, double x2, double y2, Color c);
    // The rectangle with these corners, filled in the colour when `filled`, else outlined.
    void box(double x1, double y1, double x2, double y2, Color c, bool filled);
    // A circle; the radius is in x units. Filled in the fill colour when FillStyle is 0.
    void circle(double x, double y, double radius);
    void circle(double x, double y, double radius, Color c);
    // Writes text at the cursor; the cursor then moves behind it on the same line.
    void print(const QString& text);
    // Writes a value: a number gets a blank where its sign would stand and one after it
    // (" 7 ", "-3 "), which the charts' text offsets assume; other texts stay as they are.
    void printValue(const QString& text);
    // Width and height of a text in the current font, in user units.
    double textWidth(const QString& text) const;
    double textHeight() const;

    // Pixels of the surface (at 96 dpi).
    int pixelWidth() const { return int(width_ / TwipsPerPixel); }
    int pixelHeight() const { return int(height_ / TwipsPerPixel); }

protected:
    virtual void paint(const CanvasCall& call) = 0;
    virtual void placed() {}
    virtual void resized() {}
    // Text metrics in pixels for the given font.
    virtual double measureText(const QString& text, double pt, bool bold) const = 0;
    virtual double measureHeight(double pt, bool bold) const = 0;

private:
    CanvasCall make(CanvasCall::Kind k) const;
    double toPx(double x) const;
    double toPy(double y) const;
    double xUnitsPerPixel() const;
    double yUnitsPerPixel() const;

    int width_ = 0, height_ = 0, left_ = 0, top_ = 0;
    bool visible_ = true;
    Color back_ = Color::white();
    bool scaled_ = false;
    double sx1_ = 0, sy1_ = 0, sx2_ = 0, sy2_ = 0;
    Color fore_ = Color::black();
    Color fill_ = Color::black();
    int fillStyle_ = 1;
    int drawWidth_ = 1;
    int drawStyle_ = 0;
    double fontSize_ = 9;
    bool fontBold_ = false;
    double curX_ = 0, curY_ = 0;
};

// Keeps every drawing call; text is measured as if every character were half an em wide
// (a full em for CJK), which is enough to test where the cursor lands.
class RecordingCanvas : public Canvas {
public:
    std::vector<CanvasCall> calls;
    // The calls of one kind, in order.
    std::vector<CanvasCall> callsOf(CanvasCall::Kind k) const;
    // The texts written, in order.
    QStringList texts() const;

protected:
    void paint(const CanvasCall& call) override { calls.push_back(call); }
    double measureText(const QString& text, double pt, bool bold) const override;
    double measureHeight(double pt, bool) const override { return pt * 96.0 / 72.0 * 1.2; }
};

#pragma once
// Colours as the tables and charts name them: RGB values, the &H00BBGGRR& form, the
// classic 16-colour palette and a few named system colours.

#include <QtGlobal>

struct Color {
    quint8 r = 0, g = 0, b = 0;
    friend bool operator==(const Color&, const Color&) = default;

    static constexpr Color rgb(int r, int g, int b) {
        return {quint8(r & 0xFF), quint8(g & 0xFF), quint8(b & 0xFF)};
    }
    // &H00BBGGRR&: blue in the high byte, red in the low byte.
    static constexpr Color fromBgr(quint32 v) {
        return {quint8(v & 0xFF), quint8((v >> 8) & 0xFF), quint8((v >> 16) & 0xFF)};
    }
    constexpr quint32 toBgr() const { return quint32(r) | quint32(g) << 8 | quint32(b) << 16; }
    // The 16-colour console palette: 0 black, 4 red, 9 light blue, 12 light red, 15 white.
    static Color qb(int index);
    // System colours.
    static constexpr Color windowBackground() { return rgb(255, 255, 255); }
    static constexpr Color highlightText() { return rgb(255, 255, 255); }
    static constexpr Color black() { return rgb(0, 0, 0); }
    static constexpr Color white() { return rgb(255, 255, 255); }
    static constexpr Color red() { return rgb(255, 0, 0); }
    static constexpr Color blue() { return rgb(0, 0, 255); }
};

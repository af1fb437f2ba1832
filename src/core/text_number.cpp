/*
 * Reads the leading decimal number of a UTF-16 or byte text through one template shared by both
 * views, and turns numbers into text. A table of prebuilt strings serves 0..999.
 */
#include "core/text_number.h"

#include <array>

#include <cmath>

namespace {
// These overloads let parseLeading pick the char or QChar test for whichever view it was given.
inline int digitValue(QChar c) {
    return digitOf(c);
}
inline int digitValue(char c) {
    return (c >= '0' && c <= '9') ? c - '0' : -1;
}
inline bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}
inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
inline bool isPoint(QChar c) {
    return c == u'.';
}
inline bool isPoint(char c) {
    return c == '.';
}

template <typename View> double parseLeading(View text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    double value = 0;
    bool any = false;
    // Only digits set `any`, and signs are not read: " 12.5x" gives 12.5, "3." gives 3, while ".5"
    // and "-5" give 0.
    while (i < n && digitValue(text[i]) >= 0) {
        value = value * 10 + digitValue(text[i]);
        any = true;
        ++i;
    }
    if (any && i < n && isPoint(text[i])) {
        ++i;
        double scale = 0.1;
        while (i < n && digitValue(text[i]) >= 0) {
            value += digitValue(text[i]) * scale;
            scale /= 10;
            any = true;
            ++i;
        }
    }
    return any ? value : 0.0;
}
} // namespace

double leadingNumber(QStringView text) {
    return parseLeading(text);
}
double leadingNumber(QByteArrayView text) {
    return parseLeading(text);
}

QString numberText(int n) {
    // The lambda fills the table once, on the first call; values outside 0..999 fall back to
    // QString::number.
    static const std::array<QString, 1000> small = [] {
        std::array<QString, 1000> t;
        for (int i = 0; i < 1000; ++i)
            t[std::size_t(i)] = QString::number(i);
        return t;
    }();
    return n >= 0 && n < 1000 ? small[std::size_t(n)] : QString::number(n);
}

QString wholeText(double value) {
    if (!std::isfinite(value)) return QString();
    // Values below 1000 are truncated through the shared table, and larger ones are rounded: 12.9
    // gives "12", 1234.5 gives "1235".
    if (value >= 0 && value < 1000) return numberText(int(value));
    return QString::number(static_cast<qint64>(std::llround(value)));
}

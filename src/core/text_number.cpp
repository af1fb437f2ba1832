#include "core/text_number.h"

#include <cmath>

namespace {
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

QString wholeText(double value) {
    if (!std::isfinite(value)) return QString();
    return QString::number(static_cast<qint64>(std::llround(value)));
}

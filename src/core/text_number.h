#pragma once
// Reading numbers from text the way every table, box and file of the program does,
// and printing issue numbers.

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The leading numeric part of the text: optional blanks, digits, an optional fraction.
// An empty text or one that does not start with a digit gives 0 ("07" is 7).
double leadingNumber(QStringView text);
double leadingNumber(QByteArrayView text);
inline int leadingInt(QStringView text) {
    const double v = leadingNumber(text);
    return v > 2147483647.0 ? 2147483647 : static_cast<int>(v);
}

// A whole number as plain text without blanks or separators (issue numbers exceed 32 bits).
QString wholeText(double value);

// QString::number(n), shared for 0..999: the tables print small numbers by the hundred
// thousand, and a shared text costs no allocation.
QString numberText(int n);

// Whether the text is one or more of the digits 0..9 and nothing else.
inline bool allDigits(QByteArrayView v) {
    if (v.isEmpty()) return false;
    for (char c : v)
        if (c < '0' || c > '9') return false;
    return true;
}

// Value of one character as a digit: '0'..'9' give 0..9, anything else -1.
inline int digitOf(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') ? int(u - u'0') : -1;
}

#pragma once
// Whole files for tests: read, written, and a history without its newest lines.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeAll(const QString& path, const QByteArray& b) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// The content without its last n lines.
inline QByteArray withoutLast(const QByteArray& content, int n) {
    qsizetype end = content.size();
    for (int i = 0; i <= n && end > 0; ++i)
        end = content.lastIndexOf('\n', end - 1);
    return content.left(end + 1);
}

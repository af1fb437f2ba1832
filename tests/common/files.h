#pragma once
// Whole files for tests: read, written, a history without its newest lines, and an empty
// folder to put them in.

#include <QByteArray>
#include <QDir>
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

// The folder at path, created anew and empty; returns the path.
inline QString emptiedFolder(const QString& path) {
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

// A short 上海时时乐 history the stand-in service offers in place of the sample.
inline const QByteArray ShortSslHistory = "2026121001 123\r\n2026121002 456\r\n2026121003 789\r\n";

#pragma once
// The DATA folder and the line-by-line data files of the draw histories.

#include "core/lottery.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <vector>

// The DATA folder of this run. Names inside it compare without regard to case
// ("data_P3.txt" and "data_p3.txt" are one file), as on the system the files come from.
class DataFolder {
public:
    DataFolder() = default;
    explicit DataFolder(QString dataDir) : dir_(std::move(dataDir)) {}

    const QString& path() const { return dir_; }
    // The folder that holds the DATA folder (saved number files go there).
    QString programFolder() const;
    // The path of a file in the folder: an existing file whose name matches without regard
    // to case, or the name as given when there is none.
    QString filePath(const QString& name) const;
    QString dataFile(LotteryKind kind) const;

private:
    QString dir_;
};

// The lines of a text file; CR LF or LF line ends, a final line without an end counts.
// A missing or unreadable file has no lines.
class TextLines {
public:
    static TextLines read(const QString& path);
    static TextLines fromBytes(QByteArray bytes);
    qsizetype size() const { return qsizetype(starts_.size()); }
    QByteArrayView line(qsizetype i) const; // without its line end
    QByteArrayView lastNonEmptyLine() const;

private:
    QByteArray bytes_;
    std::vector<qsizetype> starts_;
    std::vector<qsizetype> ends_;
};

// Writes the whole content to a temporary file beside path and renames it over path, so
// the file is never left half-written. Returns false (and leaves path as it was) on failure.
bool writeFileAtomically(const QString& path, QByteArrayView content);

// Appends whole lines to a file in one write and flushes it. False when the file cannot be
// opened or the write is short.
bool appendLines(const QString& path, QByteArrayView lines);

// A free backup name beside a data file: "<file>.<yyyyMMdd-HHmmss>.bak" (then "-2", "-3", ...).
QString datedBackupPath(const QString& filePath, const QDateTime& now);

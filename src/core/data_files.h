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

// Writes the whole content to a temporary file beside path, syncs it, renames it over path
// and syncs the folder: after a crash at any point the file is the old one or the whole new
// one. Returns false, leaves path as it was and no temporary file behind, and puts the
// reason in `why` ("磁盘已满", ...) when it cannot. It takes no lock: writers of the program's
// own folders hold a WriteLock around it.
bool writeFileAtomically(const QString& path, QByteArrayView content, QString* why = nullptr);

// Appends whole lines to a history: the file is rewritten whole (as above) with the lines
// after its content, under the folder's WriteLock. A last line without its line end is given
// one first, so nothing is glued to the first new line.
bool appendLines(const QString& path, QByteArrayView lines, QString* why = nullptr);

// A copy of a file made the same way (for backups): whole or absent.
bool copyFileAtomically(const QString& from, const QString& to, QString* why = nullptr);

// The user's words for a failed write: the file and the reason.
QString writeFailureText(const QString& path, const QString& why);

// One writer at a time in a folder, across processes: a lock file in the folder, held while
// a history, a scheme or a saved list there is read for a change and written. A lock left by
// a process that is gone is taken over at once. Within one process the lock is re-entrant.
// A second writer waits up to `waitMs` and then gives up (error() says why).
class WriteLock {
public:
    static constexpr int DefaultWaitMs = 3000;
    explicit WriteLock(const QString& folder, int waitMs = DefaultWaitMs);
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    bool held() const { return held_; }
    const QString& error() const { return error_; }

private:
    QString key_;
    bool held_ = false;
    QString error_;
};

// A free backup name beside a data file: "<file>.<yyyyMMdd-HHmmss>.bak" (then "-2", "-3", ...).
QString datedBackupPath(const QString& filePath, const QDateTime& now);

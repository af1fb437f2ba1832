/*
 * Finds and removes stored draws in a lottery data file. lineHoldsDraw compares one line's issue
 * and digits. deleteDraw takes the folder's write lock, keeps every other line with CRLF endings,
 * and writes the file atomically only when a line was removed.
 */
#include "update/data_edit.h"

#include "core/data_files.h"
#include "core/loaders.h"

#include <QFileInfo>

bool lineHoldsDraw(QByteArrayView line, const QString& issue, const QString& number) {
    const QByteArrayView t = line.trimmed();
    const auto fields = splitFields(t);
    if (fields.empty() || fields[0] != issue.toLatin1()) return false;
    QByteArray digits;
    // Digits are collected across the fields after the issue, with commas skipped. At most as many
    // characters as `number` holds are collected.
    for (std::size_t i = 1; i < fields.size() && digits.size() < number.size(); ++i)
        for (char c : fields[i])
            if (c != ',' && digits.size() < number.size()) digits += c;
    // An empty number never matches, even when the issue does.
    return !number.isEmpty() && digits == number.toLatin1();
}

DeleteResult deleteDraw(const QString& dataFile, const QString& issue, const QString& number) {
    DeleteResult r;
    WriteLock lock(QFileInfo(dataFile).absolutePath());
    if (!lock.held()) {
        r.error = lock.error();
        return r;
    }
    const TextLines lines = TextLines::read(dataFile);
    QByteArray kept;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Every matching line is dropped, so duplicated entries of the same draw all go.
        if (lineHoldsDraw(lines.line(i), issue, number)) {
            ++r.removed;
            continue;
        }
        kept += lines.line(i);
        kept += "\r\n";
        ++r.remaining;
    }
    if (r.removed == 0) return r; // nothing to remove: the file stays as it is
    QString why;
    r.written = writeFileAtomically(dataFile, kept, &why);
    if (!r.written) {
        r.error = writeFailureText(dataFile, why);
        // On a failed write, the counts are restored: removed goes back to 0, and remaining counts
        // every line again.
        r.remaining += r.removed;
        r.removed = 0;
    }
    return r;
}

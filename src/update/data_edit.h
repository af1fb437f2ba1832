#pragma once
// Rewriting a data file: removing the lines of one draw.

#include "core/lottery.h"

#include <QString>

struct DeleteResult {
    bool written = false; // the file was rewritten (atomically)
    int removed = 0;      // lines removed
    int remaining = 0;    // lines left in the file
    QString error;        // why the file could not be rewritten ("" when it was, or need not be)
};

// True when a data line holds the draw: its issue field equals `issue` and the digits after
// the issue (separators skipped) begin with `number`.
bool lineHoldsDraw(QByteArrayView line, const QString& issue, const QString& number);

// Removes every line holding the draw; the kept lines go to a temporary file that replaces
// the data file in one rename, so a crash leaves the old or the new file, never half of one.
// Done under the folder's write lock.
DeleteResult deleteDraw(const QString& dataFile, const QString& issue, const QString& number);

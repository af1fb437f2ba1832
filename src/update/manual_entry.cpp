/*
 * Checks typed or imported draws against the lottery's issue and digit shape and writes them to
 * the lottery's data file. addDraw validates one draw, takes a WriteLock on the data file's
 * directory, calls repairTornEnd, then either appends a newer issue or rewrites the whole file
 * with the draw inserted by issue. importHistory parses a file with parseImport, sorts its draws
 * into new, already stored and conflicting with newDraws, merges them by issue with mergedLines,
 * and replaces the data file after a dated backup. Both read the stored file through storedLines,
 * whose numeric issue keys drive duplicate checks and ordering, and both format new lines with
 * drawLine.
 */
#include "update/manual_entry.h"

#include "core/data_files.h"
#include "core/loaders.h"
#include "core/text_number.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

int issueLength(LotteryKind kind) {
    return lotteryInfo(kind).issueLength;
}

QList<int> acceptedDigitCounts(LotteryKind kind) {
    return lotteryInfo(kind).digitCounts;
}

namespace {
// True only for a non-empty text whose every character digitOf accepts, so an empty or missing
// token fails; parseImport relies on that to treat an absent first token as a header.
bool allDigits(const QString& s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return digitOf(c) >= 0; });
}
} // namespace

// The checks run in a fixed order and the first failing rule decides the message: digits only,
// then exact length, then content. An issue of 10 digits or more must start with a valid yyyyMMdd
// date and end in a non-zero sequence, e.g. "20250101001" gives date 20250101 and sequence 1. A
// shorter issue only needs a non-zero number after its first four digits: "2025217" leaves "217",
// while "2025000" is refused. An empty issue fails the first rule.
QString issueProblem(LotteryKind kind, const QString& issue) {
    const int len = issueLength(kind);
    if (!allDigits(issue)) return u"期号只能是数字"_s;
    if (issue.size() != len) return u"期号应为%1位数字"_s.arg(len);
    if (len >= 10) {
        if (!QDate::fromString(issue.left(8), u"yyyyMMdd"_s).isValid())
            return u"期号前8位应是开奖日期（年月日）"_s;
        if (leadingNumber(QStringView(issue).mid(8)) == 0) return u"期号最后的序号不能为0"_s;
    } else if (leadingNumber(QStringView(issue).mid(4)) == 0) {
        return u"期号后3位的序号不能为0"_s;
    }
    return {};
}

// The length must be one of the lottery's accepted counts. When more than one count is accepted,
// the message names 3 or 5 as fixed text, whatever the list holds.
QString digitsProblem(LotteryKind kind, const QString& digits) {
    const QList<int> counts = acceptedDigitCounts(kind);
    if (!allDigits(digits)) return u"开奖号码只能是数字"_s;
    if (!counts.contains(int(digits.size())))
        return counts.size() == 1 ? u"开奖号码应为%1位数字"_s.arg(counts[0])
                                  : u"开奖号码应为3位或5位数字"_s;
    return {};
}

// Lays out the issue and digits in the lottery's layout. For example, issue "2025217" and digits
// "894" give "2025217 8,9,4" for Separated, "2025217 8 9 4" for Fields and "2025217 894" for
// Joined. Both texts go through toLatin1 first.
QByteArray drawLine(LotteryKind kind, const QString& issue, const QString& digits) {
    QByteArray line = issue.toLatin1();
    const QByteArray d = digits.toLatin1();
    switch (lotteryInfo(kind).layout) {
    case HistoryLayout::Separated: {
        // The digit field as the XJSSC source delivers it: one separator between digits.
        QByteArray f;
        for (qsizetype i = 0; i < d.size(); ++i)
            f += (i ? "," : "") + QByteArray(1, d[i]);
        return line + ' ' + f;
    }
    case HistoryLayout::Fields:
        for (char c : d)
            line += QByteArray(" ") + c;
        return line;
    // Joined falls through to the shared return after the switch, which also covers any layout not
    // listed.
    case HistoryLayout::Joined:
        break;
    }
    return line + ' ' + d;
}

namespace {

// One non-empty data-file line, paired with the numeric issue key used for duplicate checks and
// ordering.
struct StoredLine {
    double key;
    QByteArray text;
};

// The data file's lines with their issues; empty lines are left out, a line without an
// issue keeps the key of the line before it so it stays where it was.
std::vector<StoredLine> storedLines(const QString& dataFile) {
    std::vector<StoredLine> out;
    const TextLines lines = TextLines::read(dataFile);
    double last = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Lines are trimmed here, so a file rewritten from these lines keeps no surrounding spaces
        // or carriage returns.
        const QByteArrayView l = lines.line(i).trimmed();
        if (l.isEmpty()) continue;
        const auto fields = splitFields(l);
        // The key is the number leading the first field. Lines before the first keyed line get key
        // 0, since last starts at 0.
        const double key = leadingNumber(fields[0]);
        if (key > 0) last = key;
        out.push_back({key > 0 ? key : last, l.toByteArray()});
    }
    return out;
}

// The drawn digits of a stored line, written together ("" when it has none).
QByteArray storedDigits(LotteryKind kind, QByteArrayView text) {
    // Undoes drawLine's layout. A line with fewer than two fields has no digits.
    const auto fields = splitFields(text);
    if (fields.size() < 2) return {};
    QByteArray d;
    switch (lotteryInfo(kind).layout) {
    case HistoryLayout::Joined:
        return fields[1].toByteArray();
    case HistoryLayout::Separated:
        // Separated digits sit at the even positions of the field: "8,9,4" yields indices 0, 2 and
        // 4, so "894".
        for (qsizetype i = 0; i < fields[1].size(); i += 2)
            d += fields[1][i];
        return d;
    case HistoryLayout::Fields: {
        // Takes up to five single-digit fields for P3 and three otherwise, stopping early on a
        // shorter line; e.g. "2025217 8 9 4" gives "894".
        const std::size_t n = kind == LotteryKind::P3 ? 5 : 3;
        for (std::size_t i = 1; i <= n && i < fields.size(); ++i)
            d += fields[i].toByteArray();
        return d;
    }
    }
    return d;
}

// Every line, the last included, ends in CRLF, the same ending addDraw passes to appendLines.
QByteArray joined(const std::vector<StoredLine>& lines) {
    QByteArray b;
    for (const StoredLine& l : lines)
        b += l.text + "\r\n";
    return b;
}

} // namespace

AddResult addDraw(LotteryKind kind, const QString& dataFile, const QString& issue,
                  const QString& digits, const QDateTime& now) {
    // The outcome stays Invalid for the two validation failures below, which only set a message.
    AddResult r;
    if (QString p = issueProblem(kind, issue); !p.isEmpty()) {
        r.message = p;
        return r;
    }
    if (QString p = digitsProblem(kind, digits); !p.isEmpty()) {
        r.message = p;
        return r;
    }
    // The check for a stored issue and the write are one step: no other writer in between.
    WriteLock lock(QFileInfo(dataFile).absolutePath());
    // The lock covers the data file's directory and is held until the function returns, through
    // both the append and the rewrite path.
    if (!lock.held()) {
        r.outcome = AddResult::WriteFailed;
        r.message = lock.error() + u"，未增加。"_s;
        return r;
    }
    // Runs under the lock and before the file is read, so the read below sees the file as this
    // call leaves it. Its note is added to each success message.
    const TornRepair repair = repairTornEnd(kind, dataFile, now);
    const double key = leadingNumber(QStringView(issue));
    std::vector<StoredLine> lines = storedLines(dataFile);
    for (const StoredLine& l : lines) {
        // An equal numeric key means the issue is already stored. The file is left untouched and
        // the lock is released on return.
        if (l.key == key) {
            r.outcome = AddResult::Duplicate;
            r.message = u"第%1期已经存在，未增加。"_s.arg(issue);
            return r;
        }
    }
    const QByteArray line = drawLine(kind, issue, digits);
    // A file at its line limit would be reset by the next load: like an import, it keeps
    // the newest lines, the typed draw among them, and the old file stays in a backup.
    const int limit = lotteryInfo(kind).lineLimit;
    // Full means one more line would pass the limit. With a limit of 100 and 100 lines in the
    // file, 101 > 100, so the rewrite path is taken even for the newest issue.
    const bool full = limit > 0 && TextLines::read(dataFile).size() + 1 > limit;
    // Appending needs the new key to exceed the last line's key, which assumes the file is in
    // issue order. Every other case goes to the rewrite below.
    if (!full && (lines.empty() || key > lines.back().key)) {
        // appendLines ends an unterminated last line first, so the draw is a whole line.
        QString why;
        if (!appendLines(dataFile, line + "\r\n", &why)) {
            r.outcome = AddResult::WriteFailed;
            r.message = writeFailureText(dataFile, why) + u"，未增加。"_s;
            return r;
        }
        r.outcome = AddResult::Appended;
        r.message = u"已增加第%1期：%2"_s.arg(issue, digits);
        if (const QString note = repair.message(kind); !note.isEmpty()) r.message += u"\n"_s + note;
        return r;
    }
    // upper_bound on the ascending keys finds the first stored line with a larger key. With keys
    // 10, 12 and 15, a new key 13 goes before 15.
    const auto at = std::upper_bound(lines.begin(), lines.end(), key,
                                     [](double k, const StoredLine& l) { return k < l.key; });
    // The insertion point can be the end here only when the file was full; that case is still
    // reported as an append.
    const bool newest = at == lines.end();
    lines.insert(at, StoredLine{key, line});
    int dropped = 0;
    QString backup;
    if (full) {
        // The oldest lines are removed from the front after insertion, e.g. limit 100 and 101
        // lines drop one. The max keeps the count at zero when the kept lines do not exceed the
        // limit.
        dropped = std::max(0, int(lines.size()) - limit);
        lines.erase(lines.begin(), lines.begin() + dropped);
        backup = datedBackupPath(dataFile, now);
        QString why;
        // The backup comes before the rewrite. A failed backup stops the add with the data file
        // untouched.
        if (!copyFileAtomically(dataFile, backup, &why)) {
            r.outcome = AddResult::WriteFailed;
            r.message = u"无法备份原数据文件："_s + writeFailureText(backup, why) + u"，未增加。"_s;
            return r;
        }
    }
    // The whole file is replaced by the kept lines, each trimmed and ended in CRLF.
    if (QString why; !writeFileAtomically(dataFile, joined(lines), &why)) {
        r.outcome = AddResult::WriteFailed;
        r.message = writeFailureText(dataFile, why) + u"，未增加。"_s;
        return r;
    }
    r.outcome = newest ? AddResult::Appended : AddResult::Inserted;
    r.message = newest ? u"已增加第%1期：%2"_s.arg(issue, digits)
                       : u"已按期号顺序插入第%1期：%2"_s.arg(issue, digits);
    if (const QString note = repair.message(kind); !note.isEmpty()) r.message += u"\n"_s + note;
    // Reports the limit, how many of the oldest draws left the file, and the backup's file name.
    if (full)
        r.message += u"\n数据文件最多保存%1行，最早的%2期已移出（原文件已备份为 %3）。"_s.arg(limit)
                         .arg(dropped)
                         .arg(QFileInfo(backup).fileName());
    return r;
}

ParsedImport parseImport(LotteryKind kind, const QByteArray& content) {
    ParsedImport out;
    QString text = QString::fromUtf8(content);
    // A leading byte-order mark is dropped so the first line's issue still starts with a digit.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // Splitting on '\n' alone also serves CRLF files, because each line is trimmed before use.
    const QStringList lines = text.split(u'\n');
    // Tokens may be separated by any run of whitespace, commas, semicolons or vertical bars:
    // "2025217, 8|9|4" gives "2025217", "8", "9" and "4".
    static const QRegularExpression separators(u"[\\s,;\\t|]+"_s);
    // Matches a date-looking token such as "2025-08-10" or "2025/8/1". Such tokens are removed
    // below so a date column is not read as digits.
    static const QRegularExpression dateLike(u"^\\d{4}[-/.]\\d{1,2}[-/.]\\d{1,2}$"_s);
    const int len = issueLength(kind);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty()) continue;
        // Line numbers in messages count from 1 and include blank lines.
        const QString where = u"第%1行："_s.arg(n + 1);
        QStringList tokens = line.split(separators, Qt::SkipEmptyParts);
        // A line that does not start with a digit is silently taken as a header only within the
        // first three lines and before any draw was read. Otherwise it is listed as skipped.
        if (tokens.isEmpty() || digitOf(tokens[0][0]) < 0) {
            if (out.draws.empty() && n < 3 && !allDigits(tokens.value(0)))
                continue; // a header line
            out.skipped << where + u"不是开奖数据"_s;
            continue;
        }
        const QString issue = tokens.takeFirst();
        tokens.erase(std::remove_if(tokens.begin(), tokens.end(),
                                    [](const QString& t) { return dateLike.match(t).hasMatch(); }),
                     tokens.end());
        // Digits come either from one token, as in "2025217 894", or from three or more
        // single-character tokens joined, as in "2025217 8 9 4". Two tokens, such as "89 4",
        // cannot be read.
        QString digits;
        if (tokens.size() == 1)
            digits = tokens[0];
        else if (tokens.size() >= 3 && std::all_of(tokens.begin(), tokens.end(),
                                                   [](const QString& t) { return t.size() == 1; }))
            digits = tokens.join(QString());
        else {
            out.skipped << where + u"无法识别开奖号码"_s;
            continue;
        }
        const QString issueWhy = issueProblem(kind, issue);
        const QString digitsWhy = digitsProblem(kind, digits);
        if (issueWhy.isEmpty() && digitsWhy.isEmpty()) {
            out.draws.push_back({issue, digits});
            continue;
        }
        // A line counts as another shape only when issue and digits are plain digits but a length
        // does not fit, e.g. a 10-digit issue given to a lottery with 7-digit issues.
        // importHistory refuses the file when such lines outnumber the valid draws.
        if (allDigits(issue) && allDigits(digits) &&
            (issue.size() != len || !acceptedDigitCounts(kind).contains(int(digits.size()))))
            ++out.otherShape;
        // The issue's problem is reported in preference to the digits' problem.
        out.skipped << where + (issueWhy.isEmpty() ? digitsWhy : issueWhy);
    }
    return out;
}

namespace {
// The imported draws not stored yet, by issue; a stored issue counts as already there, or
// as a conflict when its digits differ (the stored draw stays).
std::map<double, QByteArray> newDraws(LotteryKind kind, const std::vector<StoredLine>& lines,
                                      const ParsedImport& parsed, ImportResult& r) {
    std::map<double, QByteArray> added;
    std::map<double, QByteArray> known; // issue -> stored digits
    // For a repeated stored key, emplace keeps the first stored line.
    for (const StoredLine& l : lines)
        known.emplace(l.key, storedDigits(kind, l.text));
    for (const ImportedDraw& d : parsed.draws) {
        const double key = leadingNumber(QStringView(d.issue));
        if (const auto it = known.find(key); it != known.end()) {
            const QByteArray theirs = d.digits.toLatin1();
            // Only the common prefix is compared, so stored and imported digits of different
            // lengths agree when one starts the other. Stored "89412" and imported "894" compare
            // "894" with "894" and count as already there.
            const qsizetype n = std::min(theirs.size(), it->second.size());
            if (theirs.left(n) != it->second.left(n))
                ++r.conflicts;
            else
                ++r.alreadyThere;
            continue;
        }
        // A repeated issue within the import keeps its first draw; later ones count as already
        // there, even with other digits.
        if (added.count(key)) {
            ++r.alreadyThere;
            continue;
        }
        // The map stays ordered by key, which mergedLines relies on.
        added.emplace(key, drawLine(kind, d.issue, d.digits));
    }
    return added;
}

// The stored lines and the new ones, in issue order.
std::vector<StoredLine> mergedLines(const std::vector<StoredLine>& lines,
                                    const std::map<double, QByteArray>& added) {
    // Merges two ascending sequences in one pass: before each stored line go all new draws with
    // smaller keys, and the rest follow at the end. Stored 10 and 15 with new 12 and 20 give 10,
    // 12, 15, 20. Keys never tie, since newDraws left out stored keys.
    std::vector<StoredLine> merged;
    merged.reserve(lines.size() + added.size());
    auto next = added.begin();
    for (const StoredLine& l : lines) {
        while (next != added.end() && next->first < l.key) {
            merged.push_back({next->first, next->second});
            ++next;
        }
        merged.push_back(l);
    }
    for (; next != added.end(); ++next)
        merged.push_back({next->first, next->second});
    return merged;
}

// At most 20 skipped lines are listed, with an ellipsis when there are more. The conflict, dropped
// and backup sentences appear only when they apply.
QString importSummary(const ImportResult& r, const LotteryInfo& info) {
    QString summary = u"导入%1：新增%2期，已有%3期，跳过%4行。"_s.arg(info.name)
                          .arg(r.added)
                          .arg(r.alreadyThere)
                          .arg(r.skipped.size());
    if (r.conflicts > 0)
        summary += u"\n有%1期与已保存的开奖号码不同，保留了已保存的号码。"_s.arg(r.conflicts);
    if (r.dropped > 0)
        summary +=
            u"\n超过%1行的最早%2期没有写入（原文件已备份）。"_s.arg(info.lineLimit).arg(r.dropped);
    if (!r.backupPath.isEmpty())
        summary += u"\n原文件已备份为 "_s + QFileInfo(r.backupPath).fileName();
    if (!r.skipped.isEmpty())
        summary += u"\n\n跳过的行：\n"_s + r.skipped.mid(0, 20).join(u'\n') +
                   (r.skipped.size() > 20 ? u"\n……"_s : QString());
    return summary;
}

// Takes the result by value, so the counts and skipped lines gathered so far stay in the refusal.
ImportResult refusedImport(ImportResult r, const QString& why) {
    r.refused = true;
    r.summary = why;
    return r;
}
} // namespace

ImportResult importHistory(LotteryKind kind, const QString& dataFile, const QString& importFile,
                           const QDateTime& now) {
    ImportResult r;
    QFile in(importFile);
    // A file that cannot be opened, or is larger than 64 MiB, is refused before any reading.
    if (!in.open(QIODevice::ReadOnly) || in.size() > 64 * 1024 * 1024)
        return refusedImport(r, u"无法读取文件。"_s);
    const ParsedImport parsed = parseImport(kind, in.readAll());
    r.skipped = parsed.skipped;
    const LotteryInfo& info = lotteryInfo(kind);
    // Refuses a file with no usable draw, or one with more other-shaped lines than valid draws;
    // e.g. 3 valid draws and 4 other-shaped lines are refused.
    if (parsed.draws.empty() || parsed.otherShape > int(parsed.draws.size())) {
        const QList<int> counts = acceptedDigitCounts(kind);
        return refusedImport(
            r, u"这个文件不是%1的开奖数据（期号应为%2位，开奖号码应为%3位），没有导入。"_s.arg(
                   info.name, QString::number(issueLength(kind)),
                   counts.size() == 1 ? QString::number(counts[0]) : u"3或5"_s));
    }
    WriteLock lock(QFileInfo(dataFile).absolutePath());
    // Unlike addDraw, a lock failure refuses the import rather than reporting a write failure.
    if (!lock.held()) return refusedImport(r, lock.error() + u"，没有导入。"_s);
    const TornRepair repair = repairTornEnd(kind, dataFile, now);
    const std::vector<StoredLine> lines = storedLines(dataFile);
    const std::map<double, QByteArray> added = newDraws(kind, lines, parsed, r);
    r.added = int(added.size());
    // With nothing new, the file is neither backed up nor rewritten and written stays false; the
    // summary still reports the counts.
    if (r.added > 0) {
        std::vector<StoredLine> merged = mergedLines(lines, added);
        // The five-digit kinds and SSL keep at most the line limit: the oldest lines go
        // (they stay in the backup).
        if (info.lineLimit > 0 && int(merged.size()) > info.lineLimit) {
            // For example, a limit of 100 with 98 stored and 5 new lines drops the 3 oldest.
            r.dropped = int(merged.size()) - info.lineLimit;
            merged.erase(merged.begin(), merged.begin() + r.dropped);
        }
        QString why;
        // A backup is made only when the data file exists. A failed copy refuses the import before
        // the data file is touched.
        if (QFileInfo::exists(dataFile)) {
            r.backupPath = datedBackupPath(dataFile, now);
            if (!copyFileAtomically(dataFile, r.backupPath, &why))
                return refusedImport(r, u"无法备份原数据文件："_s +
                                            writeFailureText(r.backupPath, why) +
                                            u"，没有导入。"_s);
        }
        if (!writeFileAtomically(dataFile, joined(merged), &why))
            return refusedImport(r,
                                 writeFailureText(dataFile, why) + u"，原文件未改动，没有导入。"_s);
        r.written = true;
    }
    r.summary = importSummary(r, info);
    if (const QString note = repair.message(kind); !note.isEmpty()) r.summary += u"\n"_s + note;
    return r;
}

/*
 * Builds the fetch request for each lottery and turns the fetched history bodies into lines for
 * its data file. Bodies come either as bar-separated records or as elements with expect and
 * opencode attributes, and small helpers split both forms into views without copying.
 * parseHistoryLines runs the HistoryPass reader for the lottery and source line; the reader keeps
 * only records newer than the stored newest issue and than the record it took last. appendParsed
 * then writes all collected lines in a single append.
 */
#include "update/history_sources.h"

#include "core/data_files.h"
#include "core/loaders.h"
#include "core/text_number.h"

#include <QList>
#include <QUrl>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// "d,d,d,d,d" with `count` single digits.
bool digitList(QByteArrayView v, int count) {
    // Example for count 5: "1,2,3,4,5" has 5*2-1 = 9 characters. Even positions must be digits and
    // odd positions commas.
    if (v.size() != count * 2 - 1) return false;
    for (int i = 0; i < v.size(); ++i) {
        const bool digit = v[i] >= '0' && v[i] <= '9';
        if ((i % 2 == 0) != digit || (i % 2 == 1 && v[i] != ',')) return false;
    }
    return true;
}

// Drops every comma and passes other characters through, so "1,2,3" becomes "123".
QByteArray joinedDigits(QByteArrayView list) {
    QByteArray out;
    for (char c : list)
        if (c != ',') out += c;
    return out;
}

// Bar-list records, in body order (newest first); the text after the last "|" is dropped.
std::vector<QByteArrayView> barRecords(QByteArrayView body) {
    std::vector<QByteArrayView> records;
    qsizetype start = 0;
    for (;;) {
        // Example: "a|b|c" yields "a" and "b". "c" has no closing bar and is dropped, while an
        // empty piece between two bars is kept as an empty record.
        const qsizetype bar = body.indexOf('|', start);
        if (bar < 0) break;
        records.push_back(body.sliced(start, bar - start));
        start = bar + 1;
    }
    return records;
}

struct XmlRecord {
    QByteArrayView expect, opencode;
};

// The value of width `n` after the opening quote that follows `key`.
QByteArrayView attribute(QByteArrayView element, QByteArrayView key, qsizetype n) {
    // The first occurrence of key anywhere in the element is used. A missing key, a character
    // other than a quote right after it, or fewer than n characters left all give an empty view,
    // which the readers reject by its size.
    const qsizetype at = element.indexOf(key);
    if (at < 0) return {};
    const qsizetype quote = at + key.size();
    if (quote >= element.size() || element[quote] != '"') return {};
    if (quote + 1 + n > element.size()) return {};
    return element.sliced(quote + 1, n);
}

std::vector<XmlRecord> xmlRecords(QByteArrayView body, qsizetype issueWidth, qsizetype codeWidth) {
    std::vector<XmlRecord> records;
    qsizetype start = 0;
    for (;;) {
        // Each element runs from the previous "/>" (or the start of the body) to the next one, so
        // any text before the first element is searched as part of it.
        const qsizetype end = body.indexOf("/>", start);
        if (end < 0) break;
        const QByteArrayView e = body.sliced(start, end - start);
        records.push_back(
            {attribute(e, "expect=", issueWidth), attribute(e, "opencode=", codeWidth)});
        start = end + 2;
    }
    return records;
}

QString dateText(const QDate& d) {
    return d.toString(u"yyyyMMdd"_s);
}

} // namespace

QString newestStoredIssue(const QString& dataFile) {
    const TextLines lines = TextLines::read(dataFile);
    const QByteArrayView last = lines.lastNonEmptyLine();
    const auto fields = splitFields(last);
    return fields.empty() ? QString() : QString::fromLatin1(fields[0]);
}

int storedDigitCount(LotteryKind kind, const QString& dataFile) {
    // Only lotteries with at least two digit-count forms get a count. The count is the number of
    // fields after the issue: an issue and three digits give 4 - 1 = 3.
    if (lotteryInfo(kind).digitCounts.size() < 2) return 0;
    const TextLines lines = TextLines::read(dataFile);
    const QByteArrayView last = lines.lastNonEmptyLine();
    if (!isWholeDrawLine(kind, last)) return 0;
    return int(splitFields(last).size()) - 1;
}

QString startingIssue(LotteryKind kind, const QDate& today) {
    switch (lotteryInfo(kind).startingIssue) {
    case StartingIssue::None:
        return {};
    case StartingIssue::DatePlus001:
        return dateText(today) + u"001"_s;
    case StartingIssue::YearPlus001:
        // The year is taken from five days back, so during the first five days of a year the
        // previous year's issue 001 is used.
        return QString::number(today.addDays(-5).year()) + u"001"_s;
    case StartingIssue::FiveDaysAgo01:
        return dateText(today.addDays(-5)) + u"01"_s;
    }
    return {};
}

SourceRequest buildRequest(LotteryKind kind, SourceLine line, const QString& newest,
                           const QString& account, const QString& machine, const QDate& today) {
    const LotteryInfo& info = lotteryInfo(kind);
    const auto enc = [](const QString& v) {
        return QString::fromLatin1(QUrl::toPercentEncoding(v));
    };
    SourceRequest r;
    // startingIssue is filled only when nothing is stored, and it is then the issue sent.
    if (newest.isEmpty()) r.startingIssue = startingIssue(kind, today);
    const QString from = newest.isEmpty() ? r.startingIssue : newest;
    // The SSL and CQSSC line-two requests fetch fixed files and send no issue. Only the last
    // branch carries last_num, the account name and the machine id.
    if (kind == LotteryKind::SSL) {
        r.path = u"/static/public/ssl/xml/historyopen.xml"_s;
        r.outsideHost = true;
    } else if (kind == LotteryKind::CQSSC && line == SourceLine::Two) {
        r.path = u"/ssc/ht/lottery/history_cqssc2012.xml"_s;
    } else {
        // CQSSC line one sends the last nine characters: the source's own issue form.
        const QString value = kind == LotteryKind::CQSSC ? from.right(9) : from;
        r.path = u"/ssc/ht/readdata/"_s + info.historyScript + u"?last_num="_s + enc(value) +
                 u"&UserName="_s + enc(account) + u"&Mac="_s + enc(machine);
    }
    return r;
}

QString latestIssuePath(LotteryKind kind) {
    return lotteryInfo(kind).latestIssuePath;
}

namespace {

// One pass of a parser over a body: the newest stored issue, the lines taken so far, and the
// append rule (a record is taken when it is newer than the stored issue and than the record
// taken just before it). Each source has its reader below; all visit the records from the
// last in the body (the oldest) to the first.
class HistoryPass {
public:
    // newest11_ views into newest_, so it is valid for this object's lifetime. It holds at most
    // the first 11 characters for the text rule, and newestNumber_ holds the numeric form for the
    // number rule.
    HistoryPass(const QString& newestIssue) : newest_(newestIssue.toLatin1()) {
        newest11_ = QByteArrayView(newest_).first(std::min<qsizetype>(11, newest_.size()));
        newestNumber_ = leadingNumber(QByteArrayView(newest_));
    }

    // CQSSC line one and JXSSC: "nnnnnnnnn d,d,d,d,d" records, at most `cap` of them (the
    // oldest), written "20" + issue + digits.
    void nineDigitBars(QByteArrayView body, qsizetype cap) {
        const auto records = barRecords(body);
        const qsizetype n = qsizetype(records.size());
        // Walks back from the last record and takes at most cap records. With 1200 records and cap
        // 1000, indexes run from 1199 down to 200.
        for (qsizetype i = n - 1; i >= n - std::min(n, cap); --i) {
            const auto fields = splitFields(records[std::size_t(i)].trimmed());
            if (fields.size() < 2 || fields[0].size() != 9 || !allDigits(fields[0]) ||
                !digitList(fields[1], 5))
                continue;
            // Prefixing "20" gives an 11-character issue that compares as text with stored issues.
            // The digits are written without commas.
            const QByteArray line = "20" + fields[0].toByteArray() + ' ' + joinedDigits(fields[1]);
            if (newerText(QByteArrayView(line).first(11))) append(line);
        }
    }

    // CQSSC line two: XML elements of a nine-digit issue and five digits.
    void cqsscXml(QByteArrayView body, const QDate& today) {
        const auto records = xmlRecords(body, 9, 9);
        // The first two digits of today's year form the prefix here, rather than the fixed "20" of
        // the bar form.
        const QByteArray century = today.toString(u"yyyy"_s).left(2).toLatin1();
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            if (it->expect.size() != 9 || !allDigits(it->expect) || !digitList(it->opencode, 5))
                continue;
            const QByteArray line =
                century + it->expect.toByteArray() + ' ' + joinedDigits(it->opencode);
            if (newerText(QByteArrayView(line).first(11))) append(line);
        }
    }

    // XJSSC: the record written as received behind "20": digits at the odd positions of the
    // field, one visible separator between them.
    void xjssc(QByteArrayView body) {
        const auto records = barRecords(body);
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            const QByteArrayView rec = it->trimmed();
            const auto fields = splitFields(rec);
            if (fields.size() != 2 || fields[0].size() != 9 || !allDigits(fields[0])) continue;
            const QByteArrayView d = fields[1];
            // The field must have nine characters: digits at positions 0, 2, 4, 6 and 8, and
            // between them a printable non-digit other than "|". "1-2-3-4-5" passes, but "1 2 3 4
            // 5" fails because a space is not above ' '.
            bool ok = d.size() == 9;
            for (int p = 0; ok && p < 9; ++p) {
                const char c = d[p];
                const bool digit = c >= '0' && c <= '9';
                ok = p % 2 == 0 ? digit : (!digit && c > ' ' && c < 0x7F && c != '|');
            }
            if (!ok) continue;
            const QByteArray line = "20" + rec.toByteArray();
            const QByteArrayView issue = QByteArrayView(line).first(11);
            // Both rules apply here: the issue must be numerically above the stored newest and
            // textually above the last one taken, so lastText_ is set by hand.
            if (leadingNumber(issue) <= newestNumber_ || (any_ && issue.compare(lastText_) <= 0))
                continue;
            lastText_ = issue.toByteArray();
            append(line);
        }
    }

    // 3D (with its five extra fields) and P3: untrimmed records; 3D stops at its first bad one.
    void fieldsBars(QByteArrayView body, bool d3) {
        const auto records = barRecords(body);
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            const auto fields = splitFields(*it);
            // A 3D record has four fields: issue, three digits, a two-digit field and a list of
            // three numbers. A P3 record has two fields. Both need a seven-digit issue.
            bool ok = fields.size() == (d3 ? 4u : 2u) && fields[0].size() == 7 &&
                      allDigits(fields[0]) && digitList(fields[1], d3 ? 3 : 5);
            QList<QByteArray> extra;
            if (ok && d3) {
                extra = fields[3].toByteArray().split(',');
                ok = fields[2].size() == 2 && allDigits(fields[2]) && extra.size() == 3 &&
                     std::all_of(extra.begin(), extra.end(),
                                 [](const QByteArray& v) { return allDigits(v); });
            }
            // A bad 3D record ends the walk, so records after it in time, which come earlier in
            // the body, are never read. P3 only skips the bad record.
            if (!ok) {
                if (d3) break;
                continue;
            }
            if (!newerNumber(leadingNumber(fields[0]))) continue;
            QByteArray line = fields[0].toByteArray();
            // Digits are written space-separated, so "1,2,3" becomes " 1 2 3" after the issue. 3D
            // then adds the two-digit field as two separate digits, followed by the three extra
            // values.
            for (char c : joinedDigits(fields[1]))
                line += QByteArray(" ") + c;
            if (d3) {
                line += QByteArray(" ") + fields[2][0] + ' ' + fields[2][1];
                for (const QByteArray& v : extra)
                    line += ' ' + v;
            }
            append(line);
        }
    }

    // SSL: XML elements of an issue yyyymmdd-nn and three digits.
    void ssl(QByteArrayView body) {
        const auto records = xmlRecords(body, 11, 3);
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            const QByteArrayView e = it->expect;
            if (e.size() != 11 || e[8] != '-' || !allDigits(e.first(8)) ||
                !allDigits(e.sliced(9)) || it->opencode.size() != 3 || !allDigits(it->opencode))
                continue;
            // Dropping the dash turns yyyymmdd-nn into a ten-digit issue, which is compared as a
            // number.
            const QByteArray issue = e.first(8).toByteArray() + e.sliced(9).toByteArray();
            if (!newerNumber(leadingNumber(QByteArrayView(issue)))) continue;
            append(issue + ' ' + it->opencode.toByteArray());
        }
    }

    bool any() const { return any_; }
    const QByteArray& lines() const { return out_; }

private:
    // Text rule: the issue must sort above the first 11 characters of the stored issue and, once a
    // line has been taken, above the last issue taken. Passing records the issue as the last
    // taken.
    bool newerText(QByteArrayView line11) {
        if (line11.compare(newest11_) <= 0) return false;
        if (any_ && line11.compare(lastText_) <= 0) return false;
        lastText_ = line11.toByteArray();
        return true;
    }
    // Number rule, the same as the text rule but with numbers. lastNumber_ starts at -1 and is
    // consulted only after a line has been taken.
    bool newerNumber(double issue) {
        if (issue <= newestNumber_ || (any_ && issue <= lastNumber_)) return false;
        lastNumber_ = issue;
        return true;
    }
    // Each line ends in CR LF. any_ marks that a line was taken, which turns on the last-taken
    // comparisons.
    void append(const QByteArray& line) {
        out_ += line;
        out_ += "\r\n";
        any_ = true;
    }

    QByteArray newest_;
    QByteArrayView newest11_;
    double newestNumber_ = 0;
    QByteArray out_;         // the lines to append, oldest first
    QByteArray lastText_;    // issue text of the line taken last (text rules)
    double lastNumber_ = -1; // issue number of the line taken last (number rules)
    bool any_ = false;
};

} // namespace

ParsedHistory parseHistoryLines(LotteryKind kind, SourceLine sourceLine, QByteArrayView body,
                                const QString& newestIssue, const QDate& today) {
    ParsedHistory result;
    // A trimmed body of exactly "1|" makes the kinds that test it skip parsing, which leaves
    // updateAppended false.
    const bool noNews = body.trimmed() == "1|"; // "no new draws" (not for CQSSC, JXSSC)
    HistoryPass pass(newestIssue);
    switch (kind) {
    case LotteryKind::CQSSC:
        if (sourceLine == SourceLine::One)
            pass.nineDigitBars(body, CqsscLineOneMaxRecords);
        else
            pass.cqsscXml(body, today);
        // For CQSSC, updateAppended says whether any line was taken. The other kinds that read the
        // body set it true even when no record passes.
        result.updateAppended = pass.any();
        break;
    case LotteryKind::JXSSC:
        result.updateAppended = true;
        pass.nineDigitBars(body, JxsscMaxRecords);
        break;
    case LotteryKind::XJSSC:
        if (noNews) break;
        result.updateAppended = true;
        pass.xjssc(body);
        break;
    case LotteryKind::D3:
    case LotteryKind::P3:
        if (noNews) break;
        result.updateAppended = true;
        pass.fieldsBars(body, kind == LotteryKind::D3);
        break;
    case LotteryKind::SSL:
        if (noNews) break;
        result.updateAppended = true;
        pass.ssl(body);
        break;
    }
    result.lines = pass.lines();
    // Every appended line ends in one LF, so counting LFs gives the line count.
    result.lineCount = int(result.lines.count('\n'));
    return result;
}

ParseResult appendParsed(LotteryKind kind, const ParsedHistory& parsed, const QString& dataFile) {
    ParseResult result;
    result.updateAppended = parsed.updateAppended;
    // With nothing to write, the parser's flag is kept and no error is returned.
    if (parsed.lines.isEmpty()) return result;
    QString why;
    if (appendLines(dataFile, parsed.lines, &why)) {
        result.linesWritten = parsed.lineCount;
    } else {
        result.error = writeFailureText(dataFile, why);
        if (kind == LotteryKind::CQSSC) result.updateAppended = false; // nothing reached the file
    }
    return result;
}

ParseResult parseHistory(LotteryKind kind, SourceLine line, QByteArrayView body,
                         const QString& dataFile, const QString& newestIssue, const QDate& today) {
    return appendParsed(kind, parseHistoryLines(kind, line, body, newestIssue, today), dataFile);
}

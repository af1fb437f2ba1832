#include "update/history_sources.h"

#include "core/data_files.h"
#include "core/loaders.h"
#include "core/text_number.h"

#include <QList>
#include <QUrl>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

bool allDigits(QByteArrayView v) {
    if (v.isEmpty()) return false;
    for (char c : v)
        if (c < '0' || c > '9') return false;
    return true;
}

// "d,d,d,d,d" with `count` single digits.
bool digitList(QByteArrayView v, int count) {
    if (v.size() != count * 2 - 1) return false;
    for (int i = 0; i < v.size(); ++i) {
        const bool digit = v[i] >= '0' && v[i] <= '9';
        if ((i % 2 == 0) != digit || (i % 2 == 1 && v[i] != ',')) return false;
    }
    return true;
}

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

QString startingIssue(LotteryKind kind, const QDate& today) {
    switch (lotteryInfo(kind).startingIssue) {
    case StartingIssue::None:
        return {};
    case StartingIssue::DatePlus001:
        return dateText(today) + u"001"_s;
    case StartingIssue::YearPlus001:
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
    if (newest.isEmpty()) r.startingIssue = startingIssue(kind, today);
    const QString from = newest.isEmpty() ? r.startingIssue : newest;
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

ParsedHistory parseHistoryLines(LotteryKind kind, SourceLine sourceLine, QByteArrayView rawBody,
                                const QString& newestIssue, const QDate& today) {
    ParsedHistory result;
    const QByteArrayView body = rawBody;
    const bool noNews = body.trimmed() == "1|";
    const QByteArray newest = newestIssue.toLatin1();
    const QByteArrayView newest11 =
        QByteArrayView(newest).first(std::min<qsizetype>(11, newest.size()));
    const double newestNumber = leadingNumber(QByteArrayView(newest));

    QByteArray out;         // the lines to append, oldest first
    QByteArray lastText;    // issue text of the line appended last (text rules)
    double lastNumber = -1; // issue number of the line appended last (number rules)
    bool any = false;
    const auto newerText = [&](QByteArrayView line11) {
        if (line11.compare(newest11) <= 0) return false;
        if (any && line11.compare(lastText) <= 0) return false;
        lastText = line11.toByteArray();
        return true;
    };
    const auto newerNumber = [&](double issue) {
        if (issue <= newestNumber || (any && issue <= lastNumber)) return false;
        lastNumber = issue;
        return true;
    };
    const auto append = [&](const QByteArray& line) {
        out += line;
        out += "\r\n";
        any = true;
    };

    switch (kind) {
    case LotteryKind::CQSSC:
        if (sourceLine == SourceLine::One) {
            const auto records = barRecords(body);
            const qsizetype taken =
                std::min<qsizetype>(qsizetype(records.size()), CqsscLineOneMaxRecords);
            for (qsizetype i = qsizetype(records.size()) - 1;
                 i >= qsizetype(records.size()) - taken; --i) {
                const auto fields = splitFields(records[std::size_t(i)].trimmed());
                if (fields.size() < 2 || fields[0].size() != 9 || !allDigits(fields[0]) ||
                    !digitList(fields[1], 5))
                    continue;
                const QByteArray line =
                    "20" + fields[0].toByteArray() + ' ' + joinedDigits(fields[1]);
                if (newerText(QByteArrayView(line).first(11))) append(line);
            }
        } else {
            const auto records = xmlRecords(body, 9, 9);
            const QByteArray century = today.toString(u"yyyy"_s).left(2).toLatin1();
            for (auto it = records.rbegin(); it != records.rend(); ++it) {
                if (it->expect.size() != 9 || !allDigits(it->expect) || !digitList(it->opencode, 5))
                    continue;
                const QByteArray line =
                    century + it->expect.toByteArray() + ' ' + joinedDigits(it->opencode);
                if (newerText(QByteArrayView(line).first(11))) append(line);
            }
        }
        result.updateAppended = any;
        break;

    case LotteryKind::XJSSC: {
        if (noNews) break;
        result.updateAppended = true;
        const auto records = barRecords(body);
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            const QByteArrayView rec = it->trimmed();
            const auto fields = splitFields(rec);
            if (fields.size() != 2 || fields[0].size() != 9 || !allDigits(fields[0])) continue;
            const QByteArrayView d = fields[1];
            // Digits at the odd positions, one visible separator character between them.
            bool ok = d.size() == 9;
            for (int p = 0; ok && p < 9; ++p) {
                const char c = d[p];
                const bool digit = c >= '0' && c <= '9';
                ok = p % 2 == 0 ? digit : (!digit && c > ' ' && c < 0x7F && c != '|');
            }
            if (!ok) continue;
            const QByteArray line = "20" + rec.toByteArray();
            const QByteArrayView issue = QByteArrayView(line).first(11);
            if (leadingNumber(issue) <= newestNumber || (any && issue.compare(lastText) <= 0))
                continue;
            lastText = issue.toByteArray();
            append(line);
        }
        break;
    }

    case LotteryKind::D3:
    case LotteryKind::P3: {
        if (noNews) break;
        result.updateAppended = true;
        const auto records = barRecords(body);
        const bool d3 = kind == LotteryKind::D3;
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            const auto fields = splitFields(*it); // these records are not trimmed
            bool ok = fields.size() == (d3 ? 4u : 2u) && fields[0].size() == 7 &&
                      allDigits(fields[0]) && digitList(fields[1], d3 ? 3 : 5);
            QList<QByteArray> extra;
            if (ok && d3) {
                extra = fields[3].toByteArray().split(',');
                ok = fields[2].size() == 2 && allDigits(fields[2]) && extra.size() == 3 &&
                     std::all_of(extra.begin(), extra.end(),
                                 [](const QByteArray& v) { return allDigits(v); });
            }
            if (!ok) {
                if (d3) break; // the 3D parser stops at its first bad record
                continue;
            }
            if (!newerNumber(leadingNumber(fields[0]))) continue;
            QByteArray line = fields[0].toByteArray();
            for (char c : joinedDigits(fields[1]))
                line += QByteArray(" ") + c;
            if (d3) {
                line += QByteArray(" ") + fields[2][0] + ' ' + fields[2][1];
                for (const QByteArray& v : extra)
                    line += ' ' + v;
            }
            append(line);
        }
        break;
    }

    case LotteryKind::SSL: {
        if (noNews) break;
        result.updateAppended = true;
        const auto records = xmlRecords(body, 11, 3);
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            const QByteArrayView e = it->expect;
            if (e.size() != 11 || e[8] != '-' || !allDigits(e.first(8)) ||
                !allDigits(e.sliced(9)) || it->opencode.size() != 3 || !allDigits(it->opencode))
                continue;
            const QByteArray issue = e.first(8).toByteArray() + e.sliced(9).toByteArray();
            if (!newerNumber(leadingNumber(QByteArrayView(issue)))) continue;
            append(issue + ' ' + it->opencode.toByteArray());
        }
        break;
    }

    case LotteryKind::JXSSC: {
        result.updateAppended = true;
        const auto records = barRecords(body);
        const qsizetype taken = std::min<qsizetype>(qsizetype(records.size()), JxsscMaxRecords);
        for (qsizetype i = qsizetype(records.size()) - 1; i >= qsizetype(records.size()) - taken;
             --i) {
            const auto fields = splitFields(records[std::size_t(i)].trimmed());
            // A nine-digit issue: "20" and its last 11 characters (all nine) make the
            // stored yyyymmddnnn.
            if (fields.size() < 2 || fields[0].size() != 9 || !allDigits(fields[0]) ||
                !digitList(fields[1], 5))
                continue;
            const QByteArray line = "20" + fields[0].toByteArray() + ' ' + joinedDigits(fields[1]);
            if (newerText(QByteArrayView(line).first(11))) append(line);
        }
        break;
    }
    }

    result.lines = out;
    result.lineCount = int(out.count('\n'));
    return result;
}

ParseResult appendParsed(LotteryKind kind, const ParsedHistory& parsed, const QString& dataFile) {
    ParseResult result;
    result.updateAppended = parsed.updateAppended;
    if (parsed.lines.isEmpty()) return result;
    if (appendLines(dataFile, parsed.lines)) {
        result.linesWritten = parsed.lineCount;
    } else if (kind == LotteryKind::CQSSC) {
        result.updateAppended = false; // nothing reached the file
    }
    return result;
}

ParseResult parseHistory(LotteryKind kind, SourceLine line, QByteArrayView body,
                         const QString& dataFile, const QString& newestIssue, const QDate& today) {
    return appendParsed(kind, parseHistoryLines(kind, line, body, newestIssue, today), dataFile);
}

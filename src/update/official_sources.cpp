#include "update/official_sources.h"

#include "core/text_number.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrl>

#include <initializer_list>

using namespace Qt::StringLiterals;

QString officialPageUrl(const OfficialSource& source, int page) {
    const int size = std::clamp(source.pageSize, 1, OfficialMaxPageSize);
    QString u = source.url;
    u.replace(u"{page}"_s, QString::number(page));
    u.replace(u"{size}"_s, QString::number(size));
    return u;
}

namespace {

// A stored issue: seven digits, a year of this century, a draw number from 001.
bool issueForm(QByteArrayView issue) {
    return issue.size() == 7 && allDigits(issue) && issue.first(2) == "20" &&
           issue.sliced(4) != "000";
}

// "d,d,d" or "d d d d d": single digits between separators; empty when the form is off.
QByteArray digitsBetween(const QString& text, QChar sep) {
    QByteArray out;
    const QStringList parts = text.split(sep, Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        const QString t = p.trimmed();
        if (t.size() != 1 || !t[0].isDigit() || t[0].unicode() > '9') return {};
        out += char(t[0].unicode());
    }
    return out;
}

QString refused(const QString& detail) {
    return detail.isEmpty() ? u"数据源拒绝了请求，未写入"_s
                            : u"数据源拒绝了请求（"_s + detail.left(80) + u"），未写入"_s;
}

// A JSON string or number as text ("" for anything else).
QString scalarText(const QJsonValue& v) {
    if (v.isString()) return v.toString();
    if (v.isDouble()) return QString::number(v.toDouble(), 'f', 0);
    return {};
}

// A JSON value as the user is shown it in a message.
QString shown(const QJsonValue& v) {
    if (v.isUndefined()) return u"缺少"_s;
    if (v.isString()) return u"“"_s + v.toString().left(40) + u"”"_s;
    if (v.isDouble()) return QString::number(v.toDouble());
    if (v.isNull()) return u"null"_s;
    return u"对象或数组"_s;
}

// A count given as a JSON number or a numeric text; 0 when absent, not a count or absurd.
int countField(const QJsonValue& v) {
    bool ok = false;
    const qlonglong n = scalarText(v).toLongLong(&ok);
    return ok && n > 0 && n < 1'000'000 ? int(n) : 0;
}

// The page count of an answer: the first of the fields given, else the total over the page
// size asked; 0 when the answer gives neither.
int pageCountOf(const QJsonObject& o, std::initializer_list<QStringView> countNames, int asked) {
    for (QStringView name : countNames)
        if (const int n = countField(o.value(name))) return n;
    if (const int total = countField(o.value(u"total"))) return (total + asked - 1) / asked;
    return 0;
}

// "2026-06-13(六)", "2026-06-20", "2026-06-20 21:15:00": the day; invalid when absent.
QDate dateOf(const QJsonValue& v) {
    const QString t = v.toString();
    return t.size() >= 10 ? QDate::fromString(t.left(10), u"yyyy-MM-dd") : QDate();
}

OfficialPage readWelfare(const QJsonObject& o, int asked) {
    OfficialPage page;
    page.asked = asked;
    const QJsonValue state = o.value(u"state"_s);
    if (!state.isUndefined() && !(state.isDouble() && state.toDouble() == 0)) {
        page.error =
            refused(u"state="_s + scalarText(state) + u" "_s + o.value(u"message"_s).toString());
        return page;
    }
    const QJsonValue result = o.value(u"result"_s);
    if (!result.isArray()) {
        page.error = official_text::NoDraws; // e.g. an answer given without the site's cookies
        return page;
    }
    for (const QJsonValue& v : result.toArray()) {
        const QJsonObject d = v.toObject();
        const QByteArray issue = d.value(u"code"_s).toString().toLatin1();
        const QByteArray digits = digitsBetween(d.value(u"red"_s).toString(), u',');
        if (!issueForm(issue) || digits.size() != 3) {
            page.error = official_text::Foreign;
            page.draws.clear();
            return page;
        }
        page.draws.push_back({issue, digits, dateOf(d.value(u"date"_s))});
    }
    page.pageCount = pageCountOf(o, {u"pageCount", u"pageNum"}, asked);
    return page;
}

OfficialPage readSports(const QJsonObject& o, LotteryKind kind, int asked) {
    OfficialPage page;
    page.asked = asked;
    const QJsonValue success = o.value(u"success"_s);
    if (!success.isBool()) {
        // Not a refusal: an answer of another shape, whatever its message says.
        page.error = official_text::successNotBoolean(shown(success));
        return page;
    }
    if (!success.toBool()) {
        page.error = refused(o.value(u"errorMessage"_s).toString());
        return page;
    }
    const QJsonObject value = o.value(u"value"_s).toObject();
    const QJsonValue list = value.value(u"list"_s);
    if (!list.isArray()) {
        page.error = official_text::NoDraws;
        return page;
    }
    const QList<int> counts = lotteryInfo(kind).digitCounts;
    for (const QJsonValue& v : list.toArray()) {
        const QJsonObject d = v.toObject();
        QByteArray issue = scalarText(d.value(u"lotteryDrawNum"_s)).toLatin1();
        if (issue.size() == 5) issue.prepend("20"); // year's last two digits, draw number
        const QByteArray digits = digitsBetween(d.value(u"lotteryDrawResult"_s).toString(), u' ');
        if (!issueForm(issue) || !counts.contains(int(digits.size()))) {
            page.error = official_text::Foreign;
            page.draws.clear();
            return page;
        }
        page.draws.push_back({issue, digits, dateOf(d.value(u"lotteryDrawTime"_s))});
    }
    page.pageCount = pageCountOf(value, {u"pages"}, asked);
    return page;
}

} // namespace

QString official_text::digitCountsMixed(int a, int b) {
    return u"数据源返回的号码位数不一（%1 位和 %2 位），未写入"_s.arg(a).arg(b);
}

QString official_text::digitCountDiffers(int given, int stored) {
    return u"数据源返回 %1 位号码，而已存数据是 %2 位号码，未写入"_s.arg(given).arg(stored);
}

QString official_text::successNotBoolean(const QString& given) {
    return u"数据源的回应格式不符（success 应为 true 或 false，实为%1），未写入"_s.arg(given);
}

OfficialPage readOfficialPage(OfficialFormat format, LotteryKind kind, QByteArrayView body,
                              int asked) {
    asked = std::clamp(asked, 1, OfficialMaxPageSize);
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(body.toByteArray(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        OfficialPage page;
        page.asked = asked;
        page.error = official_text::NotDraws; // an HTML page, a cut or garbled body
        return page;
    }
    return format == OfficialFormat::Welfare ? readWelfare(doc.object(), asked)
                                             : readSports(doc.object(), kind, asked);
}

bool followsIssue(QByteArrayView prev, QByteArrayView next) {
    if (!issueForm(prev) || !issueForm(next)) return false;
    const int py = prev.first(4).toInt(), pn = prev.sliced(4).toInt();
    const int ny = next.first(4).toInt(), nn = next.sliced(4).toInt();
    if (ny == py) return nn == pn + 1;
    return ny == py + 1 && nn == 1; // a year's last number varies
}

OfficialJoin::OfficialJoin(QByteArray newestStored, QByteArray floorIssue, int storedDigits)
    : stored_(std::move(newestStored)), floor_(std::move(floorIssue)), storedDigits_(storedDigits) {
}

OfficialJoin::Next OfficialJoin::fail(const QString& why) {
    error_ = why;
    taken_.clear();
    return Next::Failed;
}

OfficialJoin::Next OfficialJoin::add(const OfficialPage& page, int pageNo) {
    if (!error_.isEmpty()) return Next::Failed;
    if (!page.ok()) return fail(page.error);
    bool reached = false;
    for (const OfficialDraw& d : page.draws) {
        // Newest first, each issue once: anything else is a repeat or a scrambled list.
        if (!lastSeen_.isEmpty() && d.issue >= lastSeen_) return fail(official_text::Twice);
        lastSeen_ = d.issue;
        if (d.issue == stored_) storedDate_ = d.date;
        // The list is newest first, so once a draw is stored (or before the floor) every
        // later one is too.
        if (stored_.isEmpty() ? d.issue < floor_ : d.issue <= stored_) {
            reached = true;
            continue;
        }
        // One form a file: every new draw has the stored draws' digit count, or the first
        // new one's in an empty file.
        const int n = int(d.digits.size());
        const int want = storedDigits_ > 0 ? storedDigits_
                         : !taken_.empty() ? int(taken_.front().digits.size())
                                           : n;
        if (n != want)
            return fail(storedDigits_ > 0 ? official_text::digitCountDiffers(n, want)
                                          : official_text::digitCountsMixed(want, n));
        taken_.push_back(d);
    }
    if (reached) return finish();
    if (page.lastOf(pageNo)) {
        if (stored_.isEmpty()) return finish(); // the source's whole list is new
        return fail(taken_.empty() ? official_text::NoDraws : official_text::Gap);
    }
    if (pageNo >= OfficialMaxPages) return fail(official_text::TooFar);
    return Next::MorePages;
}

OfficialJoin::Next OfficialJoin::finish() {
    // Oldest first, each following the one before it, the first following the stored one.
    // A year's last number varies, so a change of year is taken on the issues only when the
    // answer does not date the old year's last draw; when it does, that draw must be one of
    // the year's last week, or the source skipped the end of the year.
    QByteArray prev = stored_;
    QDate prevDate = storedDate_;
    for (auto it = taken_.rbegin(); it != taken_.rend(); ++it) {
        if (!prev.isEmpty() && !followsIssue(prev, it->issue)) return fail(official_text::Gap);
        const bool newYear = !prev.isEmpty() && prev.first(4) != it->issue.first(4);
        if (newYear && prevDate.isValid() && (prevDate.month() != 12 || prevDate.day() < 25))
            return fail(official_text::Gap);
        prev = it->issue;
        prevDate = it->date;
    }
    done_ = true;
    return Next::Done;
}

QByteArray OfficialJoin::lines() const {
    QByteArray out;
    if (!done_) return out; // a join still reading pages has nothing whole to give
    for (auto it = taken_.rbegin(); it != taken_.rend(); ++it) {
        out += it->issue;
        for (char c : it->digits) {
            out += ' ';
            out += c;
        }
        out += "\r\n";
    }
    return out;
}

std::optional<QByteArray> OfficialJoin::linesAfter(const QByteArray& newest) const {
    if (!done_) return std::nullopt;
    if (newest == stored_) return lines();
    QByteArray out;
    bool found = false;
    for (auto it = taken_.rbegin(); it != taken_.rend(); ++it) {
        if (found) {
            out += it->issue;
            for (char c : it->digits) {
                out += ' ';
                out += c;
            }
            out += "\r\n";
        }
        found = found || it->issue == newest;
    }
    if (!found) return std::nullopt;
    return out;
}

QByteArray OfficialJoin::newestIssue() const {
    return !done_ || taken_.empty() ? stored_ : taken_.front().issue;
}

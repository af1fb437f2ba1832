#include "update/official_sources.h"

#include "core/text_number.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrl>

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

OfficialPage readWelfare(const QJsonObject& o) {
    OfficialPage page;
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
        page.draws.push_back({issue, digits});
    }
    page.pageCount = o.value(u"pageCount"_s).toInt();
    return page;
}

OfficialPage readSports(const QJsonObject& o, LotteryKind kind) {
    OfficialPage page;
    if (o.value(u"success"_s) != QJsonValue(true)) {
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
        page.draws.push_back({issue, digits});
    }
    page.pageCount = value.value(u"pages"_s).toInt();
    return page;
}

} // namespace

OfficialPage readOfficialPage(OfficialFormat format, LotteryKind kind, QByteArrayView body) {
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(body.toByteArray(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        OfficialPage page;
        page.error = official_text::NotDraws; // an HTML page, a cut or garbled body
        return page;
    }
    return format == OfficialFormat::Welfare ? readWelfare(doc.object())
                                             : readSports(doc.object(), kind);
}

bool followsIssue(QByteArrayView prev, QByteArrayView next) {
    if (!issueForm(prev) || !issueForm(next)) return false;
    const int py = prev.first(4).toInt(), pn = prev.sliced(4).toInt();
    const int ny = next.first(4).toInt(), nn = next.sliced(4).toInt();
    if (ny == py) return nn == pn + 1;
    return ny == py + 1 && nn == 1; // a year's last number varies
}

OfficialJoin::OfficialJoin(QByteArray newestStored, QByteArray floorIssue)
    : stored_(std::move(newestStored)), floor_(std::move(floorIssue)) {}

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
        // The list is newest first, so once a draw is stored (or before the floor) every
        // later one is too.
        if (stored_.isEmpty() ? d.issue < floor_ : d.issue <= stored_)
            reached = true;
        else
            taken_.push_back(d);
    }
    if (reached) return finish();
    const bool lastPage = page.draws.empty() || pageNo >= page.pageCount;
    if (lastPage) {
        if (stored_.isEmpty()) return finish(); // the source's whole list is new
        return fail(taken_.empty() ? official_text::NoDraws : official_text::Gap);
    }
    if (pageNo >= OfficialMaxPages) return fail(official_text::TooFar);
    return Next::MorePages;
}

OfficialJoin::Next OfficialJoin::finish() {
    // Oldest first, each following the one before it, the first following the stored one.
    QByteArray prev = stored_;
    for (auto it = taken_.rbegin(); it != taken_.rend(); ++it) {
        if (!prev.isEmpty() && !followsIssue(prev, it->issue)) return fail(official_text::Gap);
        prev = it->issue;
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

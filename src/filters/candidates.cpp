#include "filters/candidates.h"

#include "core/data_files.h"
#include "core/text_number.h"

#include <QDir>
#include <array>

using namespace Qt::StringLiterals;

namespace {
QString countCaption(const QString& head, int n) {
    return head + QString::number(n) + u"注"_s;
}
} // namespace

QString numberListText(const CandidateList& list) {
    QString t;
    t.reserve(list.count() * 4);
    for (const DigitTriple& x : list.entries) {
        t += x.text();
        t += u' ';
    }
    return t;
}

QStringList boxElements(const QString& box) {
    const QString trimmed = box.trimmed();
    if (trimmed.isEmpty()) return {};
    return trimmed.split(u' ');
}

CandidateList reloadFromBox(const QString& box) {
    CandidateList list;
    const QString trimmed = box.trimmed();
    if (trimmed.isEmpty()) return list;
    const QStringView view(trimmed);
    list.entries.reserve(std::size_t(view.size() / 4 + 1));
    qsizetype start = 0;
    for (;;) {
        const qsizetype sp = view.indexOf(u' ', start);
        const QStringView e = view.mid(start, sp < 0 ? -1 : sp - start);
        const auto at = [&](qsizetype i) {
            const int d = i < e.size() ? digitOf(e[i]) : -1;
            return d < 0 ? 0 : d;
        };
        list.entries.push_back({at(0), at(1), at(2)});
        if (sp < 0) break;
        start = sp + 1;
    }
    return list;
}

PanelView CandidatePanel::show(const QString& caption) const {
    return {numberListText(s_.Candidates), caption};
}

QString CandidatePanel::issuePrefix() const {
    return u"第"_s + wholeText(s_.nextIssue()) + u"期 "_s;
}

PanelView CandidatePanel::generateAll() {
    s_.Candidates.entries.clear();
    s_.Candidates.entries.reserve(1000);
    for (int h = 0; h < 10; ++h)
        for (int t = 0; t < 10; ++t)
            for (int u = 0; u < 10; ++u)
                s_.Candidates.entries.push_back({h, t, u});
    return show(countCaption(u"单选号码, "_s, s_.Candidates.count()));
}

PanelView CandidatePanel::filterPass(const QString& box, bool fromBox, const EntryTest& keep,
                                     PassCaption caption, bool saveUndo) {
    if (fromBox) s_.Candidates = reloadFromBox(box);
    if (saveUndo) s_.PreviousCandidates = s_.Candidates;
    CandidateList kept;
    kept.entries.reserve(s_.Candidates.entries.size());
    for (const DigitTriple& x : s_.Candidates.entries)
        if (keep(x)) kept.entries.push_back(x);
    s_.Candidates = std::move(kept);
    QString head;
    switch (caption) {
    case PassCaption::CommaBlank:
        head = u"单选号码, "_s + u" 共"_s;
        break;
    case PassCaption::Comma:
        head = u"单选号码,"_s + u" 共"_s;
        break;
    case PassCaption::IssueBlank:
        head = wholeText(s_.nextIssue()) + u" "_s + u" 共"_s;
        break;
    case PassCaption::BrokenGroup:
        head = u"第"_s + wholeText(s_.nextIssue()) + u"期,"_s + u"共"_s;
        break;
    }
    return show(countCaption(head, s_.Candidates.count()));
}

PanelView CandidatePanel::undo() {
    s_.Candidates = s_.PreviousCandidates;
    return show(countCaption(u"单选号码, "_s, s_.Candidates.count()));
}

PanelView CandidatePanel::straightToGroup(const QString& box) {
    s_.Candidates = reloadFromBox(box);
    s_.PreviousCandidates = s_.Candidates;
    std::array<bool, 1000> present{};
    for (DigitTriple x : s_.Candidates.entries) {
        if (x.h > x.t) std::swap(x.h, x.t);
        if (x.h > x.u) std::swap(x.h, x.u);
        if (x.t > x.u) std::swap(x.t, x.u);
        present[std::size_t(x.h * 100 + x.t * 10 + x.u)] = true;
    }
    CandidateList result;
    for (int a = 0; a < 10; ++a)
        for (int b = a; b < 10; ++b)
            for (int c = b; c < 10; ++c)
                if (present[std::size_t(a * 100 + b * 10 + c)]) result.entries.push_back({a, b, c});
    s_.Candidates = std::move(result);
    return show(countCaption(u"组选号码, "_s + u" 共"_s, s_.Candidates.count()));
}

PanelView CandidatePanel::keepForm(const QString& box, bool groupSix) {
    s_.PreviousCandidates = s_.Candidates;
    const CandidateList all = reloadFromBox(box);
    CandidateList kept;
    for (const DigitTriple& x : all.entries)
        if (triple::isGroupSix(x) == groupSix) kept.entries.push_back(x);
    s_.Candidates = std::move(kept);
    return show(countCaption(issuePrefix() + u" 共"_s, s_.Candidates.count()));
}

CandidateList takeOverBox(const QString& box) {
    CandidateList list;
    for (int v = 0; v < 1000; ++v) {
        const QString needle = QString::number(v).rightJustified(3, u'0');
        if (box.contains(needle)) list.entries.push_back({v / 100, v / 10 % 10, v % 10});
    }
    if (list.entries.empty()) {
        for (int v = 0; v < 100; ++v) {
            const QString needle = QString::number(v).rightJustified(2, u'0');
            if (box.contains(needle)) list.entries.push_back({0, v / 10, v % 10, true});
        }
    }
    return list;
}

PanelView CandidatePanel::takeOver(const QString& box) {
    s_.PreviousCandidates = s_.Candidates;
    s_.Candidates = takeOverBox(box);
    return show(countCaption(issuePrefix() + s_.LotteryName + u" 共"_s, s_.Candidates.count()));
}

QString saveNumberFile(const DrawState& s, const QString& programFolder, const QString& box,
                       QString* why) {
    WriteLock lock(programFolder);
    if (!lock.held()) {
        if (why) *why = lock.error();
        return {};
    }
    const QString path =
        QDir(programFolder).filePath(wholeText(s.nextIssue()) + u' ' + s.LotteryName);
    QByteArray content;
    for (const QString& e : boxElements(box)) {
        content += e.toLocal8Bit();
        content += "\r\n";
    }
    QString reason;
    if (writeFileAtomically(path, content, &reason)) return path;
    if (why) *why = writeFailureText(path, reason);
    return {};
}

QString candidateSummary(const CandidateList& list) {
    int six = 0, three = 0, triples = 0;
    int sumLow = 27, sumHigh = 0, spanLow = 9, spanHigh = 0;
    for (const DigitTriple& x : list.entries) {
        if (triple::isGroupSix(x))
            ++six;
        else if (x.h == x.t && x.t == x.u)
            ++triples;
        else
            ++three;
        sumLow = std::min(sumLow, triple::sum(x));
        sumHigh = std::max(sumHigh, triple::sum(x));
        spanLow = std::min(spanLow, triple::span(x));
        spanHigh = std::max(spanHigh, triple::span(x));
    }
    QString t = u"共 "_s + QString::number(list.count()) + u" 注\n组六 "_s + QString::number(six) +
                u" 注，组三 "_s + QString::number(three) + u" 注，豹子 "_s +
                QString::number(triples) + u" 注"_s;
    if (list.count() > 0)
        t += u"\n和值 "_s + QString::number(sumLow) + u"–"_s + QString::number(sumHigh) +
             u"，跨度 "_s + QString::number(spanLow) + u"–"_s + QString::number(spanHigh);
    return t;
}

/*
 * Moves candidate lists between memory and the number box's text, and narrows a list with a
 * predicate. It also makes the pass captions, summarizes a list and writes the box to a number
 * file. The box text is the shared format: numberListText writes it, reloadFromBox and boxElements
 * read it back, takeOverBox searches it for numbers, and saveNumberFile writes its elements one
 * per line.
 */
#include "filters/candidates.h"

#include "core/data_files.h"
#include "core/text_number.h"

#include <QDir>
#include <array>

using namespace Qt::StringLiterals;

QString countCaption(const QString& head, int n) {
    return head + QString::number(n) + u"注"_s;
}

QString numberListText(const CandidateList& list) {
    QString t;
    // Four characters per entry: three digits and the blank after them.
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
    // Splits at each single blank, so two blanks in a row give an empty element, which
    // reloadFromBox reads as 000.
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
        // A length of -1 takes the rest of the view, which is how the last element, with no blank
        // after it, is read.
        const QStringView e = view.mid(start, sp < 0 ? -1 : sp - start);
        const auto at = [&](qsizetype i) {
            const int d = i < e.size() ? digitOf(e[i]) : -1;
            // Characters past the element's end, and non-digits, read as 0: "7x" becomes 700, and
            // "1234" keeps only 123.
            return d < 0 ? 0 : d;
        };
        list.entries.push_back({at(0), at(1), at(2)});
        if (sp < 0) break;
        start = sp + 1;
    }
    return list;
}

CandidateList allNumbers() {
    CandidateList all;
    // The hundreds digit is the outer loop, so each entry's position equals its value:
    // entries[345] is 345.
    all.entries.reserve(1000);
    for (int h = 0; h < 10; ++h)
        for (int t = 0; t < 10; ++t)
            for (int u = 0; u < 10; ++u)
                all.entries.push_back({h, t, u});
    return all;
}

CandidateList keptEntries(const CandidateList& list, const EntryTest& keep) {
    CandidateList kept;
    kept.entries.reserve(list.entries.size());
    for (const DigitTriple& x : list.entries)
        if (keep(x)) kept.entries.push_back(x);
    return kept;
}

QString passCaptionHead(PassCaption caption, double nextIssue) {
    switch (caption) {
    case PassCaption::CommaBlank:
        return u"单选号码, "_s + u" 共"_s;
    case PassCaption::Comma:
        return u"单选号码,"_s + u" 共"_s;
    case PassCaption::IssueBlank:
        return wholeText(nextIssue) + u" "_s + u" 共"_s;
    case PassCaption::BrokenGroup:
        return u"第"_s + wholeText(nextIssue) + u"期,"_s + u"共"_s;
    }
    return {};
}

CandidateList takeOverBox(const QString& box) {
    CandidateList list;
    // Each value 000..999 is searched as a zero-padded substring, so the result is ascending and
    // has no repeats. Overlaps count too: "1234" gives both 123 and 234.
    for (int v = 0; v < 1000; ++v) {
        const QString needle = QString::number(v).rightJustified(3, u'0');
        if (box.contains(needle)) list.entries.push_back({v / 100, v / 10 % 10, v % 10});
    }
    // Two-digit search runs only when no three-digit number was found. Its entries are marked
    // two-star with hundreds 0, so "12" alone becomes one entry showing digits 1 and 2.
    if (list.entries.empty()) {
        for (int v = 0; v < 100; ++v) {
            const QString needle = QString::number(v).rightJustified(2, u'0');
            if (box.contains(needle)) list.entries.push_back({0, v / 10, v % 10, true});
        }
    }
    return list;
}

QString saveNumberFile(const DrawState& s, const QString& programFolder, const QString& box,
                       QString* why) {
    // Holding the program folder's write lock is a precondition for writing. When another holder
    // has it, nothing is written and the lock's error is returned through why.
    WriteLock lock(programFolder);
    if (!lock.held()) {
        if (why) *why = lock.error();
        return {};
    }
    const QString path =
        QDir(programFolder).filePath(wholeText(s.nextIssue()) + u' ' + s.LotteryName);
    QByteArray content;
    for (const QString& e : boxElements(box)) {
        // Elements are written in the local 8-bit encoding, each ending in CR LF.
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
    // Starts at the opposite extremes (sum 0..27, span 0..9) so the first entry sets both bounds.
    // An empty list leaves them unchanged, and the range line is then skipped.
    int sumLow = 27, sumHigh = 0, spanLow = 9, spanHigh = 0;
    for (const DigitTriple& x : list.entries) {
        // Group six is tested first, then all three digits equal; every other entry is counted as
        // group three.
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

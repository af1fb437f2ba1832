#include "core/loaders.h"

#include "core/text_number.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>

namespace {

// How long a load waits for another writer's lock before it reads the file as it stands.
constexpr int LoadLockWaitMs = 500;

struct DigitLayout {
    std::array<int, 3> analysed; // character positions (1-based) of the analysed digits in F
    std::array<int, 5> history;  // positions of the digits written to DrawHistory rows 1..5
    int historyCount;
};

DigitLayout layoutFor(LotteryKind kind, bool back) {
    switch (kind) {
    case LotteryKind::XJSSC:
        return {back ? std::array{5, 7, 9} : std::array{1, 3, 5}, {1, 3, 5, 7, 9}, 5};
    case LotteryKind::SSL:
        return {{1, 2, 3}, {1, 2, 3, 0, 0}, 3};
    default: // CQSSC, JXSSC
        return {back ? std::array{3, 4, 5} : std::array{1, 2, 3}, {1, 2, 3, 4, 5}, 5};
    }
}

// The digit at a 1-based character position of a field: missing stays empty (nullopt),
// a character that is not a digit reads as 0.
std::optional<int> charDigit(QByteArrayView field, int pos) {
    if (pos < 1 || pos > field.size()) return std::nullopt;
    const char c = field[pos - 1];
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

double issueKey(QByteArrayView issue, const LotteryInfo& info) {
    if (info.keyFirst == 0) return leadingNumber(issue);
    if (issue.size() < info.keyFirst) return 0;
    const qsizetype len =
        std::min<qsizetype>(info.keyLast - info.keyFirst + 1, issue.size() - (info.keyFirst - 1));
    return leadingNumber(issue.sliced(info.keyFirst - 1, len));
}

bool inRange(QByteArrayView issue, const IssueRange& r) {
    const QString text = QString::fromLatin1(issue);
    return r.start.compare(text) <= 0 && text.compare(r.end) <= 0;
}

// Moves the over-long file aside and leaves a file holding one empty line in its place.
std::optional<QString> resetOverlongFile(const QString& filePath, const QDateTime& now) {
    // A load answers a click: it waits briefly for another writer, then keeps the file.
    WriteLock lock(QFileInfo(filePath).absolutePath(), LoadLockWaitMs);
    if (!lock.held()) return std::nullopt;
    const QString backup = datedBackupPath(filePath, now);
    if (!QFile::rename(filePath, backup)) return std::nullopt;
    if (!writeFileAtomically(filePath, "\r\n")) {
        QFile::rename(backup, filePath); // put the history back where it was
        return std::nullopt;
    }
    return backup;
}

} // namespace

void splitFieldsInto(QByteArrayView line, std::vector<QByteArrayView>& fields) {
    fields.clear();
    if (line.isEmpty()) return;
    qsizetype start = 0;
    for (;;) {
        const qsizetype sp = line.indexOf(' ', start);
        if (sp < 0) {
            fields.push_back(line.sliced(start));
            break;
        }
        fields.push_back(line.sliced(start, sp - start));
        start = sp + 1;
    }
}

std::vector<QByteArrayView> splitFields(QByteArrayView line) {
    std::vector<QByteArrayView> fields;
    splitFieldsInto(line, fields);
    return fields;
}

LoadResult loadDrawLines(DrawState& s, const TextLines& lines, const QString& filePath,
                         const LoadRequest& req, const QDateTime& now) {
    const LotteryInfo& info = lotteryInfo(req.kind);
    const bool wholeFile = info.lineLimit == 0; // 3D and P3 load every line, however many
    const int L = int(lines.size());

    if (!wholeFile && !req.range && req.resetOverLimit && L > info.lineLimit) {
        const auto backup = resetOverlongFile(filePath, now);
        if (!backup) return {LoadOutcome::TooLongKept, {}, {}};
        return {LoadOutcome::ResetForUpdate, *backup, {}};
    }

    s.DigitValues = info.digitValues;
    if (req.kind != LotteryKind::SSL) s.DrawDigits = info.digits;
    s.DigitMin = 0;
    s.DigitMax = 9;
    s.LotteryName = info.name;

    // A span larger than the file cannot show more draws: the tables are sized from the
    // file, never from a typed number.
    const int N = std::clamp(req.analysisSpan, 0, L);
    if (wholeFile) {
        s.DrawHistory.resize(L);
        s.DrawWindow.resize(L);
    } else {
        s.DrawHistory.resize(L + 1);
        s.DrawWindow.resize(N + 1);
    }
    const int firstTaken = wholeFile ? 0 : std::max(0, L - N); // 0-based index of first line
    const DigitLayout layout = layoutFor(req.kind, req.backThree);

    int k = 0;
    std::vector<QByteArrayView> fields; // one buffer for every line
    for (int i = firstTaken; i < L; ++i) {
        const QByteArrayView line = lines.line(i).trimmed();
        splitFieldsInto(line, fields);
        if (req.range && (fields.empty() || !inRange(fields[0], *req.range))) continue;
        ++k;
        if (fields.empty()) continue; // an empty line: its column stays, all cells empty
        const QByteArrayView issue = fields[0];
        s.DrawWindow.set(0, k, issueKey(issue, info));
        s.DrawHistory.set(0, k, leadingNumber(issue));
        if (wholeFile) {
            for (int f = 1; f <= 3 && f < int(fields.size()); ++f) {
                const double v = leadingNumber(fields[std::size_t(f)]);
                s.DrawWindow.set(f, k, v);
                s.DrawHistory.set(f + 2, k, v);
            }
            continue;
        }
        if (fields.size() < 2) continue;
        const QByteArrayView digits = fields[1];
        for (int r = 0; r < 3; ++r) {
            if (auto d = charDigit(digits, layout.analysed[std::size_t(r)]))
                s.DrawWindow.set(r + 1, k, *d);
        }
        for (int r = 0; r < layout.historyCount; ++r) {
            if (auto d = charDigit(digits, layout.history[std::size_t(r)]))
                s.DrawHistory.set(r + 1, k, *d);
        }
    }
    s.DrawFirst = 1;
    s.DrawCount = k;
    s.FileLineCount = L;
    return {LoadOutcome::Loaded, {}, {}};
}

LoadResult loadDraws(DrawState& state, const DataFolder& folder, const LoadRequest& request,
                     const QDateTime& now) {
    const QString path = folder.dataFile(request.kind);
    TornRepair repair = repairTornEnd(request.kind, path, now);
    LoadResult r = loadDrawLines(state, TextLines::read(path), path, request, now);
    r.repair = std::move(repair);
    return r;
}

bool isWholeDrawLine(LotteryKind kind, QByteArrayView line) {
    const LotteryInfo& info = lotteryInfo(kind);
    const auto fields = splitFields(line.trimmed());
    if (fields.size() < 2 || fields[0].size() != info.issueLength || !allDigits(fields[0]))
        return false;
    switch (info.layout) {
    case HistoryLayout::Joined:
        return fields.size() == 2 && fields[1].size() == info.digits && allDigits(fields[1]);
    case HistoryLayout::Separated: {
        if (fields.size() != 2 || fields[1].size() != 2 * info.digits - 1) return false;
        for (qsizetype i = 0; i < fields[1].size(); ++i) {
            const char c = fields[1][i];
            const bool digit = c >= '0' && c <= '9';
            if (i % 2 == 0 ? !digit : (digit || c <= ' ')) return false;
        }
        return true;
    }
    case HistoryLayout::Fields: {
        const int n = int(fields.size()) - 1;
        for (std::size_t i = 1; i < fields.size(); ++i)
            if (!allDigits(fields[i])) return false;
        // 3D lines from the data service carry five more numbers after the three digits.
        const bool withExtras = kind == LotteryKind::D3 && n == 8;
        if (!info.digitCounts.contains(n) && !withExtras) return false;
        const int digits = withExtras ? 3 : n;
        for (int i = 1; i <= digits; ++i)
            if (fields[std::size_t(i)].size() != 1) return false;
        return true;
    }
    }
    return false;
}

QString TornRepair::message(LotteryKind kind) const {
    const QString name = lotteryInfo(kind).name;
    if (outcome == FragmentMoved)
        return (QStringLiteral("%1的数据文件最后一行不完整（“%2”），可能是上次写入时中断。") +
                QStringLiteral("这一行没有当作开奖数据读入，已移到 %3。"))
            .arg(name, QString::fromLatin1(fragment.left(60)),
                 QDir::toNativeSeparators(fragmentPath));
    if (outcome == Failed)
        return QStringLiteral("%1的数据文件最后一行不完整，但无法修复：%2").arg(name, error);
    return {};
}

TornRepair repairTornEnd(LotteryKind kind, const QString& filePath, const QDateTime& now) {
    TornRepair r;
    QFile f(filePath);
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0) return r;
    // Only the tail decides; the whole file is read only when it must be rewritten.
    f.seek(f.size() - 1);
    if (f.read(1) == "\n") return r;
    f.close();
    const QFileInfo info(filePath);
    WriteLock lock(info.absolutePath(), LoadLockWaitMs);
    if (!lock.held()) {
        r.outcome = TornRepair::Failed;
        r.error = lock.error();
        return r;
    }
    if (!f.open(QIODevice::ReadOnly)) return r;
    QByteArray content = f.readAll(); // again, under the lock: another writer may have mended it
    f.close();
    if (content.isEmpty() || content.endsWith('\n')) return r;
    const qsizetype cut = content.lastIndexOf('\n') + 1;
    const QByteArray last = content.mid(cut);
    QString why;
    if (last.trimmed().isEmpty() || isWholeDrawLine(kind, last)) {
        if (!writeFileAtomically(filePath, content + "\r\n", &why)) {
            r.outcome = TornRepair::Failed;
            r.error = writeFailureText(filePath, why);
            return r;
        }
        r.outcome = TornRepair::LineEndAdded;
        return r;
    }
    // The fragment is kept first, so a crash between the two writes loses nothing.
    QString torn =
        filePath + u'.' + now.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".torn");
    for (int i = 2; QFileInfo::exists(torn); ++i)
        torn = filePath + u'.' + now.toString(QStringLiteral("yyyyMMdd-HHmmss")) + u'-' +
               QString::number(i) + QStringLiteral(".torn");
    if (!writeFileAtomically(torn, last, &why) ||
        !writeFileAtomically(filePath, content.left(cut), &why)) {
        r.outcome = TornRepair::Failed;
        r.error = writeFailureText(filePath, why);
        return r;
    }
    r.outcome = TornRepair::FragmentMoved;
    r.fragment = last;
    r.fragmentPath = torn;
    return r;
}

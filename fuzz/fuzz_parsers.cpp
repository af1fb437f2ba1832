// libFuzzer: every history parser fed an arbitrary body against a temporary data file;
// whatever it appends must be whole CR LF lines of visible ASCII characters, each a whole
// draw of the lottery, their issues rising. The same bytes, typed as an analysis span, may
// never size the draw tables past the file's lines.

#include "core/loaders.h"
#include "core/text_number.h"
#include "update/history_sources.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir tmp;
    if (size < 1) return 0;
    const int selector = data[0] % 7;
    const LotteryKind kinds[] = {LotteryKind::CQSSC, LotteryKind::CQSSC, LotteryKind::XJSSC,
                                 LotteryKind::D3,    LotteryKind::P3,    LotteryKind::SSL,
                                 LotteryKind::JXSSC};
    const SourceLine line = selector == 1 ? SourceLine::Two : SourceLine::One;
    const QString path = tmp.filePath(QStringLiteral("data.txt"));
    QFile::remove(path);
    const QByteArrayView body(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    // The input as a typed number: the span of a load of a small history.
    {
        static const TextLines lines =
            TextLines::fromBytes("20151224001 12345\r\n20151224002 54321\r\n\r\n");
        LoadRequest req;
        req.kind = kinds[selector];
        req.analysisSpan =
            leadingInt(QString::fromLatin1(body.first(std::min<qsizetype>(64, body.size()))));
        DrawState s;
        loadDrawLines(s, lines, QString(), req, QDateTime());
        if (s.DrawWindow.lastColumn() > lines.size() + 1 || s.DrawCount > lines.size())
            std::abort(); // a typed number sized a table
    }
    parseHistory(kinds[selector], line, body, path, QString(), QDate(2026, 12, 13));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray out = f.readAll();
    if (!out.isEmpty() && !out.endsWith("\r\n")) std::abort();
    // Only visible ASCII and single blanks inside lines; CR LF only as line ends.
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char c = out[i];
        const bool lineEnd = (c == '\r' && i + 1 < out.size() && out[i + 1] == '\n') ||
                             (c == '\n' && i > 0 && out[i - 1] == '\r');
        if (!lineEnd && !(c >= ' ' && c < 0x7F && c != '|'))
            std::abort(); // a parser wrote something that is not a draw line
    }
    // Each line a whole draw, the issues rising (compared as numbers of equal length).
    QByteArray prev;
    for (const QByteArray& l : out.split('\n')) {
        const QByteArray drawLine = l.endsWith('\r') ? l.chopped(1) : l;
        if (drawLine.isEmpty()) continue;
        if (!isWholeDrawLine(kinds[selector], drawLine)) std::abort();
        const QByteArray issue = drawLine.left(drawLine.indexOf(' '));
        if (!prev.isEmpty() &&
            (issue.size() < prev.size() || (issue.size() == prev.size() && issue <= prev)))
            std::abort(); // issues out of order, or one twice
        prev = issue;
    }
    return 0;
}

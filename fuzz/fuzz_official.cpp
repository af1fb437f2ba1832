// libFuzzer: both official page readers and the join fed arbitrary bodies, one page or
// several (split at 0xFF bytes, pages 1, 2, ... in turn, as the update asks for them). What
// the join yields must be nothing, or whole CR LF lines in the history's layout (a
// seven-digit issue, then the lottery's digits each after one blank), each issue following
// the one before it and the first following the stored one.

#include "update/official_sources.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool welfare = data[0] & 1;
    const bool emptyHistory = data[0] & 2;
    const LotteryKind kind = welfare ? LotteryKind::D3 : LotteryKind::P3;
    const QByteArray input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QByteArray stored = emptyHistory ? QByteArray() : QByteArray("2025190");
    OfficialJoin join(stored, "2025001");
    OfficialJoin::Next next = OfficialJoin::Next::MorePages;
    const QList<QByteArray> pages = input.split('\xFF');
    for (int p = 0; p < pages.size() && next == OfficialJoin::Next::MorePages; ++p) {
        const OfficialPage page = readOfficialPage(
            welfare ? OfficialFormat::Welfare : OfficialFormat::Sports, kind, pages[p], 30);
        if (!page.ok() && !page.draws.empty()) std::abort(); // a refused page carries no draws
        next = join.add(page, p + 1);
        if (next != OfficialJoin::Next::Done && !join.lines().isEmpty())
            std::abort(); // lines before the join is done
    }
    const QByteArray lines = join.lines();
    if (next != OfficialJoin::Next::Done && !lines.isEmpty()) std::abort();
    if (next == OfficialJoin::Next::Done && join.count() != lines.count("\r\n")) std::abort();
    QByteArray prev = stored;
    qsizetype at = 0;
    while (at < lines.size()) {
        const qsizetype end = lines.indexOf("\r\n", at);
        if (end < 0) std::abort(); // a line without its end
        const QByteArray line = lines.mid(at, end - at);
        at = end + 2;
        const qsizetype digits = (line.size() - 7) / 2;
        if (line.size() < 7 || (line.size() - 7) % 2 != 0) std::abort();
        if (!(digits == 3 || (!welfare && digits == 5))) std::abort();
        for (qsizetype i = 0; i < line.size(); ++i) {
            const bool blank = i >= 7 && (i - 7) % 2 == 0;
            if (blank ? line[i] != ' ' : (line[i] < '0' || line[i] > '9')) std::abort();
        }
        const QByteArray issue = line.left(7);
        if (!prev.isEmpty() && !followsIssue(prev, issue)) std::abort();
        prev = issue;
    }
    return 0;
}

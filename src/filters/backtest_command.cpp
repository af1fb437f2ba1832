/*
 * Runs a backtest from the command line. It reads the scheme name, lottery code and draw count
 * from the arguments, and rejects a missing or bad one with a message and exit code 2. It then
 * loads the scheme and the lottery's whole history, runs every step and prints the summary lines.
 * The CSV and Excel exports come after the run; a failed export sets exit code 1 but does not stop
 * the other export.
 */
#include "filters/backtest_command.h"

#include "core/data_files.h"
#include "filters/backtest.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {
// The value after an option; none when the option is last or another option follows it
// ("--backtest --lottery 3D" names no scheme).
QString option(const QStringList& args, const QString& name, bool* present = nullptr) {
    // indexOf finds the first occurrence, so only the first copy of a repeated option counts.
    const qsizetype i = args.indexOf(name);
    if (present) *present = i >= 0;
    // A next token that starts with "--" is taken as the next option, so the result is empty,
    // which callers treat the same as a missing value.
    if (i < 0 || i + 1 >= args.size() || args[i + 1].startsWith(u"--"_s)) return {};
    return args[i + 1];
}
} // namespace

bool isBacktestCommand(const QStringList& args) {
    return args.contains(u"--backtest"_s);
}

int runBacktestCommand(const QStringList& args, const AppConfig& config, QTextStream& out,
                       QTextStream& err) {
    const QString schemeName = option(args, u"--backtest"_s);
    const QString code = option(args, u"--lottery"_s);
    const QString drawsText = option(args, u"--draws"_s);
    if (schemeName.isEmpty() || code.isEmpty() || drawsText.isEmpty()) {
        err << u"用法: sanma --backtest 方案 --lottery 3D|P3|SSL|CQSSC|XJSSC|JXSSC "
               "[--back|--front] --draws N [--csv 文件] [--xlsx 文件]"_s
            << Qt::endl;
        return 2;
    }
    std::optional<LotteryKind> kind;
    // Codes compare case-insensitively, so "3d" and "3D" select the same lottery.
    for (LotteryKind k : AllLotteries)
        if (lotteryInfo(k).code.compare(code, Qt::CaseInsensitive) == 0) kind = k;
    if (!kind) {
        err << u"未知的彩种“%1”：可用 3D、P3、SSL、CQSSC、XJSSC、JXSSC"_s.arg(code) << Qt::endl;
        return 2;
    }
    bool ok = false;
    const int draws = drawsText.toInt(&ok);
    if (!ok) {
        err << u"--draws %1：期数必须是整数"_s.arg(drawsText) << Qt::endl;
        return 2;
    }
    QString why;
    const auto scheme = findScheme(SchemeStore(schemeFolder(config)), schemeName, &why);
    if (!scheme) {
        err << why << Qt::endl;
        return 2;
    }
    BacktestRequest r;
    r.kind = *kind;
    // The back three digits are the default and only --front changes it. The choice also decides
    // which digits the history below is loaded with, so it must be set first.
    r.backThree = !args.contains(u"--front"_s);
    r.prizes = defaultPrizes(*kind);
    DrawState history = loadWholeHistory(DataFolder(config.dataDir), *kind, r.backThree);
    r.draws = ok ? draws : -1;
    // N is checked against the loaded history, so this check can only come after loading. Its
    // message is appended to the option and its raw text.
    if (const QString problem = backtestProblem(r.draws, history, *kind); !problem.isEmpty()) {
        err << u"--draws %1：%2"_s.arg(drawsText, problem) << Qt::endl;
        return 2;
    }
    Backtest b(*scheme, std::move(history), r);
    // Runs all total() steps at once, so the summary below covers the whole range.
    b.run(b.total());
    for (const QString& line : summaryLines(b))
        out << line << Qt::endl;
    int rc = 0;
    if (const QString csv = option(args, u"--csv"_s); !csv.isEmpty()) {
        // The CSV is written through a temporary file, and a failure is reported with the path and
        // the reason.
        if (QString why; writeFileAtomically(csv, backtestCsv(b), &why)) {
            out << u"已导出 CSV：%1"_s.arg(csv) << Qt::endl;
        } else {
            err << writeFailureText(csv, why) << Qt::endl;
            rc = 1;
        }
    }
    if (const QString xlsx = option(args, u"--xlsx"_s); !xlsx.isEmpty()) {
        QString error;
        if (backtestXlsx(b, xlsx, &error)) {
            out << u"已导出 Excel：%1"_s.arg(xlsx) << Qt::endl;
        } else {
            err << error << Qt::endl;
            rc = 1;
        }
    }
    return rc;
}

/*
 * Runs one update from the command line. It reads the lottery code that follows --update, builds
 * that lottery's target on source line One, runs an UpdateJob to its end in a local event loop and
 * prints the job's message. The message goes to out with exit code 0 when the job appended or
 * found nothing new, and to err with code 2 for any other outcome, an unknown code or a missing
 * source.
 */
#include "update/update_command.h"

#include "core/data_files.h"
#include "update/update_job.h"

#include <QEventLoop>

using namespace Qt::StringLiterals;

namespace {
// The argument after an option, e.g. "--update p3" gives "p3"; empty when the option is absent or
// comes last.
QString optionAfter(const QStringList& args, const QString& name) {
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}
} // namespace

int runUpdateCommand(const QStringList& args, const AppConfig& config, QTextStream& out,
                     QTextStream& err, const QDate& today) {
    const QString code = optionAfter(args, u"--update"_s);
    std::optional<LotteryKind> kind;
    // Codes are compared without case; an empty or unknown code leaves kind unset.
    for (LotteryKind k : AllLotteries)
        if (!code.isEmpty() && lotteryInfo(k).code.compare(code, Qt::CaseInsensitive) == 0)
            kind = k;
    if (!kind) {
        err << u"未知的彩种“%1”：可用 3D、P3、SSL、CQSSC、XJSSC、JXSSC"_s.arg(code) << Qt::endl;
        return 2;
    }
    // --front / --back choose the three digits of a 时时彩 draw; the file is the same.
    const QString dataFile = DataFolder(config.dataDir).dataFile(*kind);
    UpdateTarget target = updateTarget(*kind, SourceLine::One, dataFile, config, today);
    if (!target.isValid()) {
        err << lotteryInfo(*kind).name << u"：没有配置数据源"_s << Qt::endl;
        return 2;
    }
    if (!target.repairNote.isEmpty()) err << target.repairNote << Qt::endl;
    UpdateJob job(std::move(target), fetchLimits(config), today);
    QEventLoop loop;
    QObject::connect(&job, &UpdateJob::finished, &loop, &QEventLoop::quit);
    job.start();
    // start may already have finished the job, in which case finished fired before the loop ran;
    // exec is only entered while the job is still running, or it would wait for a quit that never
    // comes.
    if (job.outcome() == UpdateJob::Outcome::Running) loop.exec();
    const bool ok = job.outcome() == UpdateJob::Outcome::Appended ||
                    job.outcome() == UpdateJob::Outcome::NothingNew;
    (ok ? out : err) << job.message() << Qt::endl;
    return ok ? 0 : 2;
}

// sanma_write_helper: runs one of the program's writers in a process of its own, so the write
// tests can end it at any write, sync or rename (through the fault shim) and look at what it
// left. Prints the writer's message; exits 0 when the writer says it wrote, 3 when it says
// it could not, 2 on a bad command line.
//
//   update DATA_DIR URL          福彩3D updated from the welfare list at URL ({page}, {size})
//   add DATA_DIR ISSUE DIGITS    one 福彩3D draw by hand
//   import DATA_DIR FILE         a 福彩3D history imported
//   delete DATA_DIR ISSUE DIGITS one 福彩3D draw deleted
//   scheme DIR NAME              a filter scheme saved
//   list DIR                     a number list saved ("保存")
//   plan FILE                    the investment plan exported to .xlsx
//   csv FILE                     a CSV export
//   hold DIR MS                  holds the folder's write lock for MS milliseconds
//   reset DIR                    重庆's over-long history loaded: moved aside and reset
//   repair DIR                   福彩3D's history loaded: its torn last line mended

#include "core/data_files.h"
#include "core/draw_state.h"
#include "core/loaders.h"
#include "filters/candidates.h"
#include "filters/scheme.h"
#include "invest/plan_export.h"
#include "update/data_edit.h"
#include "update/manual_entry.h"
#include "update/update_command.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {
int report(bool ok, const QString& message) {
    QTextStream(stdout) << message << Qt::endl;
    return ok ? 0 : 3;
}

QString dataFile(const QString& dir) {
    return DataFolder(dir).dataFile(LotteryKind::D3);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = QCoreApplication::arguments();
    if (a.size() < 3) return 2;
    const QString op = a[1];
    if (op == u"update"_s && a.size() == 4) {
        AppConfig c;
        c.dataDir = a[2];
        c.source3D = defaultSource3D();
        c.source3D.url = a[3];
        c.source3D.cookiePage.clear();
        c.source3D.pageDelayMs = 0;
        c.exchangeTimeoutMs = 10000;
        QTextStream out(stdout), err(stdout);
        return runUpdateCommand({u"sanma"_s, u"--update"_s, u"3D"_s}, c, out, err) == 0 ? 0 : 3;
    }
    if (op == u"add"_s && a.size() == 5) {
        const AddResult r = addDraw(LotteryKind::D3, dataFile(a[2]), a[3], a[4]);
        return report(r.outcome == AddResult::Appended || r.outcome == AddResult::Inserted,
                      r.message);
    }
    if (op == u"import"_s && a.size() == 4) {
        const ImportResult r = importHistory(LotteryKind::D3, dataFile(a[2]), a[3]);
        return report(r.written, r.summary);
    }
    if (op == u"delete"_s && a.size() == 5) {
        const DeleteResult r = deleteDraw(dataFile(a[2]), a[3], a[4]);
        return report(r.written, r.error.isEmpty() ? u"已删除"_s : r.error);
    }
    if (op == u"scheme"_s && a.size() == 4) {
        Scheme s;
        s.name = a[3];
        QString why;
        const bool ok = SchemeStore(a[2]).save(s, &why);
        return report(ok, why);
    }
    if (op == u"list"_s && a.size() == 3) {
        DrawState s;
        s.LotteryName = u"福彩3D"_s;
        QString why;
        const QString path = saveNumberFile(s, a[2], u"123 456 789"_s, &why);
        return report(!path.isEmpty(), path.isEmpty() ? why : path);
    }
    if (op == u"plan"_s && a.size() == 3) {
        PlanRow row;
        row.period = 1;
        row.multiple = 1;
        QString why;
        const bool ok = exportPlan(a[2], {row}, ExportTitles{}, &why);
        return report(ok, why);
    }
    if (op == u"csv"_s && a.size() == 3) {
        QString why;
        const bool ok = writeFileAtomically(a[2], "期数,号码\r\n2025217,894\r\n", &why);
        return report(ok, ok ? QString() : writeFailureText(a[2], why));
    }
    if (op == u"reset"_s && a.size() == 3) {
        DrawState s;
        const LoadResult r = loadDraws(s, DataFolder(a[2]), LoadRequest{});
        return report(r.outcome == LoadOutcome::ResetForUpdate, r.backupPath);
    }
    if (op == u"repair"_s && a.size() == 3) {
        DrawState s;
        LoadRequest req;
        req.kind = LotteryKind::D3;
        const LoadResult r = loadDraws(s, DataFolder(a[2]), req);
        return report(r.repair.outcome == TornRepair::FragmentMoved, r.repair.error);
    }
    if (op == u"hold"_s && a.size() == 4) {
        WriteLock lock(a[2]);
        QTextStream(stdout) << (lock.held() ? u"held"_s : lock.error()) << Qt::endl;
        QThread::msleep(a[3].toULong());
        return lock.held() ? 0 : 3;
    }
    return 2;
}

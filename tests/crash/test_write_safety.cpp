// Nothing lost on a crash, a full disk or a second writer. Each writer runs in a helper
// process under a fault shim (LD_PRELOAD) that ends it at the k-th write, sync or rename in
// the folder, for k = 1, 2, ... until the writer finishes; after every crash the file must be
// the old one or the whole new one, and read back with no torn draw. The same shim fills the
// disk for every writer; two updates of one history run at once; a torn history is mended.

#include "../common/files.h"
#include "core/data_files.h"
#include "core/loaders.h"
#include "draw_service.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
struct Run {
    int code = -1;
    QString out;
};

const QString WelfarePath =
    u"/cwl_admin/front/cwlkj/search/kjxx/findDrawNotice?name=3d&pageNo={page}&pageSize={size}"_s;

// Every line of a history is one whole 福彩3D draw, each issue once.
void verifyWholeDraws(const QByteArray& content) {
    const TextLines lines = TextLines::fromBytes(content);
    QSet<QByteArray> seen;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArrayView l = lines.line(i);
        if (l.trimmed().isEmpty()) continue;
        QVERIFY2(isWholeDrawLine(LotteryKind::D3, l), l.toByteArray().constData());
        const QByteArray issue = l.first(7).toByteArray();
        QVERIFY2(!seen.contains(issue), issue.constData());
        seen.insert(issue);
    }
}
} // namespace

class TestWriteSafety : public QObject {
    Q_OBJECT
    QTemporaryDir tmp_;
    std::unique_ptr<DrawService> service_;
    QString dataDir_, serviceDir_;
    QByteArray full_, old_;

    QString history() const { return QDir(dataDir_).filePath(u"data_3D.txt"_s); }
    QString url() const {
        return u"http://127.0.0.1:"_s + QString::number(service_->serverPort()) + WelfarePath;
    }

    // Runs a program while the stand-in keeps answering from this thread.
    Run run(const QString& program, const QStringList& args, const QStringList& env = {}) {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // A program cut off mid-write leaves its scratch files; they go with the test's folder.
        e.insert(u"TMPDIR"_s, tmp_.path());
        for (const QString& kv : env)
            if (!kv.isEmpty()) e.insert(kv.section(u'=', 0, 0), kv.section(u'=', 1));
        p.setProcessEnvironment(e);
        QEventLoop loop;
        connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
        p.start(program, args);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
    }
#ifdef SANMA_FAULT_SHIM
    // The helper under the fault shim, watching `dir`.
    Run helper(const QStringList& args, const QString& dir, const QStringList& faults) {
        QStringList env = {u"LD_PRELOAD="_s + QStringLiteral(SANMA_FAULT_SHIM),
                           u"ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"_s,
                           u"SANMA_FAULT_DIR="_s + QFileInfo(dir).canonicalFilePath()};
        return run(QStringLiteral(SANMA_WRITE_HELPER), args, env + faults);
    }
#endif
    // The helper's arguments for one history writer, with the file it reads for "import".
    QStringList writerArgs(const QString& op) {
        if (op == u"update"_s) return {op, dataDir_, url()};
        if (op == u"add"_s) return {op, dataDir_, u"2025213"_s, u"381"_s};
        if (op == u"delete"_s) return {op, dataDir_, u"2025212"_s, u"456"_s};
        const QString file = tmp_.filePath(u"import.txt"_s);
        writeAll(file, "2025213 381\r\n2025214 920\r\n2025215 853\r\n");
        return {op, dataDir_, file};
    }

private slots:
    void initTestCase() {
        full_ = readAll(QDir(QStringLiteral(SANMA_SAMPLE_DATA_DIR)).filePath(u"data_3D.txt"_s));
        old_ = withoutLast(full_, 5); // ends at 2025212 456
        QVERIFY(old_.endsWith("2025212 4 5 6\r\n"));
    }
    void init() {
        dataDir_ = emptiedFolder(tmp_.filePath(u"DATA"_s));
        serviceDir_ = emptiedFolder(tmp_.filePath(u"service"_s));
        writeAll(QDir(serviceDir_).filePath(u"data_3D.txt"_s), full_);
        writeAll(history(), old_);
        service_ = std::make_unique<DrawService>(serviceDir_);
        QVERIFY(service_->listenLocal());
    }
    void cleanup() {
        service_.reset();
    }

    // Crashes and full disks: the fault shim ends the writer or fills the disk, which only
    // Linux's LD_PRELOAD lets a test do; the Windows build leaves these out.
#ifdef SANMA_FAULT_SHIM
    // What a writer must leave after a crash at any point: the old content or the whole new
    // one (as worked out by hand below), never anything between; and the folder as the crash
    // left it must let the next run of the same writer complete. A kill leaves what was
    // written in the page cache; a power cut leaves only what was synced, so a missing fsync
    // of the file or of its folder shows there, and at the end of a run that reported its
    // write, where the power is cut too.
    void crashAtEveryPoint_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<bool>("power");
        QTest::addColumn<QByteArray>("complete"); // the history after the writer, by hand
        // old_ ends at 2025212 4 5 6; the service has five draws more.
        const QByteArray d213 = "2025213 3 8 1\r\n", d214 = "2025214 9 2 0\r\n",
                         d215 = "2025215 8 5 3\r\n", d216 = "2025216 6 2 5\r\n",
                         d217 = "2025217 8 9 4\r\n";
        const QByteArray old = withoutLast(full_, 5);
        const struct {
            const char* op;
            QByteArray complete;
        } rows[] = {
            {"update", old + d213 + d214 + d215 + d216 + d217},
            {"add", old + d213},
            {"import", old + d213 + d214 + d215},
            {"delete", withoutLast(old, 1)}, // 2025212 4 5 6 gone
        };
        for (const auto& r : rows)
            for (bool power : {false, true})
                QTest::addRow("%s, %s", r.op, power ? "power cut" : "kill")
                    << QString::fromLatin1(r.op) << power << r.complete;
    }
    void crashAtEveryPoint() {
        QFETCH(QString, op);
        QFETCH(bool, power);
        QFETCH(QByteArray, complete);
        const QStringList mode = {power ? u"SANMA_CRASH_POWER=1"_s : QString()};
        // Without a fault (with the power cut right after it, in that mode) the writer makes
        // exactly the file worked out by hand.
        const Run clean = helper(writerArgs(op), dataDir_, mode);
        QVERIFY2(clean.code == 0, qPrintable(clean.out));
        QCOMPARE(readAll(history()), complete);
        int crashes = 0;
        for (int k = 1; k < 500; ++k) {
            emptiedFolder(dataDir_);
            writeAll(history(), old_);
            const Run r = helper(writerArgs(op), dataDir_,
                                 mode + QStringList{u"SANMA_CRASH_AT="_s + QString::number(k)});
            const QByteArray now = readAll(history());
            QVERIFY2(now == old_ || now == complete,
                     qPrintable(
                         u"%1: after a crash at call %2 the history is neither"_s.arg(op).arg(k)));
            // The next start reads it whole: nothing torn to mend, every line a draw.
            QCOMPARE(repairTornEnd(LotteryKind::D3, history()).outcome, TornRepair::Intact);
            verifyWholeDraws(now);
            if (r.code == 0) {
                QCOMPARE(now, complete); // ran to its end without reaching call k
                break;
            }
            QVERIFY2(r.code == 77, qPrintable(r.out));
            ++crashes;
            // The folder as the crash left it (a lock with a dead or no owner, a temporary
            // file, a half-recorded update time) goes to the next run without a hand: it
            // completes the write (a lock it could not take would fail it).
            if (now == old_ || op == u"update"_s) {
                const Run again = helper(writerArgs(op), dataDir_, mode);
                QVERIFY2(again.code == 0,
                         qPrintable(u"after a crash at call %1: %2"_s.arg(k).arg(again.out)));
                QCOMPARE(readAll(history()), complete);
            }
        }
        QVERIFY(crashes >= 4); // the lock, the temporary file's write and sync, the rename
        qInfo("%s: %d crash points tried", qPrintable(op), crashes);
    }

    // The same for the writers of other files, into a folder of their own: the file is as it
    // was (absent, for a new one) or whole, and the next run writes it.
    void otherWritersSurviveACrash_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<bool>("power");
        for (const char* op : {"scheme", "list", "csv", "plan"})
            for (bool power : {false, true})
                QTest::addRow("%s, %s", op, power ? "power cut" : "kill")
                    << QString::fromLatin1(op) << power;
    }
    void otherWritersSurviveACrash() {
        QFETCH(QString, op);
        QFETCH(bool, power);
        const QString dir = emptiedFolder(tmp_.filePath(u"out"_s));
        const QStringList mode = {power ? u"SANMA_CRASH_POWER=1"_s : QString()};
        QStringList args = {op, dir};
        if (op == u"scheme"_s) args << u"百位奇数"_s;
        if (op == u"csv"_s || op == u"plan"_s)
            args = {op, QDir(dir).filePath(op == u"csv"_s ? u"回测.csv"_s : u"计划.xlsx"_s)};
        // The visible files of the folder and their bytes.
        const auto files = [&] {
            QMap<QString, QByteArray> m;
            for (const QString& f : QDir(dir).entryList(QDir::Files))
                m.insert(f, readAll(QDir(dir).filePath(f)));
            return m;
        };
        const Run clean = helper(args, dir, mode);
        QVERIFY2(clean.code == 0, qPrintable(clean.out));
        const QMap<QString, QByteArray> whole = files();
        QCOMPARE(whole.size(), 1);
        // What each writes, as far as it can be said by hand (a workbook is a zip whose end
        // record comes last).
        if (op == u"csv"_s) QCOMPARE(whole.first(), QByteArray("期数,号码\r\n2025217,894\r\n"));
        if (op == u"list"_s) QCOMPARE(whole.first(), QByteArray("123\r\n456\r\n789\r\n"));
        if (op == u"scheme"_s) QVERIFY(whole.first().contains("百位奇数"));

        // A workbook carries the time it was made, so its bytes (and, compressed, its size)
        // differ between runs: whole means a zip whose end record closes a central directory
        // that ends where the record begins, with as many entries as the clean one.
        const auto zipEntries = [](const QByteArray& b) -> int {
            if (b.size() < 22 || !b.right(22).startsWith("PK\x05\x06")) return -1;
            const auto u16 = [&](qsizetype at) {
                return int(quint8(b[at])) | int(quint8(b[at + 1])) << 8;
            };
            const auto u32 = [&](qsizetype at) {
                return qint64(u16(at)) | qint64(u16(at + 2)) << 16;
            };
            const qsizetype end = b.size() - 22;
            const qint64 size = u32(end + 12), offset = u32(end + 16);
            if (offset + size != end || b.mid(offset, 4) != "PK\x01\x02") return -1;
            return u16(end + 10);
        };
        if (op == u"plan"_s) QVERIFY(zipEntries(whole.first()) > 5);
        const auto same = [&](const QMap<QString, QByteArray>& now) {
            if (now.keys() != whole.keys()) return false;
            if (op != u"plan"_s) return now == whole;
            return zipEntries(now.first()) > 0 &&
                   zipEntries(now.first()) == zipEntries(whole.first());
        };
        int crashes = 0;
        for (int k = 1; k < 500; ++k) {
            emptiedFolder(dir);
            const Run r =
                helper(args, dir, mode + QStringList{u"SANMA_CRASH_AT="_s + QString::number(k)});
            const QMap<QString, QByteArray> now = files();
            QVERIFY2(now.isEmpty() || same(now),
                     qPrintable(u"%1: after a crash at call %2: %3"_s.arg(op).arg(k).arg(
                         now.keys().join(u", "_s))));
            if (r.code == 0) {
                QVERIFY(same(now));
                break;
            }
            QVERIFY2(r.code == 77, qPrintable(r.out));
            ++crashes;
            const Run again = helper(args, dir, mode);
            QVERIFY2(again.code == 0, qPrintable(again.out));
            QVERIFY(same(files()));
        }
        QVERIFY(crashes >= 3); // the temporary file's write and sync, the rename
    }

    // 重庆's over-long history is moved to a backup and reset for an update; a crash at any
    // point leaves the history where the next start finds it, whole in one of the two.
    void overLongResetSurvivesACrash_data() {
        QTest::addColumn<bool>("power");
        QTest::newRow("kill") << false;
        QTest::newRow("power cut") << true;
    }
    void overLongResetSurvivesACrash() {
        QFETCH(bool, power);
        const QStringList mode = {power ? u"SANMA_CRASH_POWER=1"_s : QString()};
        const QString file = QDir(dataDir_).filePath(u"data.txt"_s);
        QByteArray big;
        for (int i = 0; i <= MaxHistoryLines; ++i)
            big += "20150101" + QByteArray::number(i % 1000).rightJustified(3, '0') + " 12345\r\n";
        const auto backups = [&] {
            return QDir(dataDir_).entryList({u"data.txt.*.bak"_s}, QDir::Files);
        };
        for (int k = 1; k < 100; ++k) {
            emptiedFolder(dataDir_);
            writeAll(file, big);
            const Run r = helper({u"reset"_s, dataDir_}, dataDir_,
                                 mode + QStringList{u"SANMA_CRASH_AT="_s + QString::number(k)});
            const QStringList bak = backups();
            if (readAll(file) == big) {
                QVERIFY2(bak.isEmpty(), qPrintable(bak.join(u", "_s)));
            } else {
                // Reset (or not yet written, which the next load writes): the history whole
                // in its backup.
                QVERIFY2(!QFile::exists(file) || readAll(file) == "\r\n",
                         qPrintable(u"call %1"_s.arg(k)));
                QCOMPARE(bak.size(), 1);
                QCOMPARE(readAll(QDir(dataDir_).filePath(bak.first())), big);
            }
            if (r.code == 0) {
                QCOMPARE(readAll(file), QByteArray("\r\n"));
                break;
            }
            QVERIFY2(r.code == 77, qPrintable(r.out));
        }
    }

    // A torn last line is kept in a fragment file before the history loses it: after a crash
    // at any point the fragment is in one of the two, whole.
    void tornRepairSurvivesACrash_data() {
        QTest::addColumn<bool>("power");
        QTest::newRow("kill") << false;
        QTest::newRow("power cut") << true;
    }
    void tornRepairSurvivesACrash() {
        QFETCH(bool, power);
        const QStringList mode = {power ? u"SANMA_CRASH_POWER=1"_s : QString()};
        const QByteArray tail = "2025213 3 8";
        for (int k = 1; k < 100; ++k) {
            emptiedFolder(dataDir_);
            writeAll(history(), old_ + tail);
            const Run r = helper({u"repair"_s, dataDir_}, dataDir_,
                                 mode + QStringList{u"SANMA_CRASH_AT="_s + QString::number(k)});
            const QByteArray now = readAll(history());
            const QStringList torn = QDir(dataDir_).entryList({u"data_3D.txt.*.torn"_s});
            if (now == old_) {
                QCOMPARE(torn.size(), 1);
                QCOMPARE(readAll(QDir(dataDir_).filePath(torn.first())), tail);
            } else {
                QVERIFY2(now == old_ + tail, qPrintable(u"call %1"_s.arg(k)));
                for (const QString& t : torn) // a fragment kept early is whole
                    QCOMPARE(readAll(QDir(dataDir_).filePath(t)), tail);
            }
            if (r.code == 0) {
                QCOMPARE(now, old_);
                break;
            }
            QVERIFY2(r.code == 77, qPrintable(r.out));
        }
    }

    // Disks that take part of a write, or fail at the sync: the writer says it could not
    // write and the file is as it was, with nothing half-written beside it.
    void writeFaults_data() {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("says");
        QTest::newRow("full after 0 bytes")
            << QStringList{u"SANMA_FAULT_ENOSPC_AFTER=0"_s} << false << u"磁盘已满"_s;
        QTest::newRow("full after 100 bytes")
            << QStringList{u"SANMA_FAULT_ENOSPC_AFTER=100"_s} << false << u"磁盘已满"_s;
        QTest::newRow("full 10 bytes before the end")
            << QStringList{u"SANMA_FAULT_ENOSPC_AFTER=%1"_s.arg(old_.size() + 15 - 10)} << false
            << u"磁盘已满"_s;
        QTest::newRow("fsync fails")
            << QStringList{u"SANMA_FAULT_FSYNC_EIO=1"_s} << false << u"磁盘读写错误"_s;
        // Short writes are no fault: the writer goes on until everything is down.
        QTest::newRow("short writes") << QStringList{u"SANMA_FAULT_SHORT=1"_s} << true << QString();
    }
    void writeFaults() {
        QFETCH(QStringList, faults);
        QFETCH(bool, written);
        QFETCH(QString, says);
        const QStringList before = QDir(dataDir_).entryList(QDir::Files);
        const Run r = helper(writerArgs(u"add"_s), dataDir_, faults);
        QCOMPARE(r.code, written ? 0 : 3);
        QCOMPARE(readAll(history()), written ? old_ + "2025213 3 8 1\r\n" : old_);
        if (!written) {
            QVERIFY2(r.out.contains(says) && r.out.contains(u"data_3D.txt"_s), qPrintable(r.out));
            QStringList after = QDir(dataDir_).entryList(QDir::Files | QDir::Hidden);
            after.removeAll(u".sanma.lock"_s);
            QCOMPARE(after, before);
        }
    }

    void fullDisk_data() {
        QTest::addColumn<QString>("op");
        for (const char* op :
             {"update", "add", "import", "delete", "scheme", "list", "plan", "csv"})
            QTest::newRow(op) << QString::fromLatin1(op);
    }
    void fullDisk() {
        QFETCH(QString, op);
        // The writer's target and its content before.
        const QString dir = emptiedFolder(tmp_.filePath(u"full"_s));
        QString target;
        QStringList args;
        if (op == u"scheme"_s || op == u"list"_s) {
            args = op == u"scheme"_s ? QStringList{op, dir, u"百位奇数"_s} : QStringList{op, dir};
            if (op == u"scheme"_s) target = QDir(dir).filePath(u"百位奇数.json"_s);
        } else if (op == u"plan"_s || op == u"csv"_s) {
            target = QDir(dir).filePath(op == u"plan"_s ? u"计划.xlsx"_s : u"回测.csv"_s);
            args = {op, target};
        } else {
            dataDir_ = dir;
            target = history();
            args = writerArgs(op);
        }
        if (!target.isEmpty()) writeAll(target, op == u"scheme"_s ? QByteArray() : old_);
        if (op == u"scheme"_s) QFile::remove(target); // a new scheme: nothing may appear
        const QByteArray was = target.isEmpty() ? QByteArray() : readAll(target);
        const QStringList filesBefore = QDir(dir).entryList(QDir::Files);
        const Run r = helper(args, dir, {u"SANMA_FAULT_ENOSPC=1"_s});
        QCOMPARE(r.code, 3);
        QVERIFY2(r.out.contains(u"磁盘已满"_s), qPrintable(r.out));
        if (!target.isEmpty()) {
            QVERIFY2(r.out.contains(QFileInfo(target).fileName()),
                     qPrintable(r.out)); // the message names the file
            QCOMPARE(readAll(target), was);
        }
        // Nothing half-written is left behind: only the files that were there and the lock.
        QStringList after = QDir(dir).entryList(QDir::Files | QDir::Hidden);
        after.removeAll(u".sanma.lock"_s);
        QCOMPARE(after, filesBefore);
    }

#endif

    void twoUpdatesAtOnce() {
        // Both read the newest stored issue before either has its answer (the stand-in holds
        // both answers until both requests are in); the second to write reads it again under
        // the lock and appends nothing twice.
        service_->holdPagesFrom = 1;
        connect(service_.get(), &DrawService::held, this, [this] {
            if (service_->heldCount() == 2) service_->release();
        });
        const QString program =
#ifdef SANMA_BIN
            QStringLiteral(SANMA_BIN);
        const QStringList args = {u"--update"_s, u"3D"_s,       u"--data-dir"_s,
                                  dataDir_,      u"--source"_s, u"3D="_s + url()};
#else
            QStringLiteral(SANMA_WRITE_HELPER);
        const QStringList args = {u"update"_s, dataDir_, url()};
#endif
        QProcess a, b;
        QEventLoop loop;
        int done = 0;
        for (QProcess* p : {&a, &b}) {
            connect(p, &QProcess::finished, &loop, [&] {
                if (++done == 2) loop.quit();
            });
            p->start(program, args);
        }
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        QCOMPARE(done, 2);
        const QString outs = QString::fromUtf8(a.readAll() + a.readAllStandardError() +
                                               b.readAll() + b.readAllStandardError());
        QVERIFY2(a.exitCode() == 0 && b.exitCode() == 0, qPrintable(outs));
        QCOMPARE(service_->requests, 2); // both really asked, and were answered together
        QCOMPARE(readAll(history()), full_);
        QVERIFY2(outs.contains(u"新增 5 期"_s) && outs.contains(u"没有新的开奖数据"_s),
                 qPrintable(outs));
    }

    void lockOfALiveWriterIsKeptOneOfADeadOneTaken() {
        QProcess holder;
        holder.start(QStringLiteral(SANMA_WRITE_HELPER), {u"hold"_s, dataDir_, u"60000"_s});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));
#ifndef Q_OS_WIN
        // (On Windows a live owner keeps its lock file open for itself alone: nobody else can
        // even change its time, let alone remove it.)
        {
            // However old its lock file looks, a live owner keeps it.
            QFile lockFile(QDir(dataDir_).filePath(u".sanma.lock"_s));
            QVERIFY(lockFile.open(QIODevice::ReadWrite));
            QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                         QFileDevice::FileModificationTime));
        }
#endif
        {
            WriteLock second(dataDir_, 200);
            QVERIFY(!second.held());
            QVERIFY2(second.error().contains(u"另一个程序正在写入"_s), qPrintable(second.error()));
        }
        // A history writer gives up with that message and leaves the file as it was.
        QString why;
        QVERIFY(!appendLines(history(), "2025213 3 8 1\r\n", &why));
        QVERIFY(why.contains(u"另一个程序正在写入"_s));
        QCOMPARE(readAll(history()), old_);
        holder.kill(); // dies holding the lock: the lock file stays with its dead owner
        holder.waitForFinished();
        QVERIFY(QFile::exists(QDir(dataDir_).filePath(u".sanma.lock"_s)));
        WriteLock taken(dataDir_, 0); // at once, without waiting
        QVERIFY2(taken.held(), qPrintable(taken.error()));
    }

#ifdef SANMA_FAULT_SHIM
    // A writer killed while it creates the lock file (before it writes its name in it, or in
    // the middle) leaves a lock that names no owner. The next update takes it over once it is
    // a few seconds old, and completes.
    void lockWithoutOwnerIsTakenOver_data() {
        QTest::addColumn<bool>("bare");
        QTest::newRow("killed before the lock's write (empty)") << true;
        QTest::newRow("killed in the middle of it (cut)") << false;
    }
    void lockWithoutOwnerIsTakenOver() {
        QFETCH(bool, bare);
        const QString lock = QDir(dataDir_).filePath(u".sanma.lock"_s);
        // The lock's write is the first write in the folder.
        const Run killed =
            helper({u"hold"_s, dataDir_, u"0"_s}, dataDir_,
                   {u"SANMA_CRASH_AT=1"_s, bare ? u"SANMA_CRASH_BARE=1"_s : QString()});
        QCOMPARE(killed.code, 77);
        const QByteArray left = readAll(lock);
        QVERIFY(QFile::exists(lock));
        QVERIFY2(bare ? left.isEmpty() : (!left.isEmpty() && !left.endsWith('\n')),
                 left.constData());
        const Run r = helper(writerArgs(u"update"_s), dataDir_, {});
        QVERIFY2(r.code == 0, qPrintable(r.out));
        QCOMPARE(readAll(history()), full_);
        // And again an hour later, as a user would meet it: taken over at once.
        const Run crashAgain = helper({u"hold"_s, dataDir_, u"0"_s}, dataDir_,
                                      {u"SANMA_CRASH_AT=1"_s, u"SANMA_CRASH_BARE=1"_s});
        QCOMPARE(crashAgain.code, 77);
        {
            QFile f(lock);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                  QFileDevice::FileModificationTime));
        }
        WriteLock taken(dataDir_, 0);
        QVERIFY2(taken.held(), qPrintable(taken.error()));
    }
#endif

    // An over-long history is moved to a backup and reset for an update; while another
    // program holds the folder's lock the load keeps it as it stands and changes nothing.
    void overLongHistoryKeptWhileAnotherWrites() {
        const QString file = QDir(dataDir_).filePath(u"data.txt"_s);
        QByteArray big;
        for (int i = 0; i <= MaxHistoryLines; ++i)
            big += "20150101" + QByteArray::number(i % 1000).rightJustified(3, '0') + " 12345\r\n";
        writeAll(file, big);
        QProcess holder;
        holder.start(QStringLiteral(SANMA_WRITE_HELPER), {u"hold"_s, dataDir_, u"60000"_s});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));
        DrawState s;
        LoadRequest req; // 重庆, the line limit applies
        const LoadResult kept = loadDraws(s, DataFolder(dataDir_), req);
        QCOMPARE(kept.outcome, LoadOutcome::TooLongKept);
        QCOMPARE(readAll(file), big);
        QCOMPARE(QDir(dataDir_).entryList({u"data.txt.*.bak"_s}).size(), 0);
        holder.kill();
        holder.waitForFinished();
        // The holder gone, the same load resets it, the history whole in its backup.
        const LoadResult reset = loadDraws(s, DataFolder(dataDir_), req);
        QCOMPARE(reset.outcome, LoadOutcome::ResetForUpdate);
        QCOMPARE(readAll(reset.backupPath), big);
    }

    void tornHistoryIsMended_data() {
        QTest::addColumn<QByteArray>("tail"); // what follows the last whole line
        QTest::addColumn<bool>("torn");
        QTest::newRow("half a draw") << QByteArray("2025213 3 8") << true;
        QTest::newRow("half an issue") << QByteArray("20252") << true;
        QTest::newRow("a whole draw without its line end") << QByteArray("2025213 3 8 1") << false;
    }
    void tornHistoryIsMended() {
        QFETCH(QByteArray, tail);
        QFETCH(bool, torn);
        writeAll(history(), old_ + tail);
        DrawState s;
        LoadRequest req;
        req.kind = LotteryKind::D3;
        const QDateTime now(QDate(2026, 12, 13), QTime(21, 30));
        const LoadResult r = loadDraws(s, DataFolder(dataDir_), req, now);
        if (torn) {
            QCOMPARE(r.repair.outcome, TornRepair::FragmentMoved);
            QCOMPARE(readAll(history()), old_);
            QCOMPARE(r.repair.fragmentPath, history() + u".20261213-213000.torn"_s);
            QCOMPARE(readAll(r.repair.fragmentPath), tail);
            QVERIFY(r.repair.message(LotteryKind::D3).contains(QString::fromLatin1(tail)));
            QCOMPARE(s.DrawHistory.text(0, s.DrawCount), u"2025212"_s); // not read as a draw
        } else {
            QCOMPARE(r.repair.outcome, TornRepair::LineEndAdded);
            QCOMPARE(readAll(history()), old_ + tail + "\r\n");
            QVERIFY(r.repair.message(LotteryKind::D3).isEmpty());
            QCOMPARE(s.DrawHistory.text(0, s.DrawCount), u"2025213"_s);
        }
        // Told once: the next load finds nothing to mend, and a new draw is a line of its own.
        QCOMPARE(loadDraws(s, DataFolder(dataDir_), req, now).repair.outcome, TornRepair::Intact);
        QVERIFY(appendLines(history(), "2025214 9 2 0\r\n"));
        verifyWholeDraws(readAll(history()));
    }
};

QTEST_GUILESS_MAIN(TestWriteSafety)
#include "test_write_safety.moc"

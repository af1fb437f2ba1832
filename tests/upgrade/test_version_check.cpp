// The version check against an update site this test serves on 127.0.0.1.

#include "../common/fake_platform.h"
#include "../common/file_server.h"
#include "upgrade/version_check.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Each test function gets its own VersionCheck from check(), while the temporary folder, the local
// file server and the recording platform are members shared by the whole object. init() resets
// only the platform and the served files before each test function, so files written into the data
// folder by one test can still be there in the next.
class TestVersionCheck : public QObject {
    Q_OBJECT
    QTemporaryDir tmp_;
    FileServer server_;
    FakePlatform platform_;
    AppConfig config_;

    // Call this after setting server_.files is not required, since the server reads its map at
    // request time. The install folder passed here is what the started upgrader's path is built
    // from, as /opt/sanma/sanma_up in startUpNewerYes.
    std::unique_ptr<VersionCheck> check() {
        config_.dataDir = tmp_.filePath(u"DATA"_s);
        QDir().mkpath(config_.dataDir);
        config_.updateHost = parseHostPort(server_.hostPort());
        return std::make_unique<VersionCheck>(config_, platform_, u"/opt/sanma"_s);
    }

private slots:
    void init() {
        platform_ = FakePlatform{};
        server_.files.clear();
    }

    // Each row gives the raw bytes of a served version file and whether it must count as newer
    // than OwnVersion. For a build numbered 2.3.4, the first row serves "2.3.5" and expects true.
    void compare_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("newer");
        // Around the version this build carries.
        const auto v = [](int a, int b, int c) {
            return QByteArray::number(a) + '.' + QByteArray::number(b) + '.' +
                   QByteArray::number(c);
        };
        constexpr int Ma = SANMA_VERSION_MAJOR, Mi = SANMA_VERSION_MINOR, Pa = SANMA_VERSION_PATCH;
        QTest::newRow("one revision on") << v(Ma, Mi, Pa + 1) << true;
        // The trailing CRLF must be ignored, or this build's own text would not compare equal.
        QTest::newRow("the same") << QByteArray(SANMA_VERSION_TEXT "\r\n") << false;
        QTest::newRow("next major") << v(Ma + 1, 0, 0) << true;
        // A higher minor under a lower major is still older, so the major decides before the
        // minor.
        QTest::newRow("an older major, higher minor") << v(Ma - 1, Mi + 1, 0) << false;
        QTest::newRow("next minor") << v(Ma, Mi + 1, 0) << true;
        QTest::newRow("1..4 reads 1.0.0") << QByteArray("1..4") << false;
        QTest::newRow("letters read 0") << QByteArray("x.y.z") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void compare() {
        QFETCH(QByteArray, file);
        // QTEST compares the result with the "newer" column of the current row.
        QTEST(isNewer(parseVersionFile(file), OwnVersion), "newer");
    }
    void parse() {
        QCOMPARE(parseVersionFile("1..4"), (Version{1, 0, 0})); // character 5 is missing
        // Whatever follows the third number is ignored.
        QCOMPARE(parseVersionFile("3.7.9 and more"), (Version{3, 7, 9}));
    }

    // A stale local copy "0.0.1" is written before the check, yet the check must act on the served
    // "1.2.0": it asks once, and on Yes starts the upgrader with the server's host:port.
    void startUpNewerYes() {
        server_.files[u"/SSC_soft/ver_3.txt"_s] = "1.2.0";
        auto c = check();
        QFile old(QDir(config_.dataDir).filePath(u"ver_3.txt"_s));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("0.0.1");
        old.close();
        QSignalSpy checked(c.get(), &VersionCheck::checked);
        // Queued before the check, so the question it asks is answered Yes.
        platform_.answers.push_back(MsgResult::Yes);
        c->startUpCheck();
        // QTRY waits because the download completes asynchronously in the event loop.
        QTRY_COMPARE(checked.size(), 1);
        QVERIFY(c->newerKnown());
        QCOMPARE(platform_.messages.size(), 1);
        QCOMPARE(platform_.messages[0].text,
                 u"发现新版本，是否现在升级。如不升级将无法正常使用！"_s);
        QCOMPARE(platform_.messages[0].buttons, MsgButtons::YesNo);
        QVERIFY(platform_.messages[0].title.isEmpty()); // the question has an empty caption
        QCOMPARE(platform_.started.size(), 1);
        QCOMPARE(platform_.started[0].program, u"/opt/sanma/sanma_up"_s);
        QCOMPARE(platform_.started[0].arguments,
                 (QStringList{u"--update-host"_s, server_.hostPort()}));
    }

    void startUpNewerNoEndsTheProgram() {
        server_.files[u"/SSC_soft/ver_3.txt"_s] = "1.1.5";
        auto c = check();
        QSignalSpy quit(c.get(), &VersionCheck::quitRequested);
        platform_.answers.push_back(MsgResult::No);
        c->startUpCheck();
        QTRY_COMPARE(quit.size(), 1);
        QVERIFY(platform_.started.isEmpty());
    }

    // A second check that finds this build's own version clears newerKnown, and asks no question
    // of its own.
    void equalVersionClearsTheFlag() {
        server_.files[u"/SSC_soft/ver_3.txt"_s] = "1.2.0";
        auto c = check();
        QSignalSpy checked(c.get(), &VersionCheck::checked);
        c->startUpCheck();
        QTRY_COMPARE(checked.size(), 1);
        QVERIFY(c->newerKnown());
        server_.files[u"/SSC_soft/ver_3.txt"_s] = SANMA_VERSION_TEXT; // this build's own
        c->startUpCheck();
        QTRY_COMPARE(checked.size(), 2);
        QVERIFY(!c->newerKnown());
        QCOMPARE(platform_.messages.size(), 1); // only the first asked
    }

    // With no file served, the server answers 404. The failed signal's first argument must be
    // CannotDownload, no question is asked, and neither the target file nor its ".part" file may
    // remain.
    void failedDownloadAsksNothing() {
        auto c = check(); // the site has no version file: 404
        QSignalSpy finished(&c->downloader(), &Downloader::finished);
        QSignalSpy failed(&c->downloader(), &Downloader::failed);
        c->startUpCheck();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(failed[0][0].toInt(), int(Downloader::CannotDownload));
        QVERIFY(platform_.messages.isEmpty());
        QVERIFY(!QFile::exists(QDir(config_.dataDir).filePath(u"ver_3.txt"_s)));
        QVERIFY(!QFile::exists(QDir(config_.dataDir).filePath(u"ver_3.txt.part"_s)));
    }

    // The message count is compared straight after menuCheck without waiting, so the menu question
    // comes from the flag already held. The served file at the other path is only awaited at the
    // end.
    void menuWithFlagClear() {
        server_.files[u"/3D_soft/ver3.txt"_s] = SANMA_VERSION_TEXT;
        auto c = check();
        platform_.answers.push_back(MsgResult::No);
        c->menuCheck();
        QCOMPARE(platform_.messages.size(), 1);
        QCOMPARE(platform_.messages[0].text, u"已是最新版本，是否继续升级!"_s);
        QCOMPARE(platform_.messages[0].title, u"青岚数阵三码通析"_s);
        QVERIFY(platform_.started.isEmpty());
        platform_.answers.push_back(MsgResult::Yes);
        c->menuCheck();
        QCOMPARE(platform_.started.size(), 1);
        QTRY_VERIFY(server_.requested.contains(u"/3D_soft/ver3.txt"_s));
    }
};

QTEST_GUILESS_MAIN(TestVersionCheck)
#include "test_version_check.moc"

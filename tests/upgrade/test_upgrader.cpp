// The upgrader window end to end: a running main program on a private close channel, the
// installer and its checksum served on 127.0.0.1.

#include "../common/app_fixture.h"
#include "../common/clicks.h"
#include "../common/fake_platform.h"
#include "../common/file_server.h"
#include "../common/files.h"
#include "app/sanma_app.h"
#include "platform/close_channel.h"
#include "ui/main/form29.h"
#include "upgrader/form1.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <sodium.h>

using namespace Qt::StringLiterals;

class TestUpgrader : public QObject {
    Q_OBJECT
    QTemporaryDir tmp_;
    FileServer server_;
    FakePlatform platform_;
    QByteArray installer_;
    QStringList opened_;
    std::unique_ptr<SanmaApp> main_;
    QString channel_ = u"sanma-test-"_s + QString::number(QCoreApplication::applicationPid());

    std::unique_ptr<Form1> upgrader(const QByteArray& publicKey = {}) {
        Form1::Settings s;
        s.publicKey = publicKey;
        // Each run downloads into a cache folder of its own.
        s.workBase = emptiedFolder(tmp_.filePath(u"cache"_s));
        s.site = QUrl(u"http://"_s + server_.hostPort());
        s.folder = tmp_.path();
        s.channel = channel_;
        s.openFile = [this](const QString& p) {
            opened_ << p;
            return true;
        };
        auto w = std::make_unique<Form1>(s);
        w->show();
        return w;
    }
    void startMain() {
        AppConfig c;
        c.dataDir = tmp_.filePath(u"DATA"_s);
        c.closeChannel = channel_;
        main_ = startedApp(c, platform_);
    }
private slots:
    void init() {
        platform_ = FakePlatform{}; // no setting, message or file of an earlier test
        installer_ = QByteArray(300 * 1024, 'i');
        server_.files[u"/SSC_soft/sanma_pkg.msi"_s] = installer_;
        server_.files[u"/SSC_soft/sanma_pkg.msi.sha256"_s] =
            QCryptographicHash::hash(installer_, QCryptographicHash::Sha256).toHex() +
            "  sanma_pkg.msi\n";
        server_.pieceDelayMs = 0;
        opened_.clear();
        QFile::remove(tmp_.filePath(u"sanma_pkg.msi"_s));
    }
    void cleanup() { main_.reset(); }

    void sizeTexts_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << u"0b"_s;
        QTest::newRow("1023") << qint64(1023) << u"1023b"_s;
        QTest::newRow("1024") << qint64(1024) << u"1k"_s;
        QTest::newRow("1048575") << qint64(1048575) << u"1023k"_s;
        QTest::newRow("1048576") << qint64(1048576) << u"1M"_s;
        QTest::newRow("1572864") << qint64(1572864) << u"1.5M"_s;
        QTest::newRow("10485760") << qint64(10485760) << u"10M"_s;
        QTest::newRow("536870912") << qint64(536870912) << u"0.5G"_s;
    }
    void sizeTexts() {
        QFETCH(qint64, bytes);
        QTEST(SizeText(bytes), "text");
    }

    void goodDownload() {
        startMain();
        QVERIFY(main_->form29().isVisible());
        auto w = upgrader();
        QCOMPARE(w->windowTitle(), u"三码通析升级程序"_s);
        QVERIFY(!NEED(QPushButton, *w, u"CancelButton"_s)->isEnabled());
        clickNamed(*w, u"StartButton"_s);
        // The running main program got the close request and closed its window.
        QTRY_VERIFY(!main_->form29().isVisible());
        QTRY_COMPARE(opened_.size(), 1);
        QCOMPARE(opened_[0], tmp_.filePath(u"sanma_pkg.msi"_s));
        QCOMPARE(w->logLines().mid(0, 4),
                 (QStringList{u"> 下载青岚数阵三码通析升级程序!"_s, u"> 开始下载..."_s,
                              u"> 连接成功"_s, u"> 文件大小为300k (307200 bytes)"_s}));
        QVERIFY(w->logLines().contains(u"> 完成300k"_s));
        QCOMPARE(w->progressText(), u"100% of 300k"_s);
        QVERIFY(w->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!w->isVisible(), 2000); // closes 500 ms later
    }

    void checksumMismatchIsNotOpened() {
        startMain();
        server_.files[u"/SSC_soft/sanma_pkg.msi.sha256"_s] = QByteArray(64, '0');
        auto w = upgrader();
        clickNamed(*w, u"StartButton"_s);
        QTRY_VERIFY(w->logLines().last().startsWith(u"> 校验失败"_s));
        QVERIFY(opened_.isEmpty());
        QVERIFY(!QFile::exists(tmp_.filePath(u"sanma_pkg.msi"_s)));
        // The window closes itself only after it has opened a verified installer; none was
        // opened, so it stays.
        QVERIFY(w->isVisible());
    }

    void missingChecksumIsNotOpened() {
        startMain();
        server_.files.remove(u"/SSC_soft/sanma_pkg.msi.sha256"_s);
        auto w = upgrader();
        clickNamed(*w, u"StartButton"_s);
        QTRY_VERIFY(w->logLines().last().startsWith(u"> 校验失败"_s));
        QVERIFY(opened_.isEmpty());
    }

    void mainProgramNotRunning() {
        auto w = upgrader();
        server_.requested.clear();
        clickNamed(*w, u"StartButton"_s);
        // The click decides at once: a download would have logged its first line and turned
        // 取消 on before the click returned.
        QVERIFY(w->logLines().isEmpty());
        QVERIFY(!NEED(QPushButton, *w, u"CancelButton"_s)->isEnabled());
        QCoreApplication::processEvents();
        QCOMPARE(server_.requested, QStringList()); // nothing asked of the update site
        QVERIFY(opened_.isEmpty());
    }

    // Names planted in the shared temporary folder are never used: a link where the old
    // checksum download went is not followed, a folder there does not block the upgrade.
    void plantedNamesInTheSharedTempFolder() {
        const QString victim = tmp_.filePath(u"victim.txt"_s);
        QFile v(victim);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("precious");
        v.close();
        // The shared temporary folder, as this process sees it, is one of the test's own: the
        // planted names trouble no other program on the machine.
        const QString shared = emptiedFolder(tmp_.filePath(u"systemp"_s));
        // Linux takes it from TMPDIR, Windows from TMP (then TEMP); given back at the end.
#ifdef Q_OS_WIN
        const char* const variable = "TMP";
#else
        const char* const variable = "TMPDIR";
#endif
        const QByteArray before = qgetenv(variable);
        const bool wasSet = qEnvironmentVariableIsSet(variable);
        const auto restore = qScopeGuard([&] {
            if (wasSet)
                qputenv(variable, before);
            else
                qunsetenv(variable);
        });
        qputenv(variable, QFile::encodeName(QDir::toNativeSeparators(shared)));
        QCOMPARE(QDir::tempPath(), shared);
        const QString link = QDir::temp().filePath(u"sanma_pkg.msi.sha256.part"_s);
        const QString folder = QDir::temp().filePath(u"sanma_pkg.msi.sha256"_s);
        QFile::remove(link);
        QVERIFY(QFile::link(victim, link));
        QDir().mkpath(folder);
        startMain();
        auto w = upgrader();
        clickNamed(*w, u"StartButton"_s);
        QTRY_COMPARE(opened_.size(), 1);
        QCOMPARE(QFileInfo(victim).size(), 8);
        QFile::remove(link);
        QDir(folder).removeRecursively();
        // The private download folder is gone once the installer is in place.
        QTRY_COMPARE(
            QDir(tmp_.filePath(u"cache"_s)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList());
    }

    // A 404 page is not the installer: no "connected", no size; the user is told why, and
    // the main program, never asked to close, is still running.
    void notFoundKeepsTheMainProgram() {
        startMain();
        server_.files.remove(u"/SSC_soft/sanma_pkg.msi"_s);
        auto w = upgrader();
        clickNamed(*w, u"StartButton"_s);
        QTRY_VERIFY(w->logLines().contains(u"> 下载失败"_s));
        const QStringList log = w->logLines();
        QVERIFY(!log.contains(u"> 连接成功"_s));
        QVERIFY(std::none_of(log.begin(), log.end(),
                             [](const QString& l) { return l.contains(u"文件大小为"_s); }));
        QCOMPARE(log.last(), u"> 原因：不可下载文件（服务器返回 HTTP 404）"_s);
        // The main program is asked to close only right before a verified installer is
        // opened; none was.
        QVERIFY(opened_.isEmpty());
        QVERIFY(main_->form29().isVisible());
    }

    // With a key built in, the installer is opened only when its detached signature verifies.
    void signedInstaller_data() {
        QTest::addColumn<QString>("signature"); // good, wrong, missing
        QTest::addColumn<bool>("opened");
        QTest::newRow("good") << u"good"_s << true;
        QTest::newRow("wrong") << u"wrong"_s << false;
        QTest::newRow("missing") << u"missing"_s << false;
    }
    void signedInstaller() {
        QFETCH(QString, signature);
        QFETCH(bool, opened);
        QVERIFY(sodium_init() >= 0);
        unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
        crypto_sign_keypair(pk, sk);
        QByteArray sig(crypto_sign_BYTES, '\0');
        QByteArray signedBytes = installer_;
        if (signature == u"wrong"_s) signedBytes[0] = 'x'; // signed other bytes
        crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(signedBytes.constData()),
                             quint64(signedBytes.size()), sk);
        if (signature != u"missing"_s)
            server_.files[u"/SSC_soft/sanma_pkg.msi.sig"_s] = sig;
        else
            server_.files.remove(u"/SSC_soft/sanma_pkg.msi.sig"_s);
        startMain();
        auto w = upgrader(QByteArray(reinterpret_cast<const char*>(pk), sizeof pk));
        clickNamed(*w, u"StartButton"_s);
        if (opened) {
            QTRY_COMPARE(opened_.size(), 1);
            QTRY_VERIFY(!main_->form29().isVisible());
        } else {
            QTRY_VERIFY(w->logLines().last().startsWith(u"> 校验失败"_s));
            QVERIFY(opened_.isEmpty());
            QVERIFY(!QFile::exists(tmp_.filePath(u"sanma_pkg.msi"_s)));
            QVERIFY(main_->form29().isVisible()); // never asked to close
        }
    }

    // However few rows the list shows, the newest log line stays in view.
    void newestLogLineInView() {
        auto w = upgrader();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto* list = NEED(QListWidget, *w, u"LogList"_s);
        for (int i = 1; i <= 30; ++i) {
            w->log(u"line "_s + QString::number(i));
            const QRect r = list->visualItemRect(list->item(list->count() - 1));
            QVERIFY2(list->viewport()->rect().contains(r), qPrintable(QString::number(i)));
        }
        // Lines logged before the window is shown: the newest is in view once it is.
        Form1::Settings s;
        s.folder = tmp_.path();
        Form1 later(s);
        for (int i = 1; i <= 30; ++i)
            later.log(u"line "_s + QString::number(i));
        later.show();
        QVERIFY(QTest::qWaitForWindowExposed(&later));
        auto* laterList = later.findChild<QListWidget*>(u"LogList"_s);
        QTRY_VERIFY(laterList->viewport()->rect().contains(
            laterList->visualItemRect(laterList->item(laterList->count() - 1))));
    }

#ifndef Q_OS_WIN
    // A socket file in a folder only its user can enter; on Windows the channel is a named
    // pipe, which is no file, and the pipe itself admits its user only.
    void closeChannelInTheRuntimeFolder() {
        const QString channel = mainProgramChannel();
        QVERIFY(
            channel.startsWith(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)));
        QVERIFY(!channel.contains(qEnvironmentVariable("USER", u"\x01"_s)));
        const QFileInfo dir(QFileInfo(channel).path());
        QCOMPARE(dir.permissions() &
                     (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther),
                 QFile::Permissions());
    }
#endif

    void cancelHalfWay() {
        startMain();
        server_.pieceDelayMs = 20;
        auto w = upgrader();
        clickNamed(*w, u"StartButton"_s);
        QTRY_VERIFY(w->progressText().contains(u"% of "_s));
        QVERIFY(NEED(QPushButton, *w, u"CancelButton"_s)->isEnabled());
        clickNamed(*w, u"CancelButton"_s);
        QTRY_VERIFY(w->logLines().contains(u"> 取消下载"_s));
        QCOMPARE(w->logLines().last(), u"> 下载失败"_s);
        QVERIFY(!NEED(QPushButton, *w, u"CancelButton"_s)->isEnabled());
        QVERIFY(!QFile::exists(tmp_.filePath(u"sanma_pkg.msi"_s)));
        QVERIFY(!QFile::exists(tmp_.filePath(u"sanma_pkg.msi.part"_s)));
        QVERIFY(opened_.isEmpty());
    }
};

QTEST_MAIN(TestUpgrader)
#include "test_upgrader.moc"

// Digit properties, number reading, colours and configuration.

#include "../common/fake_platform.h"
#include "core/config.h"
#include "core/digits.h"
#include "core/text_number.h"
#include "surfaces/color.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestCore : public QObject {
    Q_OBJECT
private slots:
    // leadingNumber is expected to read the digits at the start of the text, after blanks, with a
    // decimal point inside them. It stops at the first other character, so "12ab3" gives 12. An
    // empty text, letters, a leading point or a sign give 0.
    void leadingNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("leading zero") << u"07"_s << 7.0;
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("letters") << u"abc"_s << 0.0;
        QTest::newRow("digits then text") << u"12ab3"_s << 12.0;
        // Eleven digits do not fit a 32-bit int; the value must come back exact as a double.
        QTest::newRow("eleven-digit issue") << u"20100101023"_s << 20100101023.0;
        QTest::newRow("leading blanks") << u"  42"_s << 42.0;
        QTest::newRow("fraction") << u"2.5x"_s << 2.5;
        QTest::newRow("point first") << u".5"_s << 0.0;
        QTest::newRow("sign is not a digit") << u"-3"_s << 0.0;
    }
    void leadingNumbers() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(leadingNumber(QStringView(text)), value);
        // The byte overload must agree with the string one; the text is turned into Latin-1 bytes
        // first.
        QCOMPARE(leadingNumber(QByteArrayView(text.toLatin1())), value);
    }

    // wholeText must print a double with no fraction or exponent, so an eleven-digit issue keeps
    // every digit and zero prints as "0".
    void wholeTextOfIssues() {
        QCOMPARE(wholeText(20151224120.0), u"20151224120"_s);
        QCOMPARE(wholeText(0), u"0"_s);
    }

    void tripleProperties_data() {
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("t");
        QTest::addColumn<int>("u");
        QTest::addColumn<int>("sum");
        QTest::addColumn<int>("sumTail");
        QTest::addColumn<int>("span");
        QTest::addColumn<QString>("pairTails");
        QTest::addColumn<bool>("groupSix");
        QTest::addColumn<int>("mean");
        // Worked row 589: sum 5+8+9=22, sumTail its last digit 2, span 9-5=4. The pair tails are
        // the last digits of h+t=13, h+u=14 and t+u=17, giving "347"; the row for 307 shows this
        // order is h+t, h+u, t+u rather than sorted. The mean 22/3=7.33 rounds to 7, and all three
        // digits differ, so it is group six.
        QTest::newRow("000") << 0 << 0 << 0 << 0 << 0 << 0 << u"000"_s << false << 0;
        QTest::newRow("999") << 9 << 9 << 9 << 27 << 7 << 0 << u"888"_s << false << 9;
        QTest::newRow("589") << 5 << 8 << 9 << 22 << 2 << 4 << u"347"_s << true << 7;
        QTest::newRow("012 mean 1") << 0 << 1 << 2 << 3 << 3 << 2 << u"123"_s << true << 1;
        // 4/3=1.33 rounds down to 1 and 5/3=1.67 in the next row rounds up to 2, so the mean is
        // rounded to nearest, not truncated.
        QTest::newRow("112 mean 1.33") << 1 << 1 << 2 << 4 << 4 << 1 << u"233"_s << false << 1;
        QTest::newRow("122 mean 1.67") << 1 << 2 << 2 << 5 << 5 << 1 << u"334"_s << false << 2;
        QTest::newRow("307") << 3 << 0 << 7 << 10 << 0 << 7 << u"307"_s << true << 3;
    }
    void tripleProperties() {
        QFETCH(int, h);
        QFETCH(int, t);
        QFETCH(int, u);
        const DigitTriple x{h, t, u};
        QTEST(triple::sum(x), "sum");
        QTEST(triple::sumTail(x), "sumTail");
        QTEST(triple::span(x), "span");
        QTEST(triple::pairTailsText(x), "pairTails");
        QTEST(triple::isGroupSix(x), "groupSix");
        // Each triple is exactly one of the two, so 000 and 999, with all digits equal, count as
        // group three as well.
        QCOMPARE(triple::isGroupThree(x), !triple::isGroupSix(x));
        QTEST(triple::roundedMean(x), "mean");
    }

    void digitClasses() {
        // 1 is prime, odd, small; 5 prime, odd, big; 0 composite, even, small, 0路.
        QVERIFY(digit::isPrime(1) && digit::isOdd(1) && !digit::isBig(1));
        QVERIFY(digit::isPrime(5) && digit::isOdd(5) && digit::isBig(5));
        QVERIFY(!digit::isPrime(0) && !digit::isOdd(0) && !digit::isBig(0));
        QCOMPARE(digit::residue(0), 0);
        // With 5 big and 4 not, the big/small boundary lies between 4 and 5.
        QVERIFY(!digit::isBig(4));
        // band has three classes: 3 and 6 fall in Middle, 2 in Small and 7 in Big.
        QCOMPARE(digit::band(3), digit::Band::Middle);
        QCOMPARE(digit::band(6), digit::Band::Middle);
        QCOMPARE(digit::band(2), digit::Band::Small);
        QCOMPARE(digit::band(7), digit::Band::Big);
        // Counting primes over all ten digits catches a change to any single digit's class.
        int primes = 0;
        for (int d = 0; d < 10; ++d)
            primes += digit::isPrime(d);
        QCOMPARE(primes, 5);
    }

    void ratios() {
        // Digits 1 to 9 once each: odd 1,3,5,7,9 against four even gives 5:4. Residues 1,4,7 /
        // 2,5,8 / 3,6,9 give 3:3:3.
        const std::array<DigitTriple, 3> draws = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
        const RatioTexts r = ratioTexts(draws);
        QCOMPARE(r.oddEven, u"单双比：5:4"_s);
        QCOMPARE(r.bigSmall, u"大小比：5:4"_s);
        QCOMPARE(r.primeComposite, u"质合比：5:4"_s);
        QCOMPARE(r.residue, u"012路比：3:3:3"_s);
        // The band ratio lists big, middle and small in that order.
        QCOMPARE(r.band, u"大中小比：3:4:2"_s);
        // With no draws every count is zero, and each text still prints all its parts.
        const RatioTexts none = ratioTexts({});
        QCOMPARE(none.residue, u"012路比：0:0:0"_s);
        QCOMPARE(none.oddEven, u"单双比：0:0"_s);
    }

    void colours() {
        // The packed value is laid out 0x00BBGGRR, red in the low byte: 0x00FF8000 gives red 0,
        // green 0x80, blue 0xFF, and rgb(1,2,3) packs to 0x00030201.
        QCOMPARE(Color::fromBgr(0x00FF8000), Color::rgb(0, 0x80, 0xFF));
        QCOMPARE(Color::rgb(1, 2, 3).toBgr(), 0x00030201u);
        // qb indexes a fixed palette; these four entries are enough to show a shifted or reordered
        // table.
        QCOMPARE(Color::qb(4), Color::rgb(128, 0, 0));
        QCOMPARE(Color::qb(12), Color::rgb(255, 0, 0));
        QCOMPARE(Color::qb(9), Color::rgb(0, 0, 255));
        QCOMPARE(Color::qb(15), Color::rgb(255, 255, 255));
    }

    void hostPorts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        // Without a port, with a non-numeric one, or with one too large like 70000, the port falls
        // back to 80 and the host keeps the text before the colon.
        QTest::newRow("plain") << u"data.example"_s << u"data.example"_s << 80;
        QTest::newRow("with port") << u"127.0.0.1:8080"_s << u"127.0.0.1"_s << 8080;
        QTest::newRow("bad port") << u"h:abc"_s << u"h"_s << 80;
        QTest::newRow("port too big") << u"h:70000"_s << u"h"_s << 80;
    }
    void hostPorts() {
        QFETCH(QString, text);
        const HostPort hp = parseHostPort(text);
        QTEST(hp.host, "host");
        QTEST(int(hp.port), "port");
    }

    void configSources() {
        QTemporaryDir tmp;
        const QString ini = tmp.filePath(u"sanma.ini"_s);
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The INI sets both hosts and the account; the command line then overrides only the
            // update host.
            f.write("[hosts]\nservice=data.example:81\nupdate=up.example\n[account]\n"
                    "AccountName=alice\nMachineId=M1\n");
        }
        QDir(tmp.path()).mkpath(u"sample"_s);
        QFile sample(tmp.filePath(u"sample/data.txt"_s));
        QVERIFY(sample.open(QIODevice::WriteOnly));
        sample.write("20100101001 12345\r\n");
        sample.close();

        ConfigSources src;
        src.arguments = {u"sanma"_s, u"--config"_s, ini, u"--update-host=127.0.0.1:9000"_s};
        // No DATA folder exists under bin yet, so resolveConfig must fall back to the per-user
        // folder.
        src.applicationDir = tmp.filePath(u"bin"_s);
        src.userDataDir = tmp.filePath(u"user"_s);
        // The first sample folder does not exist, so the seed copy of data.txt must come from the
        // second.
        src.sampleDataDirs = {tmp.filePath(u"missing"_s), tmp.filePath(u"sample"_s)};
        const AppConfig c = resolveConfig(src);
        QCOMPARE(c.serviceHost.host, u"data.example"_s);
        QCOMPARE(c.serviceHost.port, 81);
        QCOMPARE(c.updateHost.text(), u"127.0.0.1:9000"_s); // the command line wins
        QCOMPARE(c.accountName, u"alice"_s);
        QCOMPARE(c.machineId, u"M1"_s);
        // No DATA beside the program: the per-user folder, seeded from the sample.
        QCOMPARE(c.dataDir, tmp.filePath(u"user/DATA"_s));
        QVERIFY(QFile::exists(tmp.filePath(u"user/DATA/data.txt"_s)));

        // A DATA folder beside the executable (any case) makes a portable install.
        QDir(tmp.path()).mkpath(u"bin/data"_s);
        // A lower-case "data" folder is found, and the returned path keeps the case it has on
        // disk.
        QCOMPARE(resolveConfig(src).dataDir, tmp.filePath(u"bin/data"_s));
        // --data-dir wins over both.
        src.arguments << u"--data-dir"_s << tmp.filePath(u"elsewhere"_s);
        QCOMPARE(resolveConfig(src).dataDir, tmp.filePath(u"elsewhere"_s));
    }

    // Where 福彩3D and 排列3 are read from: the public sites out of the box, an INI section
    // and the command line (which wins) to move them, "vendor" to give them back.
    void officialSources_data() {
        // Each row gives INI text, extra arguments and the expected 3D URL, 3D cookie page, P3 URL
        // and CA file.
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("url3D");    // "" = the vendor service
        QTest::addColumn<QString>("cookie3D"); // the cookie page left for 3D
        QTest::addColumn<QString>("urlP3");
        QTest::addColumn<QString>("caFile");
        // The shipped addresses, written out: a change to them shows here.
        const QString d3Url = u"https://www.cwl.gov.cn/cwl_admin/front/cwlkj/search/kjxx/"
                              "findDrawNotice?name=3d&issueCount=&issueStart=&issueEnd="
                              "&dayStart=&dayEnd=&pageNo={page}&pageSize={size}&week="
                              "&systemType=PC"_s;
        const QString d3Cookie = u"https://www.cwl.gov.cn/ygkj/wqkjgg/fc3d/"_s;
        const QString p3Url = u"https://webapi.sporttery.cn/gateway/lottery/"
                              "getHistoryPageListV1.qry?gameNo=350133&provinceId=0"
                              "&pageSize={size}&isVerify=1&pageNo={page}"_s;
        // Only the 3D source has a cookie page by default; P3 has none.
        const struct { QString url, cookiePage; } d3{d3Url, d3Cookie}, p3{p3Url, QString()};
        QTest::newRow("defaults") << QByteArray() << QStringList() << d3.url << d3.cookiePage
                                  << p3.url << QString();
        // Moving 3D to another host drops the default cookie page, which belongs to the old host.
        // caFile comes from the network section.
        QTest::newRow("INI moves 3D to a mirror; its old cookie page is not asked")
            << QByteArray("[sources]\n3D=https://mirror.example/3d?p={page}&s={size}\n"
                          "[network]\ncaFile=/etc/mirror-ca.pem\n")
            << QStringList() << u"https://mirror.example/3d?p={page}&s={size}"_s << QString()
            << p3.url << u"/etc/mirror-ca.pem"_s;
        // "vendor" is matched without regard to case and clears both the URL and the cookie page.
        QTest::newRow("INI: vendor")
            << QByteArray("[sources]\n3D=vendor\nP3=VENDOR\n") << QStringList() << QString()
            << QString() << QString() << QString();
        // --source accepts CODE=URL either as the next argument or after an equals sign. The
        // command line's P3 URL overrides the INI's vendor, and its 3D=vendor applies even though
        // the INI left 3D alone.
        QTest::newRow("command line wins over the INI")
            << QByteArray("[sources]\nP3=vendor\n")
            << QStringList{u"--source"_s, u"P3=http://127.0.0.1:8321/p3?n={page}"_s,
                           u"--source=3D=vendor"_s, u"--ca-file"_s, u"/tmp/ca.pem"_s}
            << QString() << QString() << u"http://127.0.0.1:8321/p3?n={page}"_s << u"/tmp/ca.pem"_s;
        // A cookie page given on the mirror's own host is kept beside the mirror URL.
        QTest::newRow("a cookie page on the mirror's own host stays")
            << QByteArray("[sources]\n3D=https://m.example/list?p={page}\n"
                          "3D.cookiePage=https://m.example/start\n")
            << QStringList() << u"https://m.example/list?p={page}"_s << u"https://m.example/start"_s
            << p3.url << QString();
        // An empty INI value, an unknown code such as SSL and a missing code all leave the
        // defaults untouched.
        QTest::newRow("unknown codes and empty values change nothing")
            << QByteArray("[sources]\n3D=\n")
            << QStringList{u"--source"_s, u"SSL=http://x/"_s, u"--source"_s, u"=vendor"_s} << d3.url
            << d3.cookiePage << p3.url << QString();
    }
    void officialSources() {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, args);
        QTemporaryDir tmp;
        ConfigSources src;
        // The data folder is pointed into the temporary directory so the run leaves nothing behind
        // elsewhere.
        src.arguments = QStringList{u"sanma"_s, u"--data-dir"_s, tmp.filePath(u"DATA"_s)} + args;
        // Only rows with INI text write a file and pass --config.
        if (!ini.isEmpty()) {
            QFile f(tmp.filePath(u"sanma.ini"_s));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ini);
            src.arguments << u"--config"_s << f.fileName();
        }
        const AppConfig c = resolveConfig(src);
        QTEST(c.source3D.url, "url3D");
        QTEST(c.source3D.cookiePage, "cookie3D");
        QTEST(c.sourceP3.url, "urlP3");
        QTEST(c.caFile, "caFile");
        QFETCH(QString, url3D);
        // officialSource gives a pointer only when that kind has a URL; SSL and CQSSC have none in
        // any row.
        QCOMPARE(c.officialSource(LotteryKind::D3) != nullptr, !url3D.isEmpty());
        QVERIFY(!c.officialSource(LotteryKind::SSL));
        QVERIFY(!c.officialSource(LotteryKind::CQSSC));
        // The format follows the kind, not the URL, so a mirror or vendor setting leaves it as it
        // was.
        QCOMPARE(c.source3D.format, OfficialFormat::Welfare);
        QCOMPARE(c.sourceP3.format, OfficialFormat::Sports);
    }

    // The first file dialog of a kind opens in the documents folder, made if a new account
    // has none yet; later ones where the last file of that kind went.
    void fileDialogFolders() {
        QTemporaryDir home;
#ifndef Q_OS_WIN
        // A home with no Documents folder (Windows takes its folders from the system instead).
        const QByteArray oldHome = qgetenv("HOME"), oldDocs = qgetenv("XDG_DOCUMENTS_DIR");
        // The guard restores HOME and XDG_DOCUMENTS_DIR on every exit, including an early return
        // from a failed QVERIFY, so later tests see the real environment.
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            if (oldDocs.isEmpty())
                qunsetenv("XDG_DOCUMENTS_DIR");
            else
                qputenv("XDG_DOCUMENTS_DIR", oldDocs);
        });
        // With HOME moved into an empty temporary folder and no XDG override, QStandardPaths
        // places Documents inside it, where it does not exist yet.
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("XDG_DOCUMENTS_DIR");
        const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(docs.startsWith(home.path()));
        QVERIFY(!QFileInfo::exists(docs));
#else
        const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#endif
        FakePlatform p;
        // With nothing remembered, lastFolder answers the documents folder and must create it.
        QCOMPARE(lastFolder(p, u"export"_s), docs);
        QVERIFY(QFileInfo(docs).isDir());
        const QString elsewhere = home.filePath(u"plans"_s);
        QVERIFY(QDir().mkpath(elsewhere));
        // A file path is remembered as its folder, and per kind, so "import" still starts in
        // documents.
        rememberFolder(p, u"export"_s, QDir(elsewhere).filePath(u"plan.xlsx"_s));
        QCOMPARE(lastFolder(p, u"export"_s), elsewhere);
        QCOMPARE(lastFolder(p, u"import"_s), docs);
    }
};

// Runs with a core application only; none of these tests needs widgets.
QTEST_GUILESS_MAIN(TestCore)
#include "test_core.moc"
